// The table-driven Windows-31J decoder and encoder: the platform converter's
// mapping (Qt's, from ICU) for every code, except that ASCII is itself and
// that codes which do not read back as the same character do not count, as
// in the editor.
#include "Windows31J.h"
#include "jconvert/JConvert.h"
#include "jconvert/TestBytes.h"
#include "jconvert/Windows31J.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

bool IsLead(int b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What Qt's converter decodes the bytes to, as UTF-8, when that is one
// character beyond ASCII; nothing otherwise. A new converter each time: its
// error flag is kept across calls.
std::optional<std::string> QtDecode(std::string_view sjis)
{
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    const QString s = decoder(QByteArrayView(sjis.data(), qsizetype(sjis.size())));
    if (decoder.hasError() || s.toUcs4().size() != 1 || s.toUcs4()[0] < 0x80
        || s[0] == QChar::ReplacementCharacter)
        return std::nullopt;
    return s.toUtf8().toStdString();
}

std::string Utf8Of(char32_t cp)
{
    return QString::fromUcs4(&cp, 1).toUtf8().toStdString();
}

// Qt's code for the character when it decodes back to the character.
std::optional<std::string> QtRoundTripCode(char32_t cp)
{
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    const QByteArray b = encoder(QString::fromUcs4(&cp, 1));
    if (encoder.hasError() || QtDecode(b.toStdString()) != Utf8Of(cp))
        return std::nullopt;
    return b.toStdString();
}

} // namespace

TEST(Windows31J, AsciiIsItself)
{
    std::string ascii;
    for (int c = 0; c < 0x80; ++c)
        ascii.push_back(char(c));
    EXPECT_EQ(Windows31JToUtf8(ascii).bytes, ascii);
    EXPECT_EQ(Utf8ToWindows31J(ascii).bytes, ascii);
}

TEST(Windows31J, DecodesEveryOtherByteAndEveryPairAsQtDoes)
{
    std::vector<std::string> codes;
    for (int first = 0x80; first < 256; ++first) {
        if (!IsLead(first))
            codes.push_back(Bytes({first}));
        for (int second = 0; IsLead(first) && second < 256; ++second)
            codes.push_back(Bytes({first, second}));
    }
    int mismatches = 0;
    for (const std::string& sjis : codes) {
        const std::optional<std::string> expected = QtDecode(sjis);
        const CodingResult got = Windows31JToUtf8(sjis);
        const bool same = expected
            ? got.status == CodingResult::Ok && got.bytes == *expected
            : got.status == CodingResult::Undecodable && got.offset == 0 && got.failed == sjis;
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << "bytes " << testing::PrintToString(sjis);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Windows31J, EncodesEveryOtherCharacterAsQtDoesWhenItReadsBack)
{
    int mismatches = 0;
    int encodable = 0;
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (QChar::isSurrogate(cp) || cp == 0xFEFF) // alone, U+FEFF is a byte order mark
            continue;
        const std::optional<std::string> expected = QtRoundTripCode(cp);
        const CodingResult got = Utf8ToWindows31J(Utf8Of(cp));
        const bool same = expected ? got.status == CodingResult::Ok && got.bytes == *expected
                                   : got.status == CodingResult::Unencodable && got.offset == 0;
        encodable += expected ? 1 : 0;
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << "U+" << unsigned(cp);
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(encodable, 7000); // JIS X 0208, the NEC and IBM extensions, the kana
    EXPECT_EQ(Utf8ToWindows31J(Utf8Of(0x1F600)).status, CodingResult::Unencodable);
}

TEST(Windows31J, LongTextTakesTheFastPaths)
{
    // ASCII runs longer than eight bytes, the control codes the platform
    // converter would swap, half-width katakana, kanji, kana.
    std::string sjis;
    std::string utf8;
    for (int i = 0; i < 200; ++i) {
        sjis += "plain text\x1A\x1C\x7F\n" + Bytes({0x88, 0x9F, 0xB1, 0x82, 0xA0}) + "\t\\~";
        utf8 += "plain text\x1A\x1C\x7F\n\xE4\xBA\x9C\xEF\xBD\xB1\xE3\x81\x82\t\\~";
    }
    const CodingResult decoded = Windows31JToUtf8(sjis);
    ASSERT_EQ(decoded.status, CodingResult::Ok);
    EXPECT_EQ(decoded.bytes, utf8);
    const CodingResult encoded = Utf8ToWindows31J(utf8);
    ASSERT_EQ(encoded.status, CodingResult::Ok);
    EXPECT_EQ(encoded.bytes, sjis);
}

TEST(Windows31J, FindsTheFirstBadSequence)
{
    struct Case
    {
        const char* what;
        std::string input;
        bool fromUtf8;
        CodingResult::Status status;
        std::size_t offset;
        std::string failed;
    };
    const std::string ok = "plain text, long enough for the fast path ";
    const std::size_t n = ok.size();
    const Case cases[] = {
        {"lead byte cut by the end", ok + Bytes({0x88}), false, CodingResult::Undecodable, n,
            Bytes({0x88})},
        {"unassigned pair", ok + Bytes({0x88, 0x9F, 0x85, 0x40, 0x88, 0x9F}), false,
            CodingResult::Undecodable, n + 2, Bytes({0x85, 0x40})},
        {"trail byte below 0x40", ok + Bytes({0x88, 0x20}), false, CodingResult::Undecodable, n,
            Bytes({0x88, 0x20})},
        {"single byte 0xA0", ok + Bytes({0xA0}) + ok, false, CodingResult::Undecodable, n,
            Bytes({0xA0})},
        {"stray continuation byte", ok + "\x80", true, CodingResult::InvalidUtf8, n, "\x80"},
        {"overlong form", ok + "\xC0\xAF", true, CodingResult::InvalidUtf8, n, "\xC0"},
        {"overlong three bytes", ok + "\xE0\x80\xAF", true, CodingResult::InvalidUtf8, n, "\xE0"},
        {"surrogate", ok + "\xED\xA0\x80", true, CodingResult::InvalidUtf8, n, "\xED"},
        {"above U+10FFFF", ok + "\xF4\x90\x80\x80", true, CodingResult::InvalidUtf8, n, "\xF4"},
        {"cut at the end", ok + "\xE3\x81", true, CodingResult::InvalidUtf8, n, "\xE3\x81"},
        {"cut by ASCII", ok + "\xE3\x81z", true, CodingResult::InvalidUtf8, n, "\xE3\x81"},
        {"emoji", ok + "\xE3\x81\x82\xF0\x9F\x98\x80", true, CodingResult::Unencodable, n + 3,
            "\xF0\x9F\x98\x80"},
        {"em dash", "\xE2\x80\x94", true, CodingResult::Unencodable, 0, "\xE2\x80\x94"},
        {"not after a byte order mark", "\xEF\xBB\xBF\xC3\xA9", true, CodingResult::Unencodable, 3,
            "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CodingResult r = c.fromUtf8 ? Utf8ToWindows31J(c.input) : Windows31JToUtf8(c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.offset, c.offset);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST(Windows31J, DropsALeadingByteOrderMarkOnly)
{
    EXPECT_EQ(Utf8ToWindows31J("\xEF\xBB\xBF\xE3\x81\x82").bytes, Bytes({0x82, 0xA0}));
    EXPECT_EQ(Utf8ToWindows31J("a\xEF\xBB\xBF").status, CodingResult::Unencodable);
    EXPECT_EQ(Utf8ToWindows31J("").bytes, "");
    EXPECT_EQ(Windows31JToUtf8("").bytes, "");
}

TEST(Windows31J, EucToUtf8IsEucToSjisThenDecoding)
{
    // Every two-byte text, and three-byte texts around the half-width
    // katakana prefix: where the one pass gives an answer, it is the answer
    // of the two steps; on well-formed text it always answers.
    std::vector<std::string> texts;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            texts.push_back(Bytes({a, b}));
            if (a == 0x8E || b == 0x8E)
                texts.push_back(Bytes({a, b, 0xB1}));
        }
    }
    int answered = 0;
    for (const std::string& euc : texts) {
        const std::optional<std::string> direct = EucToUtf8(euc);
        if (!direct)
            continue;
        ++answered;
        const CodingResult twoSteps = Windows31JToUtf8(EucToSjis(euc));
        if (twoSteps.status != CodingResult::Ok || twoSteps.bytes != *direct) {
            ADD_FAILURE() << "EUC-JP bytes " << testing::PrintToString(euc);
            break;
        }
    }
    EXPECT_GT(answered, 94 * 94);
    const std::string text = Bytes({'a', 0xB0, 0xA1, 0x8E, 0xB6, 0x8E, 0xDE, '\n', 0xA4, 0xA2});
    EXPECT_EQ(EucToUtf8(text), "a\xE4\xBA\x9C\xEF\xBD\xB6\xEF\xBE\x9E\n\xE3\x81\x82");
    EXPECT_EQ(EucToUtf8(Bytes({'a', 0xB0})), std::nullopt); // a pair cut by the end
    EXPECT_EQ(EucToUtf8(Bytes({0x8E, 0x88, 0x9F})), std::nullopt); // prefix before a lead byte
}

// kivoconv and the editor read and write every code alike: the same
// character or the same refusal.
TEST(Windows31J, ToolAndEditorAgreeOnEveryCode)
{
    int mismatches = 0;
    for (int first = 0x80; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            const std::string sjis = second < 0 ? Bytes({first}) : Bytes({first, second});
            const CodingResult tool = Windows31JToUtf8(sjis);
            bool failed = false;
            const QString editor
                = DecodeWindows31J(QByteArrayView(sjis.data(), qsizetype(sjis.size())), &failed);
            // A byte after a single byte is read on its own by both.
            const bool same = tool.status == CodingResult::Ok
                ? !failed && editor.toUtf8().toStdString() == tool.bytes
                : failed;
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "bytes " << testing::PrintToString(sjis);
        }
    }
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        if (QChar::isSurrogate(cp) || cp == 0xFEFF)
            continue;
        const QString text = QChar(char16_t(cp));
        const CodingResult tool = Utf8ToWindows31J(text.toUtf8().toStdString());
        bool failed = false;
        const QByteArray editor = EncodeWindows31J(text, &failed);
        const bool same = tool.status == CodingResult::Ok
            ? !failed && editor.toStdString() == tool.bytes
            : failed && tool.status == CodingResult::Unencodable;
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << std::hex << "U+" << unsigned(cp);
    }
    EXPECT_EQ(mismatches, 0);
}
