/*
 * Checks how the start-up arguments are read. CommandLine::Parse turns an argument list into a
 * StartRequest, and each table row compares its action, files, new-window flag, encoding and error
 * text. The rows cover the "--" terminator, which of help, version and errors takes precedence,
 * which usage error is reported, options that take a value through a caller-supplied option table,
 * and line markers written as "+N FILE" or "FILE:N". Other tests check the help, version and error
 * texts. They also check that toolkit options are removed from the list before Parse reads it.
 */
#include "app/startup/CommandLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Action = StartRequest::Action;

// One row of a parse table: the arguments going in and the StartRequest fields expected out.
// SCOPED_TRACE prints why, so a failing row names itself.
struct ParseCase
{
    const char* why;
    QStringList arguments;
    Action action;
    QStringList files;
    bool newWindow = false;
    // A null errorMentions means the error must be empty. Otherwise the error must contain this
    // fragment, not match it exactly.
    const char* errorMentions = nullptr;
};

} // namespace

TEST(CommandLine, ReadsOptionsAndFiles)
{
    // Help takes precedence over version and over errors, so an unknown option before --help still
    // gives ShowHelp. A failing parse still returns the files read before and after the error:
    // {"a", "--bogus"} gives Fail with files {"a"}. Refusing "-x" points the user to "--" so the
    // name can be passed as a file. Only the first "--" ends the options; a later one is kept as a
    // file.
    const ParseCase cases[] = {
        {"nothing", {}, Action::Run, {}},
        {"files keep their order", {"b.txt", "a.txt", "dir/c.html"}, Action::Run,
            {"b.txt", "a.txt", "dir/c.html"}},
        {"-- ends the options", {"--", "-x", "--help"}, Action::Run, {"-x", "--help"}},
        {"a second -- is a file", {"a", "--", "--", "b"}, Action::Run, {"a", "--", "b"}},
        {"a lone - is a file", {"-"}, Action::Run, {"-"}},
        {"an empty argument is kept for the caller", {""}, Action::Run, {""}},
        {"--new-window", {"--new-window", "a"}, Action::Run, {"a"}, true},
        {"options between files", {"a", "--new-window", "b"}, Action::Run, {"a", "b"}, true},
        {"--help", {"a", "--help"}, Action::ShowHelp, {"a"}},
        {"-h", {"-h"}, Action::ShowHelp, {}},
        {"--version", {"--version"}, Action::ShowVersion, {}},
        {"-v", {"-v"}, Action::ShowVersion, {}},
        {"help wins over version", {"--version", "--help"}, Action::ShowHelp, {}},
        {"help answers despite errors", {"--bogus", "--help"}, Action::ShowHelp, {}},
        {"an option after -- is not read", {"--", "--version"}, Action::Run, {"--version"}},
        {"unknown long option", {"a", "--bogus"}, Action::Fail, {"a"}, false, "--bogus"},
        {"a file that looks like an option", {"-x"}, Action::Fail, {}, false, "--"},
        {"the first error is told", {"--one", "--two"}, Action::Fail, {}, false, "--one"},
        {"a switch takes no value", {"--new-window=yes"}, Action::Fail, {}, false,
            "takes no value"},
        {"--help with a value is no help", {"--help=me"}, Action::Fail, {}, false, "--help"},
        {"an encoding name outside the four", {"--encoding=latin1", "a"}, Action::Fail, {"a"},
            false, "sjis, euc, jis or utf8"},
    };
    // All four fields are checked even on Fail, so an error row also fixes which files were kept.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.why);
        const StartRequest r = CommandLine::Parse(c.arguments);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.files, c.files);
        EXPECT_EQ(r.newWindow, c.newWindow);
        if (c.errorMentions)
            EXPECT_TRUE(r.error.contains(QLatin1String(c.errorMentions))) << r.error.toStdString();
        else
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    }
}

TEST(CommandLine, EncodingNamesTheFourEncodings)
{
    // The encoding value may follow "=" or come as the next argument. "EUC" is accepted as well as
    // lower-case names. The result is stored in upper case, and without the option it stays empty.
    const struct
    {
        QStringList arguments;
        const char* encoding;
    } cases[] = {
        {{"--encoding=sjis", "a"}, "SJIS"},
        {{"--encoding", "EUC", "a"}, "EUC"},
        {{"a", "--encoding=jis"}, "JIS"},
        {{"--encoding=utf8", "a"}, "UTF8"},
        {{"a"}, ""},
    };
    for (const auto& c : cases) {
        const StartRequest r = CommandLine::Parse(c.arguments);
        EXPECT_EQ(r.action, Action::Run) << r.error.toStdString();
        // The option's value is consumed, so only "a" is left as a file.
        EXPECT_EQ(r.files, QStringList {QStringLiteral("a")});
        EXPECT_EQ(r.encoding, QLatin1String(c.encoding));
    }
}

// An option with a value, as one more row of an option table would add it.
TEST(CommandLine, OptionsWithAValue)
{
    // The handler lambda has no captures, so it can only reach a static local. The value is
    // cleared before each row so that a row cannot pass on the value left by an earlier row.
    static QString seen;
    // This table is used in place of the default options for these Parse calls. The handler
    // returns an empty string to accept a value. It returns a message to refuse it, and Parse then
    // reports Fail with that message.
    const CommandLineOption options[] = {
        {"-e", "--encoding", "ENC", "open in ENC",
            [](StartRequest& r, const QString& value) {
                if (value != QLatin1String("euc") && value != QLatin1String("jis"))
                    return QStringLiteral("unknown encoding \"%1\"").arg(value);
                seen = value;
                r.newWindow = true; // stands in for a field of its own
                return QString();
            }},
    };
    struct Case
    {
        const char* why;
        QStringList arguments;
        const char* value; // nullptr: a usage error
        QStringList files;
    };
    // An argument that looks like an option is not taken as a value: "--encoding --" counts as a
    // missing value, and "a" after it is still read as a file. An empty value after "=" is refused
    // as well.
    const Case cases[] = {
        {"separate value", {"--encoding", "euc", "a"}, "euc", {"a"}},
        {"value after =", {"--encoding=jis", "a"}, "jis", {"a"}},
        {"short name", {"-e", "euc"}, "euc", {}},
        {"the value may look like an option", {"--encoding", "--", "a"}, nullptr, {"a"}},
        {"missing value", {"a", "--encoding"}, nullptr, {"a"}},
        {"rejected value", {"--encoding=utf16"}, nullptr, {}},
        {"empty value", {"--encoding="}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        seen.clear();
        const StartRequest r = CommandLine::Parse(c.arguments, options);
        EXPECT_EQ(r.files, c.files);
        if (c.value) {
            EXPECT_EQ(r.action, Action::Run) << r.error.toStdString();
            EXPECT_EQ(seen, QLatin1String(c.value));
        } else {
            EXPECT_EQ(r.action, Action::Fail);
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
}

// HelpText is given the settings folder. The help must start with the usage line and name every
// option from CommandLineOptions() together with its description. It must also name the
// environment variable, show the folder on its own indented line and mention the ini file.
TEST(CommandLine, HelpNamesEveryOptionTheSettingsFolderAndItsVariable)
{
    const QString help = CommandLine::HelpText(QStringLiteral("/home/kivo/.config/KivoEdit"));
    EXPECT_TRUE(help.startsWith(CommandLine::UsageLine()));
    for (const CommandLineOption& option : CommandLineOptions()) {
        EXPECT_TRUE(help.contains(QLatin1String(option.name))) << option.name;
        EXPECT_TRUE(help.contains(QLatin1String(option.description))) << option.name;
    }
    EXPECT_TRUE(help.contains(QLatin1String("KIVOEDIT_CONFIG_DIR")));
    EXPECT_TRUE(help.contains(QLatin1String("\n  /home/kivo/.config/KivoEdit\n")));
    EXPECT_TRUE(help.contains(QLatin1String("\"KivoEdit.ini\"")));
    // This phrase is matched across a line break, so the help's own wrapping is part of what this
    // checks.
    EXPECT_TRUE(help.contains(QLatin1String("already\nholds \"KivoEdit.ini\"")))
        << "the program folder is used only for a portable copy";
    // Every help line must fit in 80 columns.
    for (const QString& line : help.split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();
}

TEST(CommandLine, VersionAndErrorTexts)
{
    // The version text is one line ending in a newline. The error text puts the program name
    // before the message and adds a hint to run --help.
    EXPECT_EQ(CommandLine::VersionText(),
        QStringLiteral("kivoedit (KivoEdit) %1\n").arg(CommandLine::Version()));
    EXPECT_FALSE(CommandLine::Version().isEmpty());
    EXPECT_EQ(CommandLine::ErrorText(QStringLiteral("unknown option -x")),
        QStringLiteral(
            "kivoedit: unknown option -x\nTry 'kivoedit --help' for more information.\n"));
}

// What the toolkit reads for itself is taken out before the program's own
// options are read, so that usage errors can be told before it starts.
TEST(CommandLine, LeavesTheToolkitsOptionsToIt)
{
    // Toolkit options and their values are dropped, whether written with one or two dashes or with
    // "=value". The program's own options and unknown options are kept. Nothing after "--" is
    // dropped.
    const struct
    {
        const char* why;
        QStringList arguments;
        QStringList kept;
    } cases[] = {
        {"a platform and its value", {"-platform", "offscreen", "a.txt"}, {"a.txt"}},
        {"two dashes read as one", {"--platform", "xcb", "--bogus"}, {"--bogus"}},
        {"a value after =", {"-style=fusion", "--new-window"}, {"--new-window"}},
        {"switches", {"-reverse", "-sync", "a"}, {"a"}},
        {"our own options stay", {"--encoding", "euc", "-h"}, {"--encoding", "euc", "-h"}},
        {"after -- every argument is a file", {"a", "--", "-platform", "b"},
            {"a", "--", "-platform", "b"}},
        {"an unknown option stays, to be refused", {"-bogus"}, {"-bogus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(CommandLine::WithoutToolkitOptions(c.arguments), c.kept);
    }
}

// "+N FILE" and "FILE:N" both put the line marker "+N" before the file;
// "FILE:N" only when no file has that whole name.
TEST(CommandLine, ReadsTheLineToOpenAFileAt)
{
    // The folder holds a file whose whole name is "odd:12". This shows the FILE:N reading giving
    // way to an existing file of that name.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString colonFile = dir.filePath(QStringLiteral("odd:12"));
    // Opening for writing creates the empty file; its content is never read.
    QFile(colonFile).open(QIODevice::WriteOnly);
    const QString page = dir.filePath(QStringLiteral("page.php"));
    // A line is passed on as a separate "+N" entry just before its file. FILE:N applies even to a
    // file that does not exist yet. ":4a" and a trailing ":" are not lines. FILE:N replaces a "+N"
    // given before it. After "--", a file named "+5" gets "./" in front so it is not later read as
    // a marker. A "+N" with no file after it fails.
    const ParseCase cases[] = {
        {"+N before a file", {"+123", page}, Action::Run, {"+123", page}},
        {"FILE:N", {page + ":45"}, Action::Run, {"+45", page}},
        {"FILE:N of a file that does not exist yet", {"new.txt:7"}, Action::Run, {"+7", "new.txt"}},
        {"a file whose name ends in :N", {colonFile}, Action::Run, {colonFile}},
        {"only digits make a line", {page + ":4a", page + ":"}, Action::Run,
            {page + ":4a", page + ":"}},
        {"+N applies to the next file only", {"+3", "a", "b"}, Action::Run, {"+3", "a", "b"}},
        {"options between", {"+3", "--new-window", "a"}, Action::Run, {"+3", "a"}, true},
        {"FILE:N wins over +N", {"+3", "a:9"}, Action::Run, {"+9", "a"}},
        {"a file named like a marker after --", {"--", "+5"}, Action::Run, {"./+5"}},
        {"+ alone is a file", {"+"}, Action::Run, {"+"}},
        {"+N with no file", {"a", "+5"}, Action::Fail, {"a"}, false, "+5 names no FILE"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.why);
        const StartRequest r = CommandLine::Parse(c.arguments);
        EXPECT_EQ(r.action, c.action);
        EXPECT_EQ(r.files, c.files);
        EXPECT_EQ(r.newWindow, c.newWindow);
        if (c.errorMentions)
            EXPECT_TRUE(r.error.contains(QLatin1String(c.errorMentions))) << r.error.toStdString();
        else
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    }
    // FilesAtLines gives each "+N" to the file right after it, and a file with no marker gets 0.
    // So {"+3", "/a", "/b", "+9", "/c"} gives /a at 3, /b at 0 and /c at 9.
    EXPECT_EQ(FilesAtLines({"+3", "/a", "/b", "+9", "/c"}),
        (QList<FileAtLine> {{"/a", 3}, {"/b", 0}, {"/c", 9}}));
}
