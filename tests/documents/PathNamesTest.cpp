/*
 * Checks ExtractName and ExtractExtension against a table of paths, tagging each failure with its
 * path.
 */
#include "documents/PathNames.h"

#include <gtest/gtest.h>

TEST(PathNames, ExtractNameAndExtension)
{
    struct Case
    {
        const char* path;
        const char* name;
        const char* ext;
    };
    // The extension follows the last dot anywhere in the path, so a dotted folder yields
    // "d/Makefile".
    const Case cases[] = {
        {"/home/a/index.html", "index.html", "html"},
        {"/", "/", ""},
        {"readme", "readme", ""},
        {"/srv/site.d/Makefile", "Makefile", "d/Makefile"},
        {"/tmp/archive.tar.gz", "archive.tar.gz", "gz"},
        {"/tmp/dir/", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtractName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ExtractExtension(QString::fromUtf8(c.path)), QString::fromUtf8(c.ext)) << c.path;
    }
}
