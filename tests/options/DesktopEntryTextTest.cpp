#include "app/options/DesktopEntryText.h"
#include "ExecLineDecoder.h"
#include "StreamQt.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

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
        {"/usr/bin/kivoedit", "/usr/bin/kivoedit %F"},
        {"/opt/Kivo Edit/kivoedit", R"("/opt/Kivo Edit/kivoedit" %F)"},
        {"/opt/it's/kivoedit", R"("/opt/it's/kivoedit" %F)"},
        {R"(/opt/say "hi"/kivoedit)", R"("/opt/say \\"hi\\"/kivoedit" %F)"},
        {"/opt/$HOME/kivoedit", R"("/opt/\\$HOME/kivoedit" %F)"},
        {"/opt/`id`/kivoedit", R"("/opt/\\`id\\`/kivoedit" %F)"},
        {R"(/opt/back\slash/kivoedit)", R"("/opt/back\\\\slash/kivoedit" %F)"},
        {"/opt/100%/kivoedit", "/opt/100%%/kivoedit %F"},
        {"/opt/50% off/%f", R"("/opt/50%% off/%%f" %F)"},
        {"/opt/a;b&c|d/kivoedit", R"("/opt/a;b&c|d/kivoedit" %F)"},
        {"/opt/~x/(y)*?#<>/kivoedit", R"("/opt/~x/(y)*?#<>/kivoedit" %F)"},
        {"/opt/tab\there/kivoedit", R"("/opt/tab\there/kivoedit" %F)"},
        {"/opt/line\nfeed/kivoedit", R"("/opt/line\nfeed/kivoedit" %F)"},
        {"/opt/エディタ/kivoedit", "/opt/エディタ/kivoedit %F"},
        {"/opt/a=b,c/kivoedit", "/opt/a=b,c/kivoedit %F"},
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
        EXPECT_EQ(*arguments, QStringList({path, QStringLiteral("%F")})) << value;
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

namespace {
// The keys of a desktop entry, each as "[group] key", with their values.
std::map<QString, QString> EntryKeys(const QByteArray& text)
{
    std::map<QString, QString> keys;
    QString group;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith('[')) {
            group = line;
        } else if (const qsizetype eq = line.indexOf('='); eq > 0) {
            const QString key = group + ' ' + line.left(eq);
            EXPECT_EQ(keys.count(key), 0u) << "twice: " << key;
            keys[key] = line.mid(eq + 1);
        }
    }
    return keys;
}
} // namespace

// The user's own entry stands in for the packaged one, so it holds the same
// keys: names and comments in Japanese, every type of file, the "New Window"
// action. Only the program differs.
TEST(KivoDesktopEntry, HoldsThePackagedEntrysKeysWithThisProgram)
{
    QFile packaged(QStringLiteral(KIVO_FIXTURES_DIR "/../../data/kivoedit.desktop"));
    ASSERT_TRUE(packaged.open(QIODevice::ReadOnly));
    std::map<QString, QString> want = EntryKeys(packaged.readAll());
    const QString program = QStringLiteral("/home/u/Kivo Edit/kivoedit");
    want["[Desktop Entry] Exec"] = R"("/home/u/Kivo Edit/kivoedit" %F)";
    want["[Desktop Entry] TryExec"] = program;
    want["[Desktop Action new-window] Exec"] = R"("/home/u/Kivo Edit/kivoedit" --new-window)";
    EXPECT_EQ(EntryKeys(KivoDesktopEntry(program)), want);
    EXPECT_TRUE(want.count("[Desktop Entry] GenericName[ja]"));
    EXPECT_TRUE(want.count("[Desktop Action new-window] Name[ja]"));
}

TEST(DesktopExecValue, ProgramPathsWithAPercentSignAreNotAccepted)
{
    EXPECT_TRUE(DesktopsAcceptProgramPath("/opt/Kivo Edit/kivoedit"));
    EXPECT_TRUE(DesktopsAcceptProgramPath("/opt/日本語/kivoedit"));
    EXPECT_FALSE(DesktopsAcceptProgramPath("/opt/100%/kivoedit"));
    EXPECT_FALSE(DesktopsAcceptProgramPath("/opt/%f/kivoedit"));
    EXPECT_FALSE(DesktopsAcceptProgramPath(QString("/opt/bell") + QChar(7)));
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
