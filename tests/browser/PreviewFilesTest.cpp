// Which files the preview shows and how file URLs become paths.
#include "browser/PreviewFiles.h"

#include <gtest/gtest.h>

// Whether a path shows is decided by the text after its last "." alone, compared without case. So
// .html, .htm, .shtml, .shtm, .jpg, .jpeg and .gif show, while .png, .txt and .php do not, and
// neither does a path with no dot or one ending in .bak.
TEST(IsIEFile, ByExtensionIgnoringCase)
{
    struct Case
    {
        const char* path;
        bool previewable;
    };
    const Case cases[] = {
        {"/site/index.html", true},
        {"/site/index.HTML", true},
        {"/site/page.htm", true},
        {"/site/inc.shtml", true},
        {"/site/inc.SHTM", true},
        {"/site/photo.jpg", true},
        {"/site/photo.JPEG", true},
        {"/site/anim.gif", true},
        {"/site/notes.txt", false},
        {"/site/script.php", false},
        {"/site/picture.png", false},
        {"/site/html", false}, // no "." at all
        {"/site.html/README", false}, // the extension is "html/README"
        {"/site/index.html.bak", false},
        {"new and untitled file", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIEFile(QString::fromUtf8(c.path)), c.previewable) << c.path;
}

TEST(PreviewAddress, FileOrEmptyPage)
{
    EXPECT_EQ(PreviewAddress(QStringLiteral("/a b/index.html")),
        QUrl(QStringLiteral("file:///a%20b/index.html")));
    EXPECT_EQ(PreviewAddress(QStringLiteral("/a/notes.txt")), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(PreviewAddress(QStringLiteral("new and untitled file")),
        QUrl(QStringLiteral("about:blank")));
}

TEST(FileUrlToPath, DecodesEscapesAsUtf8AndDropsTheFragment)
{
    struct Case
    {
        const char* url;
        const char* path;
    };
    // "%25" decodes to "%" and "%23" to a "#" that stays in the name, while a bare "#" starts a
    // fragment that is dropped; a URL that is not file: gives an empty path.
    const Case cases[] = {
        {"file:///home/u/site/index.html", "/home/u/site/index.html"},
        {"file:///home/u/My%20Site/index.html", "/home/u/My Site/index.html"},
        {"file:///home/u/%E3%82%B5%E3%82%A4%E3%83%88/index.html", "/home/u/サイト/index.html"},
        {"file:///home/u/site/b.html#part", "/home/u/site/b.html"},
        {"file:///home/u/100%25/a.html", "/home/u/100%/a.html"},
        {"file:///home/u/a%23b.html", "/home/u/a#b.html"}, // an escaped "#" is part of the name
        {"about:blank", ""},
        {"https://example.org/index.html", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUrlToPath(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.path))
            << c.url;
    }
}
