// Reading a file's bytes block by block into the editor's store: the text,
// the checks and the format must come out as if the file were read whole,
// wherever the blocks are cut.
#include "documents/TextCodec.h"
#include "documents/TextFileFormat.h"
#include "jconvert/JConvert.h"
#include "textengine/TextLoader.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray Sjis(const QString& text)
{
    QStringEncoder encoder("windows-31j");
    return encoder.encode(text);
}

QByteArray Jis(const QByteArray& sjis)
{
    const std::string jis = SjisToJis(std::string_view(sjis.data(), size_t(sjis.size())));
    return QByteArray(jis.data(), qsizetype(jis.size()));
}

QByteArray Euc(const QByteArray& sjis)
{
    const std::string euc = SjisToEuc(std::string_view(sjis.data(), size_t(sjis.size())));
    return QByteArray(euc.data(), qsizetype(euc.size()));
}

struct Case
{
    const char* name;
    QByteArray bytes;
    QString text; // as the editor holds it: LF between lines, none after the last
    const char* encoding;
    bool exact;
    bool savesBack;
    const char* forced = ""; // an encoding chosen by the user
};

std::vector<Case> Cases()
{
    const QString japanese = QStringLiteral("日本語のテキスト、半角ｶﾅも");
    const QByteArray longLine = QString(japanese + QStringLiteral("abc")).repeated(40).toUtf8();
    return {
        {"utf8 lf", QStringLiteral("一行目\n二行目\n").toUtf8(), QStringLiteral("一行目\n二行目"),
            "UTF8", true, true},
        {"utf8 crlf, no final break", QStringLiteral("一\r\n二\r\n三").toUtf8(),
            QStringLiteral("一\n二\n三"), "UTF8", true, false},
        {"utf8 bom, a second U+FEFF and a pair",
            QByteArray(kUtf8Bom) + QStringLiteral("\uFEFFa😀\n").toUtf8(),
            QStringLiteral("\uFEFFa😀"), "UTF8", true, true},
        {"one long utf8 line", longLine + "\n", QString::fromUtf8(longLine), "UTF8", true, true},
        {"utf8 with a bad byte",
            QByteArray("\xE6\x97\xA5\n\xFF\n") + QStringLiteral("日本\n").toUtf8(),
            QStringLiteral("日\n\uFFFD\n日本"), "UTF8", false, false, "UTF8"},
        {"utf8 with mixed breaks", QStringLiteral("日\r\n本\n語\r").toUtf8(),
            QStringLiteral("日\n本\n語"), "UTF8", false, false},
        {"utf8 with U+2029", QStringLiteral("日\u2029本\n").toUtf8(), QStringLiteral("日\u2029本"),
            "UTF8", false, false},
        {"cut at 0x1A", QStringLiteral("日本\n").toUtf8() + "\x1A" + "rest\n",
            QStringLiteral("日本"), "UTF8", false, false},
        {"shift_jis crlf",
            Sjis(japanese + QStringLiteral("\r\n") + japanese + QStringLiteral("\r\n")),
            japanese + QLatin1Char('\n') + japanese, "SJIS", true, true},
        {"euc", Euc(Sjis(japanese + QStringLiteral("\n二行目\n"))),
            japanese + QStringLiteral("\n二行目"), "EUC", true, true},
        // 7-bit JIS has no half-width katakana.
        {"jis", Jis(Sjis(QStringLiteral("日本語のテキスト\n二行目\n"))),
            QStringLiteral("日本語のテキスト\n二行目"), "JIS", true, true},
        // Written elsewhere: kanji opened with ESC $ @, which saving spells ESC $ B.
        {"jis from elsewhere", Jis(Sjis(QStringLiteral("日本語\n"))).replace("\x1B$B", "\x1B$@"),
            QStringLiteral("日本語"), "JIS", true, false},
        {"ascii lf cr", QByteArray("ab\n\rcd\n\r"), QStringLiteral("ab\ncd"), "none", true, true},
        {"a lone break", QByteArray("\r\n"), QString(), "none", true, true},
        {"empty", QByteArray(), QString(), "none", true, true},
    };
}

QString Loaded(const Case& c, qsizetype blockBytes, DecodedFile* decoded)
{
    TextLoader loader(c.bytes.size(), false);
    *decoded = DecodeFileInto(c.bytes, loader, QString::fromLatin1(c.forced), blockBytes);
    return loader.Finish().Text();
}

} // namespace

TEST(FileDecoding, BlocksOfAnySizeReadAsTheWholeFile)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const DecodedFile whole = DecodeFile(c.bytes, QString::fromLatin1(c.forced));
        EXPECT_EQ(whole.format.encoding, QLatin1String(c.encoding));
        EXPECT_EQ(whole.exact, c.exact) << qPrintable(whole.problem);
        EXPECT_EQ(whole.savesBack, c.savesBack);
        EXPECT_EQ(whole.length, whole.text.size());
        for (const qsizetype block : {1, 2, 3, 5, 16, 1 << 20}) {
            SCOPED_TRACE(block);
            DecodedFile decoded;
            EXPECT_EQ(Loaded(c, block, &decoded), c.text);
            EXPECT_EQ(decoded.format.encoding, whole.format.encoding);
            EXPECT_EQ(decoded.format.bom, whole.format.bom);
            EXPECT_EQ(decoded.format.lineEnd, whole.format.lineEnd);
            EXPECT_EQ(decoded.exact, whole.exact);
            EXPECT_EQ(decoded.savesBack, whole.savesBack);
            EXPECT_EQ(decoded.problem, whole.problem);
            EXPECT_EQ(decoded.length, whole.length);
        }
    }
}

// A document whose bytes are not kept must save to those very bytes.
TEST(FileDecoding, WhatSavesBackEncodesToTheSameBytes)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        DecodedFile decoded;
        const QString text = Loaded(c, 3, &decoded);
        QByteArray saved = EncodeText(text, decoded.format);
        if (text.isEmpty() && decoded.length > 0)
            saved += LineEndBytes(decoded.format.lineEnd); // a file that was one line break
        if (decoded.savesBack) {
            EXPECT_EQ(saved.toHex(), c.bytes.toHex());
        }
    }
}

// Consuming the bytes gives the same text, and hands the bytes back only
// when a document has to keep them to save them unchanged. Big files are
// many pages long, so memory is given back while later blocks still decode.
TEST(FileDecoding, ConsumedBytesReadTheSameAndComeBackOnlyWhenKept)
{
    std::vector<Case> cases = Cases();
    const QString line = QStringLiteral("日本語のテキスト、半角ｶﾅも abc def\n");
    const QString big = line.repeated(60000); // about 3 MB in UTF-8
    QString bigText = big;
    bigText.chop(1);
    cases.push_back({"big utf8", big.toUtf8(), bigText, "UTF8", true, true});
    cases.push_back(
        {"big utf8 without a final break", bigText.toUtf8(), bigText, "UTF8", true, false});
    cases.push_back({"big shift_jis", Sjis(big), bigText, "SJIS", true, true});
    cases.push_back({"big euc", Euc(Sjis(big)), bigText, "EUC", true, true});
    cases.push_back({"big utf8 with a bad byte at the end", big.toUtf8() + "\xFF\n",
        bigText + QStringLiteral("\n\uFFFD"), "UTF8", false, false, "UTF8"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const qsizetype block : {qsizetype(5), qsizetype(70000), kDecodeBlockBytes}) {
            SCOPED_TRACE(block);
            const DecodedFile whole = DecodeFile(c.bytes, QString::fromLatin1(c.forced));
            QByteArray bytes = c.bytes;
            bytes.detach();
            QByteArray kept;
            TextLoader loader(bytes.size());
            const DecodedFile consumed = DecodeFileConsuming(
                std::move(bytes), loader, QString::fromLatin1(c.forced), kept, block);
            EXPECT_TRUE(loader.Finish().Text() == c.text);
            EXPECT_EQ(consumed.format.encoding, whole.format.encoding);
            EXPECT_EQ(consumed.exact, whole.exact);
            EXPECT_EQ(consumed.savesBack, whole.savesBack);
            EXPECT_EQ(consumed.problem, whole.problem);
            if (whole.exact && !whole.savesBack)
                EXPECT_TRUE(kept == c.bytes) << "kept bytes must be whole and unchanged";
            else
                EXPECT_TRUE(kept.isEmpty());
        }
    }
}

// The UTF-8 check that decides a file's encoding, against Qt's decoder on
// random byte strings made of the bytes that matter: ASCII, continuation
// bytes, every kind of lead byte (the limited ones E0, ED, F0, F4 too) and
// bytes that never occur. Runs of three-byte characters take a shortcut,
// so the strings are mostly those.
TEST(FileDecoding, TheUtf8CheckAgreesWithQtsDecoder)
{
    const unsigned char kBytes[] = {0x41, 0x0A, 0x20, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
        0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xE3, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    const QByteArray kanji = QStringLiteral("日本語かな").toUtf8();
    std::mt19937 rng(11);
    int valid = 0;
    for (int round = 0; round < 40000; ++round) {
        QByteArray bytes;
        const int parts = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int p = 0; p < parts; ++p) {
            if (std::uniform_int_distribution<int>(0, 2)(rng) > 0)
                bytes += kanji.mid(std::uniform_int_distribution<int>(0, 4)(rng) * 3, 3);
            else
                bytes += char(kBytes[std::uniform_int_distribution<std::size_t>(
                    0, std::size(kBytes) - 1)(rng)]);
        }
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        const bool qtValid = !decoder.hasError();
        bool multi = false;
        ASSERT_EQ(IsValidUtf8(bytes, &multi), qtValid) << bytes.toHex(' ').toStdString();
        if (qtValid) {
            ++valid;
            EXPECT_EQ(multi, text.size() != bytes.size()) << bytes.toHex(' ').toStdString();
        }
    }
    EXPECT_GT(valid, 4000);

    // The edges of the shortcut, each followed by more text so that it is
    // taken.
    const struct
    {
        const char* bytes;
        bool valid;
    } edges[] = {
        {"\xE3\x81\x82\xE3\x81\x82", true},
        {"\xED\x9F\xBF\xE3\x81\x82", true}, // U+D7FF, below the surrogates
        {"\xED\xA0\x80\xE3\x81\x82", false}, // a surrogate
        {"\xE3\x81\x82\xED\xBF\xBF", false},
        {"\xE0\xA0\x80\xE3\x81\x82", true}, // U+0800
        {"\xE0\x9F\xBF\xE3\x81\x82", false}, // overlong
        {"\xE3\x81\x82\xE0\x80\x80", false},
        {"\xEF\xBF\xBD\xE3\x81\x82", true},
        {"\xE3\x81\x41\xE3\x81\x82", false},
        {"\xE3\xC1\x81\xE3\x81\x82", false},
    };
    for (const auto& edge : edges) {
        // A string literal's hex escape would swallow letters after it.
        const QByteArray bytes = QByteArray(edge.bytes) + "AAAA";
        EXPECT_EQ(IsValidUtf8(bytes), edge.valid) << bytes.toHex(' ').toStdString();
    }
    EXPECT_FALSE(IsValidUtf8("\xE3\x81\x82\xE3\x81")) << "cut short";
}

// A big text is checked in two parts at once. Whatever lies where it is
// cut (a character, a bad byte, the only multi-byte character), the answer
// must be the whole text's.
TEST(FileDecoding, ABigTextIsCheckedAsAWhole)
{
    const QByteArray ascii = QByteArray("plain ascii text\n").repeated(200000); // 3.4 MB
    const QByteArray kanji = QStringLiteral("日本語").toUtf8().repeated(400000);
    const qsizetype mid = ascii.size() / 2;
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"ascii", ascii},
        {"one character at the end", ascii + QStringLiteral("あ").toUtf8()},
        {"one character at the start", QStringLiteral("あ").toUtf8() + ascii},
        {"one character at the middle", QByteArray(ascii).insert(mid, "\xE3\x81\x82")},
        {"a bad byte after the middle", QByteArray(ascii).insert(mid + 1000, "\xFF")},
        {"a bad byte before the middle", QByteArray(ascii).insert(mid - 1000, "\xFF")},
        {"a character cut short at the middle", QByteArray(ascii).insert(mid, "\xE3\x81")},
        {"a lone continuation byte at the middle", QByteArray(ascii).insert(mid, "\x81")},
        {"kanji without a place to cut", kanji},
        {"kanji with a bad byte late", kanji + "\xC0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(c.bytes);
        bool multi = false;
        EXPECT_EQ(IsValidUtf8(c.bytes, &multi), !decoder.hasError());
        if (!decoder.hasError()) {
            EXPECT_EQ(multi, text.size() != c.bytes.size());
        }
    }
}

// Well-formed UTF-8 is decoded by our own loop: every kind of character,
// at every alignment against the eight-byte steps, must read as Qt reads
// it, and the characters the editor cannot hold must still be found.
TEST(FileDecoding, WellFormedUtf8ReadsAsQtReadsIt)
{
    const char32_t kChars[] = {U'a', U' ', U'\n', U'\u00E9', U'\u07FF', U'\u0800', U'あ', U'漢',
        U'\uFEFF', U'\uFFFD', U'\uD7FF', U'\uE000', U'\U00010000', U'😀', U'\U0010FFFF', U'\u2029',
        U'\uFDD0', U'\uFDD1', U'\uFDD2'};
    std::mt19937 rng(3);
    for (int round = 0; round < 3000; ++round) {
        std::u32string points;
        const int length = std::uniform_int_distribution<int>(1, 40)(rng);
        for (int i = 0; i < length; ++i) {
            const bool ascii = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
            points += ascii
                ? char32_t(std::uniform_int_distribution<int>(0x20, 0x7E)(rng))
                : kChars[std::uniform_int_distribution<std::size_t>(0, std::size(kChars) - 1)(rng)];
        }
        const QString text = QString::fromUcs4(points.data(), qsizetype(points.size()));
        QByteArray bytes = text.toUtf8();
        bytes += '\n';
        const DecodedFile decoded = DecodeFile(bytes, QString());
        const bool ascii
            = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
        ASSERT_EQ(decoded.format.encoding, QLatin1String(ascii ? "none" : "UTF8"))
            << bytes.toHex(' ').toStdString();
        // A U+FEFF at the very start is the byte-order mark.
        const bool bom = text.startsWith(QChar(0xFEFF));
        EXPECT_EQ(decoded.format.bom, bom);
        ASSERT_TRUE(decoded.text == text.mid(bom ? 1 : 0) + QLatin1Char('\n'))
            << bytes.toHex(' ').toStdString();
        const bool odd = text.contains(QChar(0x2029)) || text.contains(QChar(0xFDD0))
            || text.contains(QChar(0xFDD1));
        EXPECT_EQ(decoded.problem.contains(QLatin1String("which the editor turns into")), odd)
            << decoded.problem.toStdString();
    }
}

// A big file of well-formed UTF-8 is read on two threads, cut in two at a
// line start near the middle. Whatever lies around the middle (breaks of
// two units, runs of breaks, characters the editor cannot hold in either
// half, no final break, an empty last line), it must read as one thread
// reads it.
TEST(FileDecoding, ABigFileReadOnTwoThreadsReadsAsOneThreadReadsIt)
{
    const QString line = QStringLiteral("日本語のテキスト、かな abc def\n");
    const QString half = line.repeated(50000); // about 1.8 MB of UTF-8
    const QString crlfHalf = QString(half).replace(u'\n', QStringLiteral("\r\n"));
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"crlf", crlfHalf + crlfHalf},
        {"odd breaks around the middle",
            half + QStringLiteral("x\n\ry\r\n\n\rz\r\r").repeated(2000) + half.chopped(1)},
        {"an empty last line", half + half + QStringLiteral("\n")},
        {"U+2029 in the later half", half + QStringLiteral("\u2029") + half},
        {"U+FDD0 early, U+2029 late",
            QStringLiteral("\uFDD0") + half + half + QStringLiteral("\u2029")},
        {"no place to cut", half.repeated(2).remove(u'\n') + QStringLiteral("\n\r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.text.toUtf8();
        const DecodedFile one = DecodeFile(bytes, QString());
        const TextStore expected = TextLoader::Load(one.text);
        TextLoader loader(bytes.size());
        const DecodedFile two = DecodeFileInto(bytes, loader, QString());
        const TextStore store = loader.Finish();
        QString why;
        EXPECT_TRUE(store.CheckInvariants(&why)) << qPrintable(why);
        EXPECT_TRUE(store.Text() == expected.Text());
        EXPECT_EQ(store.LineCount(), expected.LineCount());
        EXPECT_EQ(two.length, one.length);
        EXPECT_EQ(two.problem, one.problem);
        EXPECT_EQ(two.exact, one.exact);
        EXPECT_EQ(two.savesBack, one.savesBack);
    }
}
