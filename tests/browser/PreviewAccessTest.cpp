#include "browser/PreviewAccess.h"

#include <gtest/gtest.h>

// Which local files a previewed page gets, for a user whose home is
// /home/u: its own folder's files of every kind it shows, its site's
// shared style sheets and pictures, and never a file's contents to its
// script, nor anything outside its site.
TEST(PreviewAccess, APageGetsItsOwnFilesAndNothingPrivate)
{
    const QString home = QStringLiteral("/home/u");
    const QString page = QStringLiteral("/home/u/site/blog/post.html");
    const QString theme = QStringLiteral("/home/u/Downloads/theme/index.html");
    using R = PreviewResource;
    struct Case
    {
        QString page;
        const char* target;
        R kind;
        bool allowed;
    };
    const Case cases[] = {
        {page, "/home/u/site/blog/style.css", R::Display, true},
        {page, "/home/u/site/blog/img/a/b.png", R::Display, true},
        {page, "/home/u/site/css/main.css", R::Display, true}, // ../css/ of the site
        {page, "/home/u/site/blog/../img/logo.png", R::Display, true},
        {page, "/home/u/secret.txt", R::Display, false},
        {page, "/home/u/.ssh/id_rsa", R::Display, false},
        {page, "/home/u/sitemap/x.png", R::Display, false}, // a name that only begins alike
        {page, "/etc/passwd", R::Display, false},
        {page, "/home/u/site/blog/frame.html", R::Frame, true},
        {page, "/home/u/site/blog/sub/frame.html", R::Frame, true},
        {page, "/home/u/site/other.html", R::Frame, false},
        {page, "/home/u/secret.txt", R::Frame, false},
        {page, "/home/u/site/blog/data.json", R::Read, false},
        {page, "/home/u/secret.txt", R::Read, false},
        {page, "/etc/passwd", R::Page, true}, // following a link is the preview's own business
        {theme, "/home/u/Downloads/theme/css/style.css", R::Display, true},
        {theme, "/home/u/Downloads/other/x.png", R::Display, true}, // the same site folder
        {theme, "/home/u/Documents/x.png", R::Display, false},
        {theme, "/home/u/secret.txt", R::Display, false},
        {"/srv/www/site/index.html", "/srv/www/site/css/a.css", R::Display, true},
        {"/srv/www/site/index.html", "/etc/passwd", R::Display, false},
        {"/srv/www/site/index.html", "/srv/secret.txt", R::Frame, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreviewMayLoad(c.page, QString::fromUtf8(c.target), c.kind, home), c.allowed)
            << c.page.toStdString() << " -> " << c.target << " as " << int(c.kind);
    }
}

TEST(PreviewAccess, TheSiteIsTheFolderBelowHomeOrRootThatHoldsThePage)
{
    const QString home = QStringLiteral("/home/u");
    EXPECT_EQ(PreviewSiteFolder("/home/u/site/blog/2026", home), "/home/u/site");
    EXPECT_EQ(PreviewSiteFolder("/home/u/site", home), "/home/u/site");
    EXPECT_EQ(PreviewSiteFolder("/home/u", home), "/home/u");
    EXPECT_EQ(PreviewSiteFolder("/srv/www/site", home), "/srv");
    EXPECT_EQ(PreviewSiteFolder("/home/user2/site", home), "/home");
    EXPECT_EQ(PreviewSiteFolder("/", home), "/");
}
