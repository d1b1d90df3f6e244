// Which part of a line the link colouring takes as an address, and what a
// click on it opens.
#include "highlight/UrlHighlighter.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(UrlLinks, AnAddressRunsOverLettersOfAnyScriptButNotOverPunctuation)
{
    struct Case
    {
        const char* name;
        QString line;
        QString link; // the linked text, empty for none
        QByteArray opened; // what a click hands to the desktop
    };
    const Case cases[] = {
        {"ASCII", u"see http://example.com/a."_s, u"http://example.com/a"_s,
            "http://example.com/a"},
        {"a Japanese path", u"http://example.com/日本語 です"_s, u"http://example.com/日本語"_s,
            "http://example.com/%E6%97%A5%E6%9C%AC%E8%AA%9E"},
        {"a Japanese host", u"https://例え.jp/"_s, u"https://例え.jp/"_s,
            "https://xn--r8jz45g.jp/"},
        {"ends at a full-width space", u"http://example.com/あ\u3000い"_s,
            u"http://example.com/あ"_s, "http://example.com/%E3%81%82"},
        {"ends at Japanese brackets", u"「http://example.com/ページ」"_s,
            u"http://example.com/ページ"_s, "http://example.com/%E3%83%9A%E3%83%BC%E3%82%B8"},
        {"ends at Japanese commas and stops", u"http://example.com/a、次。"_s,
            u"http://example.com/a"_s, "http://example.com/a"},
        {"takes a character beyond the BMP whole", u"http://example.com/𠮷野家"_s,
            u"http://example.com/𠮷野家"_s, "http://example.com/%F0%A0%AE%B7%E9%87%8E%E5%AE%B6"},
        {"an unopened bracket is left out", u"(http://example.com/a_(b)))"_s,
            u"http://example.com/a_(b)"_s, "http://example.com/a_(b)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto links = UrlHighlighter::FindLinks(c.line);
        ASSERT_EQ(links.size(), 1u);
        EXPECT_EQ(c.line.mid(links[0].start, links[0].length), c.link);
        EXPECT_EQ(QUrl(links[0].address, QUrl::StrictMode).toEncoded(), c.opened);
    }
}

// Closing brackets are trimmed in one pass; a long run of them must still
// leave the address itself.
TEST(UrlLinks, ALongRunOfClosingBracketsIsTrimmed)
{
    const QString line = u"http://example.com/"_s + QString(60000, u')');
    const auto links = UrlHighlighter::FindLinks(line);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].length, 19);
}
