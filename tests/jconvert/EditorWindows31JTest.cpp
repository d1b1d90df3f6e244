#include "jconvert/Windows31J.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

// Every character beyond ASCII that the platform converter can write and
// read back gets the converter's bytes; one-way approximations (a soft
// hyphen written as "-") count as having no code, so that saving asks.
TEST(Windows31J, AgreesWithThePlatformConverterBeyondAscii)
{
    QStringEncoder icu("windows-31j", QStringEncoder::Flag::Stateless);
    QStringDecoder back("windows-31j", QStringDecoder::Flag::Stateless);
    int mapped = 0;
    for (uint c = 0x80; c < 0x10000; ++c) {
        const QChar ch(static_cast<char16_t>(c));
        if (ch.isSurrogate())
            continue;
        const QByteArray expected = icu.encode(QStringView(&ch, 1));
        bool failed = false;
        const QByteArray ours = EncodeWindows31J(QStringView(&ch, 1), &failed);
        if (expected == QByteArrayLiteral("\xFC\xFC")
            || QString(back.decode(expected)) != QString(ch)) {
            ASSERT_TRUE(failed) << std::hex << c;
            continue;
        }
        ASSERT_FALSE(failed) << std::hex << c;
        ASSERT_EQ(ours, expected) << std::hex << c;
        ASSERT_EQ(DecodeWindows31J(ours), QString(ch)) << std::hex << c;
        ++mapped;
    }
    EXPECT_GT(mapped, 7000);
}

TEST(Windows31J, AsciiIsItselfBothWays)
{
    QByteArray all;
    QString text;
    for (int c = 0; c < 0x80; ++c) {
        all.append(static_cast<char>(c));
        text.append(QChar(c));
    }
    bool failed = true;
    EXPECT_EQ(DecodeWindows31J(all, &failed), text) << "0x1A, 0x1C and 0x7F included";
    EXPECT_FALSE(failed);
    EXPECT_EQ(EncodeWindows31J(text, &failed), all);
    EXPECT_FALSE(failed);
}

TEST(Windows31J, TextsWithGaps)
{
    bool failed = true;
    EXPECT_EQ(EncodeWindows31J(u"a\\~あ①ｱ", &failed), QByteArray("a\\~\x82\xa0\x87\x40\xb1"));
    EXPECT_FALSE(failed);
    EXPECT_EQ(EncodeWindows31J(QString::fromUtf8("x😀y\u00e9"), &failed), QByteArray("x?y?"));
    EXPECT_TRUE(failed);

    struct Case
    {
        QByteArray bytes;
        QString text;
        bool bad;
    };
    const Case cases[] = {
        {"\x82\xa0\xb1", QStringLiteral("あｱ"), false},
        {"\x82", QStringLiteral("\uFFFD"), true}, // lead byte at the end
        {"\x82"
         "A",
            QStringLiteral("\uFFFDA"), true}, // lead byte before a non-trail byte
        {"\xa0\xfd", QStringLiteral("\uFFFD\uFFFD"), true}, // bytes without meaning
        {"\x85\x40z", QStringLiteral("\uFFFD@z"), true}, // an unassigned pair
        {"", QString(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeWindows31J(c.bytes, &failed), c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(failed, c.bad) << c.bytes.toHex().constData();
    }
}

// The editor's UTF-16 and kivoconv's UTF-8 come from the same entries: for
// every byte and next byte both forms name the same character, a single
// byte's whatever follows it, a lead byte's only before a trail byte.
TEST(Windows31J, OneTableHoldsEachCharacterInBothForms)
{
    const Windows31JTable& t = Windows31JTable::Get();
    int mismatches = 0;
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned next = 0; next < 256; ++next) {
            const unsigned i = Windows31JTable::Index(byte, next);
            const char16_t c = t.chars[i];
            const QByteArray utf8
                = c == kNoWindows31JChar ? QByteArray() : QString(QChar(c)).toUtf8();
            const quint32 packed = t.utf8[i];
            const QByteArray unpacked(reinterpret_cast<const char*>(&packed), Utf8Count(packed));
            const bool trail = next >= 0x40 && next <= 0xFC && next != 0x7F;
            const bool sameAsAlone = c == t.chars[Windows31JTable::Index(byte, 0)];
            if (unpacked != utf8 || (!t.lead[byte] && !sameAsAlone)
                || (t.lead[byte] && !trail && c != kNoWindows31JChar)) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << std::hex << byte << " " << next;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(t.chars[Windows31JTable::Index(0x82, 0xA0)], u'あ');
    EXPECT_EQ(t.chars[Windows31JTable::Index(0xB1, 0x82)], u'ｱ');
    EXPECT_EQ(t.codes[u'あ'], 0x82 | 0xA0 << 8) << "lead byte first";
    EXPECT_EQ(Windows31JCodeOf(u'あ'), 0x82A0);
    EXPECT_EQ(Windows31JCodeOf(u'ｱ'), 0xB1);
    EXPECT_EQ(Windows31JCodeOf(u'\u00AD'), kNoWindows31JCode) << "soft hyphen: one way only";
}
