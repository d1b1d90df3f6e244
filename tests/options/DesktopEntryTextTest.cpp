#include "app/options/DesktopEntryText.h"
#include "ExecLineDecoder.h"
#include "StreamQt.h"

#include <gtest/gtest.h>

// Hand-checked lines: what a reader of desktop entries must see for each
// kind of odd character in the program's path.
TEST(DesktopExecValue, QuotesAndEscapesOddPaths)
{
    struct Case
    {
        QString path;
        QString value;
    };
    const Case cases[] = {
        {"/usr/bin/kivoedit", "/usr/bin/kivoedit %f"},
        {"/opt/Kivo Edit/kivoedit", R"("/opt/Kivo Edit/kivoedit" %f)"},
        {"/opt/it's/kivoedit", R"("/opt/it's/kivoedit" %f)"},
        {R"(/opt/say "hi"/kivoedit)", R"("/opt/say \\"hi\\"/kivoedit" %f)"},
        {"/opt/$HOME/kivoedit", R"("/opt/\\$HOME/kivoedit" %f)"},
        {"/opt/`id`/kivoedit", R"("/opt/\\`id\\`/kivoedit" %f)"},
        {R"(/opt/back\slash/kivoedit)", R"("/opt/back\\\\slash/kivoedit" %f)"},
        {"/opt/100%/kivoedit", "/opt/100%%/kivoedit %f"},
        {"/opt/50% off/%f", R"("/opt/50%% off/%%f" %f)"},
        {"/opt/a;b&c|d/kivoedit", R"("/opt/a;b&c|d/kivoedit" %f)"},
        {"/opt/~x/(y)*?#<>/kivoedit", R"("/opt/~x/(y)*?#<>/kivoedit" %f)"},
        {"/opt/tab\there/kivoedit", R"("/opt/tab\there/kivoedit" %f)"},
        {"/opt/line\nfeed/kivoedit", R"("/opt/line\nfeed/kivoedit" %f)"},
        {"/opt/エディタ/kivoedit", "/opt/エディタ/kivoedit %f"},
        {"/opt/a=b,c/kivoedit", "/opt/a=b,c/kivoedit %f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopExecValue(c.path), c.value) << c.path;
        EXPECT_TRUE(FitsDesktopEntryString(c.path)) << c.path;
    }
}

// Whatever the path, a strict reader gets back exactly that path as the
// program and the chosen file as its only argument.
TEST(DesktopExecValue, DecodesToThePathAndOneFileArgument)
{
    const QString paths[] = {
        "/usr/bin/kivoedit",
        " /lead space",
        "/trailing space /x ",
        "/\"\"/''/``/$$/\\\\/%%/x",
        "/\\\"/\\$/\\`/\\n/x",
        "/%1/%f/%F/%u/%%%/x",
        "/a\\sb/c\\\\nd",
        "/mixed \"$(rm -rf ~)\" `reboot`; echo/x",
        "/日本語 フォルダ/キヴォ\tエディット\r\n/x",
        "/emoji 😀/x",
        "/x/",
    };
    for (const QString& path : paths) {
        const QString value = DesktopExecValue(path);
        const std::optional<QStringList> arguments = DecodeExecValue(value);
        ASSERT_TRUE(arguments.has_value()) << path << " written as " << value;
        EXPECT_EQ(*arguments, QStringList({path, QStringLiteral("%f")})) << value;
    }
}

TEST(DesktopExecValue, ControlCharactersOtherThanLineBreaksAndTabsDoNotFit)
{
    const std::pair<QString, bool> cases[] = {
        {"/opt/kivoedit", true},
        {"/opt/tab\tline\ncr\r", true},
        {QString("/opt/bell") + QChar(7), false},
        {QString("/opt/escape") + QChar(0x1B) + "x", false},
        {QString("/opt/delete") + QChar(0x7F), false},
        {"/opt/ünïcödé", true},
    };
    for (const auto& [path, fits] : cases)
        EXPECT_EQ(FitsDesktopEntryString(path), fits) << path;
}

TEST(DesktopEntryString, EscapesBackslashesLineBreaksAndALeadingSpace)
{
    const std::pair<QString, QString> cases[] = {
        {"plain", "plain"},
        {" lead", "\\slead"},
        {"in side", "in side"},
        {"a\\b", "a\\\\b"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"", ""},
    };
    for (const auto& [value, escaped] : cases)
        EXPECT_EQ(EscapeDesktopEntryString(value), escaped) << value;
}

TEST(KivoDesktopEntry, HoldsEveryKeyOnce)
{
    const QByteArray expected = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=KivoEdit\n"
                                "Comment=Edit web pages, scripts and text files\n"
                                "Exec=\"/home/u/Kivo Edit/kivoedit\" %f\n"
                                "Icon=kivoedit\n"
                                "Terminal=false\n"
                                "MimeType=text/plain;\n"
                                "Categories=Utility;TextEditor;\n";
    EXPECT_EQ(KivoDesktopEntry("/home/u/Kivo Edit/kivoedit"), expected);
}

// The decoder itself must reject what a reader would misread, or the
// round-trip test above proves nothing.
TEST(ExecLineDecoder, RejectsMalformedValues)
{
    const QString malformed[] = {
        "/opt/a b$c %f", // reserved character outside quotes
        "\"/opt/a b %f", // unclosed quote
        "\"/opt/a\\b\" %f", // string escape \b does not exist
        "\"/opt/a\\\\b\" %f", // a lone backslash inside quotes
        "/opt/100%/x %f", // a field code in the program
        "/opt/x\" y\" %f", // a quote in the middle of an argument
    };
    for (const QString& value : malformed)
        EXPECT_FALSE(DecodeExecValue(value).has_value()) << value;
    EXPECT_EQ(DecodeExecValue(R"("/a \\"b\\" \\\\c" %f)"),
        QStringList({R"(/a "b" \c)", QStringLiteral("%f")}));
}
