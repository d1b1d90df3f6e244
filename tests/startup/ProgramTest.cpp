// The command line of the real program.
#include "ProgramRunner.h"
#include "app/startup/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

TEST(Program, AnswersVersionAndHelp)
{
    ProgramRunner runner;
    const ProgramRunner::Result version = runner.Run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, CommandLine::VersionText());

    const ProgramRunner::Result help = runner.Run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(CommandLine::UsageLine()));
    EXPECT_TRUE(help.out.contains(QLatin1String("KIVOEDIT_CONFIG_DIR")));
    // The settings folder the runner set through KIVOEDIT_CONFIG_DIR must appear on a line of its
    // own, indented by two spaces.
    EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + runner.config.path() + u'\n'))
        << "the settings folder in use: " << help.out.toStdString();
}

TEST(Program, AnswersHelpWithoutADisplay)
{
    ProgramRunner runner;
    QProcessEnvironment env = runner.Environment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Both display variables are gone and xcb is forced, so opening a window would fail; an exit
    // code of 0 with output shows that these four options are answered without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char* option : {"--help", "-h", "--version", "-v"}) {
        const ProgramRunner::Result r = runner.Run({QString::fromLatin1(option)}, &env);
        EXPECT_EQ(r.exitCode, 0) << option << ": " << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty()) << option;
    }
}

TEST(Program, RefusesUnknownOptionsWithUsageError)
{
    ProgramRunner runner;
    // A real file named -x exists, yet exit code 2 shows that a leading dash is still read as an
    // option, and the single message points to the -- escape.
    runner.Make(QStringLiteral("-x"));
    const ProgramRunner::Result r = runner.Run({QStringLiteral("-x")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(ProgramRunner::OwnLines(r.err),
        QStringList {QStringLiteral("kivoedit: unknown option -x (put -- before a file name that "
                                    "begins with -)")});
    EXPECT_TRUE(r.err.contains(QLatin1String("kivoedit --help")));
    EXPECT_TRUE(r.out.isEmpty());
}

// Usage errors are told before the program looks for a display, so that
// they end the same way with one or without.
TEST(Program, RefusesBadUsageWithoutADisplay)
{
    ProgramRunner runner;
    QProcessEnvironment env = runner.Environment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const struct
    {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--bogus")}, "kivoedit: unknown option --bogus"},
        {{QStringLiteral("--encoding=xyz"), QStringLiteral("a.txt")},
            "kivoedit: --encoding takes sjis, euc, jis or utf8, not \"xyz\""},
        {{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--new-window=1")},
            "kivoedit: --new-window takes no value"},
    };
    // Only the start of the first kivoedit: line is compared. The third case also passes Qt's own
    // -platform option, and the usage error after it must still be told.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const ProgramRunner::Result r = runner.Run(c.arguments, &env);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        const QStringList lines = ProgramRunner::OwnLines(r.err);
        ASSERT_FALSE(lines.isEmpty()) << r.err.toStdString();
        EXPECT_TRUE(lines.first().startsWith(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("kivoedit --help")));
    }
}

// A name in another encoding (a Shift_JIS name from a Windows archive) is
// told for what it is, not as a missing file.
TEST(Program, ANameThatIsNotUtf8IsToldSo)
{
    ProgramRunner runner;
    const QByteArray name = "\x83\x65\x83\x58\x83\x67.txt"; // テスト.txt in Shift_JIS
    const QByteArray path = QFile::encodeName(runner.files.path()) + '/' + name;
    // The file is made through POSIX open with the raw bytes, since a QString path would be
    // encoded again as UTF-8.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // QProcess takes only text arguments: a shell passes the bytes.
    QProcess window;
    window.setProcessEnvironment(runner.Environment());
    window.setWorkingDirectory(runner.files.path());
    // With sh -c, the word after the script becomes $0, so the script execs the program with one
    // argument whose bytes come from printf's octal escapes.
    window.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '\\203e\\203X\\203g.txt')\""),
            QStringLiteral(KIVO_PROGRAM)});
    ASSERT_TRUE(window.waitForStarted());
    // The program stays up as a window, so the test waits only for the message that mentions UTF-8
    // and kills it afterwards.
    const QString err = ProgramRunner::WaitForError(window, QStringLiteral("UTF-8"));
    const QStringList lines = ProgramRunner::OwnLines(err);
    // Exactly one own line: the name is reported once, as a problem with its encoding.
    ASSERT_EQ(lines.size(), 1) << err.toStdString();
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("kivoedit: name is not valid UTF-8: ")))
        << lines.first().toStdString();
    EXPECT_FALSE(err.contains(QLatin1String("No such file"))) << err.toStdString();
    window.kill();
    window.waitForFinished();
}

// A running window, then later starts that hand their files to it: they end
// at once, telling on standard error which files did not open there.
TEST(Program, LaterStartsHandTheirFilesToTheRunningWindow)
{
    ProgramRunner runner;
    runner.Make(QStringLiteral("first.txt"));
    runner.Make(QStringLiteral("second.txt"));
    runner.Make(QStringLiteral("-x"));

    QProcess first;
    // This start becomes the running window. It gets one file that exists and one that does not.
    runner.Start(first, {QStringLiteral("first.txt"), QStringLiteral("gone-first.txt")});
    // The window listens before it opens its files, so once it has told
    // about the missing one, later starts find it.
    const QString firstErr = ProgramRunner::WaitForError(first, QStringLiteral("gone-first.txt"));
    ASSERT_TRUE(firstErr.contains(QLatin1String("gone-first.txt"))) << firstErr.toStdString();
    // A message about the existing file would end its path with /first.txt", so no such text means
    // that file opened without complaint.
    EXPECT_FALSE(firstErr.contains(QLatin1String("/first.txt\""))) << firstErr.toStdString();

    // With the window up, this start hands second.txt over and ends with 0 and no own lines.
    const ProgramRunner::Result handed = runner.Run({QStringLiteral("second.txt")});
    EXPECT_EQ(handed.exitCode, 0) << handed.err.toStdString();
    EXPECT_TRUE(ProgramRunner::OwnLines(handed.err).isEmpty()) << handed.err.toStdString();

    // After --, -x is read as a file name (the one made above), so only gone-second.txt fails:
    // exit code 1 and one line naming its full path in the files folder.
    const ProgramRunner::Result several = runner.Run(
        {QStringLiteral("--"), QStringLiteral("-x"), QStringLiteral("gone-second.txt")});
    EXPECT_EQ(several.exitCode, 1);
    const QStringList lines = ProgramRunner::OwnLines(several.err);
    ASSERT_EQ(lines.size(), 1) << several.err.toStdString();
    EXPECT_TRUE(lines.first().contains(runner.files.filePath(QStringLiteral("gone-second.txt"))))
        << lines.first().toStdString();

    // Handing files over must not end the window.
    EXPECT_EQ(first.state(), QProcess::Running) << "the window stays";
    first.kill();
    first.waitForFinished();
}
