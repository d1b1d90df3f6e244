// The block scans under DetectJapaneseCode find exactly the bytes a
// byte-by-byte scan finds, wherever they fall in a block.
#include "jconvert/ByteScan.h"
#include "jconvert/JConvert.h"
#include "jconvert/TestBytes.h"

#include <gtest/gtest.h>

namespace {

using Finder = std::size_t (*)(const unsigned char*, std::size_t, std::size_t);
using Rule = bool (*)(unsigned char);

// Each finder comes with the single-byte rule it must agree with, and the test uses that rule to
// compute the answer it expects.
struct Scanner
{
    const char* name;
    Finder find;
    Rule rule;
};

// The SSE2 finders are built and checked only when the compiler targets SSE2; other builds test
// just the word-based ones.
const Scanner Scanners[] = {
    {"binary, words", jconvert_scan::FindBinaryByteWords, jconvert_scan::IsBinaryByte},
    {"telling, words", jconvert_scan::FindTellingByteWords, jconvert_scan::IsTellingByte},
#if defined(__SSE2__)
    {"binary, SSE2", jconvert_scan::FindBinaryByteSse2, jconvert_scan::IsBinaryByte},
    {"telling, SSE2", jconvert_scan::FindTellingByteSse2, jconvert_scan::IsTellingByte},
#endif
};

} // namespace

TEST(ByteScan, FindsEveryByteValueAtEveryPlace)
{
    // With 200 bytes, the widest range tried, to = at + 50 with at up to 149, still ends inside
    // the buffer.
    std::string text(200, 'a');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (const Scanner& s : Scanners) {
        SCOPED_TRACE(s.name);
        int wrong = 0;
        for (int value = 0; value < 256; ++value) {
            for (std::size_t at = 0; at < 150; ++at) {
                text[at] = static_cast<char>(value);
                // find(p, from, to) must return the first position in [from, to) whose byte passes
                // the rule, or to if there is none; the expectation assumes the filler 'a' passes
                // neither rule. For example, with ESC planted at 10 and the telling rule, [0, 60)
                // gives 10, while [11, 60) and [0, 10) give their ends, 60 and 10.
                for (const std::size_t from : {std::size_t(0), at, at + 1}) {
                    for (const std::size_t to : {at, at + 1, at + 50}) {
                        const std::size_t expected
                            = s.rule(std::uint8_t(value)) && from <= at && at < to ? at : to;
                        // The pair from = at + 1, to = at is a reversed range, so it is skipped.
                        // Only the first five wrong answers are printed, but all of them are
                        // counted.
                        if (from <= to && s.find(p, from, to) != expected && ++wrong <= 5)
                            ADD_FAILURE() << "byte " << value << " at " << at << " in [" << from
                                          << ", " << to << ")";
                    }
                }
                // The filler is put back, so each case has exactly one planted byte.
                text[at] = 'a';
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ByteScan, DetectionSeesTellingBytesAnywhereInLongAscii)
{
    struct Case
    {
        std::string bytes;
        JapaneseCode code;
    };
    // The expected codes are the detector's verdicts as the test pins them: ESC ( B alone, the
    // pair 0x80 0xA0 and the control bytes leave the text at CodeAscii, while NUL or 0xFF anywhere
    // make it binary.
    const Case cases[] = {
        {"\x1B$B", CodeJis},
        {"\x1B$@", CodeJisOld},
        {"\x1B(B", CodeAscii},
        {Bytes({0x82, 0xA0}), CodeSjis},
        {Bytes({0xA4, 0xA2}), CodeAmbiguous},
        {Bytes({0xB0, 0xF0}), CodeEuc},
        {Bytes({0x80, 0xA0}), CodeAscii},
        {Bytes({0x00}), CodeBinary},
        {Bytes({0xFF}), CodeBinary},
        {"\t\r\n\x1A\x7F", CodeAscii},
    };
    for (const Case& c : cases) {
        // Past the pre-check window, at every place in a 64-byte block.
        for (std::size_t at = 600; at < 600 + 70; ++at) {
            std::string text(at, 'x');
            text += c.bytes;
            text += std::string(100, 'y');
            EXPECT_EQ(DetectJapaneseCode(text), c.code) << "at " << at;
        }
    }
}

TEST(ByteScan, TheLastByteIsStillNeverAFirstByte)
{
    // Lengths from 2 to 200 put the final byte at every block alignment. Bytes that would decide
    // the code elsewhere (NUL, ESC, 0x82, 0xF0, 0xFF) must not decide it as the very last byte.
    for (std::size_t n = 1; n < 200; ++n) {
        for (const int last : {0x00, 0x1B, 0x82, 0xF0, 0xFF}) {
            std::string text(n, 'x');
            text.push_back(static_cast<char>(last));
            EXPECT_EQ(DetectJapaneseCode(text), CodeAscii) << n << " " << last;
        }
        // ESC $ with B as the last byte still decides.
        const std::string jis = std::string(n, 'x') + "\x1B$B";
        // A sequence that ends exactly at the end of the text still counts, so only a single
        // trailing byte with nothing after it is left out.
        EXPECT_EQ(DetectJapaneseCode(jis), CodeJis) << n;
    }
}
