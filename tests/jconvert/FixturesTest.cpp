// Conversions of whole texts against bytes encoded by glibc iconv
// (tests/fixtures/jconvert/generate.sh).
#include "jconvert/JConvert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Reads the whole fixture in binary mode so that line ends and high bytes reach the converters
// unchanged. If the file cannot be opened, the EXPECT records a failure and an empty string comes
// back, which is why the round-trip tests also assert that the text is not empty.
std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(KIVO_FIXTURES_DIR) + "/jconvert/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// iconv closes two-byte runs with ESC ( B; the converters write ESC ( J.
std::string WithRomanClose(std::string jis)
{
    // Only the third byte of each ESC ( B is rewritten, so the length and every offset stay the
    // same; for example "\x1B$B0!\x1B(B" becomes "\x1B$B0!\x1B(J". The next search starts at the
    // same place, and that place now reads ESC ( J, so it is not found again.
    for (std::size_t at = jis.find("\x1B(B"); at != std::string::npos; at = jis.find("\x1B(B", at))
        jis[at + 2] = 'J';
    return jis;
}

} // namespace

TEST(Fixtures, Detection)
{
    EXPECT_EQ(DetectJapaneseCode(Fixture("text.sjis.txt")), CodeSjis);
    EXPECT_EQ(DetectJapaneseCode(Fixture("text.euc.txt")), CodeEuc);
    EXPECT_EQ(DetectJapaneseCode(Fixture("text.jis.txt")), CodeJis);
    EXPECT_EQ(DetectJapaneseCode(Fixture("text.utf8.txt")), CodeSjis); // UTF-8 is not told apart
}

TEST(Fixtures, JisX0208TextRoundTrips)
{
    const std::string sjis = Fixture("text.sjis.txt");
    const std::string euc = Fixture("text.euc.txt");
    const std::string jis = WithRomanClose(Fixture("text.jis.txt"));
    // Without this check, a missing fixture would make every comparison an empty string against an
    // empty string, and the test would pass.
    ASSERT_FALSE(sjis.empty());

    EXPECT_EQ(SjisToEuc(sjis), euc);
    EXPECT_EQ(EucToSjis(euc), sjis);
    EXPECT_EQ(SjisToJis(sjis), jis);
    EXPECT_EQ(EucToJis(euc), jis);
    EXPECT_EQ(JisToSjis(jis), sjis);
    // The converters' own JIS output is checked against the rewritten fixture above, and their
    // input side against both closings.
    EXPECT_EQ(JisToEuc(jis), euc);
    // As iconv wrote it, with ESC ( B.
    EXPECT_EQ(JisToSjis(Fixture("text.jis.txt")), sjis);
    EXPECT_EQ(JisToEuc(Fixture("text.jis.txt")), euc);
}

TEST(Fixtures, DispatchMatchesTheDirectConverters)
{
    const std::string sjis = Fixture("text.sjis.txt");
    const std::string euc = Fixture("text.euc.txt");
    const std::string jis = Fixture("text.jis.txt");
    EXPECT_EQ(ConvertJapaneseCode(sjis, CodeEuc), euc);
    EXPECT_EQ(ConvertJapaneseCode(euc, CodeSjis), sjis);
    EXPECT_EQ(ConvertJapaneseCode(jis, CodeSjis), sjis);
    EXPECT_EQ(ConvertJapaneseCode(jis, CodeEuc), euc);
    // Text converted to JIS is compared with the rewritten fixture, while JIS given as input is
    // passed on as iconv wrote it.
    EXPECT_EQ(ConvertJapaneseCode(sjis, CodeJis), WithRomanClose(jis));
    EXPECT_EQ(ConvertJapaneseCode(euc, CodeJis), WithRomanClose(jis));
}

TEST(Fixtures, HalfWidthKanaStayHalfWidthBetweenSjisAndEuc)
{
    const std::string sjis = Fixture("kana.sjis.txt");
    const std::string euc = Fixture("kana.euc.txt");
    ASSERT_FALSE(sjis.empty());
    EXPECT_EQ(SjisToEuc(sjis), euc);
    EXPECT_EQ(EucToSjis(euc), sjis);
}

// Here the kana do not round-trip: in JIS the converters write half-width katakana as their
// full-width two-byte forms, so both inputs must match a separate full-width fixture.
TEST(Fixtures, HalfWidthKanaBecomeFullWidthInJis)
{
    const std::string fullWidth = WithRomanClose(Fixture("kana-fullwidth.jis.txt"));
    EXPECT_EQ(SjisToJis(Fixture("kana.sjis.txt")), fullWidth);
    EXPECT_EQ(EucToJis(Fixture("kana.euc.txt")), fullWidth);
}
