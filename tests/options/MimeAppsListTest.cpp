/*
 * Checks MimeAppsWithDefault. It takes the bytes of a mimeapps.list, a MIME type and a desktop
 * file name, and returns the text with that type's default set under [Default Applications]. A
 * table pins down where the line goes and which bytes must survive. A second test feeds a result
 * back in and expects nothing to change.
 */
#include "app/options/MimeAppsList.h"
#include "StreamQt.h"

#include <gtest/gtest.h>

TEST(MimeAppsWithDefault, SetsTheDefaultAndKeepsEveryOtherLine)
{
    struct Case
    {
        // Printed with a failure to name the row that failed.
        const char* why;
        QByteArray before;
        QByteArray after;
    };
    // Taken together, the rows require the following. A key already in the group is rewritten in
    // place as key=value, with the spaces around it dropped, and later duplicates in that group
    // are removed. A missing key goes after the group's last key line, before any comment or blank
    // line. A missing group is appended after one blank line. Other groups, near-miss keys such as
    // text/plain[ja] or a commented line, and bytes that are not UTF-8 are all kept. CR LF endings
    // and a missing final line feed are reproduced.
    const Case cases[] = {
        {"empty file", "", "[Default Applications]\ntext/plain=kivoedit.desktop\n"},
        {"other group only, group added after an empty line",
            "[Added Associations]\ntext/plain=gedit.desktop;\n",
            "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
            "[Default Applications]\ntext/plain=kivoedit.desktop\n"},
        {"existing line replaced in place",
            "# mine\n[Default Applications]\ntext/html=firefox.desktop\n"
            "text/plain=gedit.desktop\nimage/png=eog.desktop\n",
            "# mine\n[Default Applications]\ntext/html=firefox.desktop\n"
            "text/plain=kivoedit.desktop\nimage/png=eog.desktop\n"},
        {"same key in other groups untouched",
            "[Added Associations]\ntext/plain=gedit.desktop;\n[Default Applications]\n"
            "text/plain=gedit.desktop\n[Removed Associations]\ntext/plain=vim.desktop;\n",
            "[Added Associations]\ntext/plain=gedit.desktop;\n[Default Applications]\n"
            "text/plain=kivoedit.desktop\n[Removed Associations]\ntext/plain=vim.desktop;\n"},
        {"key added after the group's last key, before the blank line and the next group",
            "[Default Applications]\ntext/html=firefox.desktop\n# note\n\n"
            "[Added Associations]\nimage/png=eog.desktop;\n",
            "[Default Applications]\ntext/html=firefox.desktop\ntext/plain=kivoedit.desktop\n"
            "# note\n\n[Added Associations]\nimage/png=eog.desktop;\n"},
        {"empty group gets the key under its header",
            "[Default Applications]\n[Added Associations]\n",
            "[Default Applications]\ntext/plain=kivoedit.desktop\n[Added Associations]\n"},
        {"no final line feed stays so (replace)",
            "[Default Applications]\ntext/plain=gedit.desktop",
            "[Default Applications]\ntext/plain=kivoedit.desktop"},
        {"no final line feed stays so (add to group)",
            "[Default Applications]\ntext/html=firefox.desktop",
            "[Default Applications]\ntext/html=firefox.desktop\ntext/plain=kivoedit.desktop"},
        {"no final line feed stays so (new group)", "[Added Associations]\nx/y=a.desktop;",
            "[Added Associations]\nx/y=a.desktop;\n\n[Default Applications]\n"
            "text/plain=kivoedit.desktop"},
        {"spaces around the key and the equals sign",
            "[Default Applications]\n  text/plain = gedit.desktop\n",
            "[Default Applications]\ntext/plain=kivoedit.desktop\n"},
        {"similar keys are other keys",
            "[Default Applications]\ntext/plain2=a.desktop\ntext/plain[ja]=b.desktop\n"
            "#text/plain=c.desktop\n",
            "[Default Applications]\ntext/plain2=a.desktop\ntext/plain[ja]=b.desktop\n"
            "text/plain=kivoedit.desktop\n#text/plain=c.desktop\n"},
        {"later duplicates in the group dropped",
            "[Default Applications]\ntext/plain=a.desktop\nx/y=b.desktop\ntext/plain=c.desktop\n",
            "[Default Applications]\ntext/plain=kivoedit.desktop\nx/y=b.desktop\n"},
        {"group written twice: the key is replaced where it stands",
            "[Default Applications]\nx/y=a.desktop\n[Added Associations]\n"
            "[Default Applications]\ntext/plain=b.desktop\n",
            "[Default Applications]\nx/y=a.desktop\n[Added Associations]\n"
            "[Default Applications]\ntext/plain=kivoedit.desktop\n"},
        {"CR LF line ends kept and used for new lines",
            "[Default Applications]\r\ntext/html=f.desktop\r\n",
            "[Default Applications]\r\ntext/html=f.desktop\r\ntext/plain=kivoedit.desktop\r\n"},
        {"bytes that are not UTF-8 survive",
            "# caf\xe9 \xff\xfe\n[Default Applications]\ntext/plain=a.desktop\n",
            "# caf\xe9 \xff\xfe\n[Default Applications]\ntext/plain=kivoedit.desktop\n"},
        {"already the default: nothing changes",
            "[Default Applications]\ntext/plain=kivoedit.desktop\n",
            "[Default Applications]\ntext/plain=kivoedit.desktop\n"},
    };
    // Every row uses the same type and desktop file name, so the rows differ only in their input
    // text.
    for (const Case& c : cases) {
        EXPECT_EQ(MimeAppsWithDefault(c.before, "text/plain", "kivoedit.desktop"), c.after)
            << c.why;
    }
}

TEST(MimeAppsWithDefault, RunningTwiceChangesNothingMore)
{
    // The samples are an empty file, a file with no final line feed where the group must be added,
    // and CR LF text whose group lacks the key and is followed by a blank line and another group.
    const QByteArray samples[] = {
        "",
        "[Added Associations]\ntext/plain=gedit.desktop;",
        "[Default Applications]\r\nimage/png=eog.desktop\r\n\r\n[X]\r\na=b\r\n",
    };
    for (const QByteArray& sample : samples) {
        // The first result fed back in must come out byte for byte. This also covers the step from
        // a newly added group or key to a replacement in place.
        const QByteArray once = MimeAppsWithDefault(sample, "text/plain", "kivoedit.desktop");
        EXPECT_EQ(MimeAppsWithDefault(once, "text/plain", "kivoedit.desktop"), once) << sample;
    }
}
