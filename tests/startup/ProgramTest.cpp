// The command line of the real program.
#include "ProgramRunner.h"
#include "app/startup/CommandLine.h"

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
    EXPECT_TRUE(help.out.contains(QStringLiteral("\n  ") + runner.config.path() + u'\n'))
        << "the settings folder in use: " << help.out.toStdString();
}

TEST(Program, AnswersHelpWithoutADisplay)
{
    ProgramRunner runner;
    QProcessEnvironment env = runner.Environment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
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
    runner.Make(QStringLiteral("-x"));
    const ProgramRunner::Result r = runner.Run({QStringLiteral("-x")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(ProgramRunner::OwnLines(r.err),
        QStringList {QStringLiteral("kivoedit: unknown option -x (put -- before a file name that "
                                    "begins with -)")});
    EXPECT_TRUE(r.err.contains(QLatin1String("kivoedit --help")));
    EXPECT_TRUE(r.out.isEmpty());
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
    runner.Start(first, {QStringLiteral("first.txt"), QStringLiteral("gone-first.txt")});
    // The window listens before it opens its files, so once it has told
    // about the missing one, later starts find it.
    const QString firstErr = ProgramRunner::WaitForError(first, QStringLiteral("gone-first.txt"));
    ASSERT_TRUE(firstErr.contains(QLatin1String("gone-first.txt"))) << firstErr.toStdString();
    EXPECT_FALSE(firstErr.contains(QLatin1String("/first.txt\""))) << firstErr.toStdString();

    const ProgramRunner::Result handed = runner.Run({QStringLiteral("second.txt")});
    EXPECT_EQ(handed.exitCode, 0) << handed.err.toStdString();
    EXPECT_TRUE(ProgramRunner::OwnLines(handed.err).isEmpty()) << handed.err.toStdString();

    const ProgramRunner::Result several = runner.Run(
        {QStringLiteral("--"), QStringLiteral("-x"), QStringLiteral("gone-second.txt")});
    EXPECT_EQ(several.exitCode, 1);
    const QStringList lines = ProgramRunner::OwnLines(several.err);
    ASSERT_EQ(lines.size(), 1) << several.err.toStdString();
    EXPECT_TRUE(lines.first().contains(runner.files.filePath(QStringLiteral("gone-second.txt"))))
        << lines.first().toStdString();

    EXPECT_EQ(first.state(), QProcess::Running) << "the window stays";
    first.kill();
    first.waitForFinished();
}
