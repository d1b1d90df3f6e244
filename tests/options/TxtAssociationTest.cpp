/*
 * Tests AssociateTxtFiles, which makes a given program the default for plain text by writing a
 * user desktop entry, an icon and the text/plain default in mimeapps.list, and optionally running
 * update-desktop-database. Each fixture test runs in a fresh temporary folder, with XDG_DATA_HOME,
 * XDG_CONFIG_HOME and XDG_DATA_DIRS pointed inside it by ScopedEnv, so the user's own folders are
 * not used. A test that needs another value nests a second ScopedEnv, which puts the fixture's
 * value back when it goes out of scope. The checks read the files back with ReadAll and compare
 * bytes, covering first and repeated runs, a failure at each step, odd program paths and an entry
 * already installed system-wide. The last test checks the XDG folder lookups on their own.
 */
#include "app/options/TxtAssociation.h"
#include "ExecLineDecoder.h"
#include "StreamQt.h"
#include "app/options/DesktopEntryText.h"
#include "app/options/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Sets environment variables for one test (a null value unsets one) and
// puts the old values back.
class ScopedEnv
{
public:
    // Each variable's previous state is recorded before it is changed. A null QString unsets the
    // variable, but an empty non-null QString sets it to the empty string, and the XdgFolders test
    // relies on that difference.
    explicit ScopedEnv(const std::map<QByteArray, QString>& values)
    {
        for (const auto& [name, value] : values) {
            // Whether the variable was set is stored separately from its bytes, because a variable
            // set to the empty string and one that is unset both give an empty qgetenv result.
            m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, QFile::encodeName(value));
        }
    }
    ~ScopedEnv()
    {
        // A variable that was unset before is removed again rather than left set to empty, so code
        // that tells the two cases apart sees the same state as before the test.
        for (const Saved& s : m_saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

private:
    struct Saved
    {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

// Returns a fixed marker instead of an empty array when the file cannot be opened, so a missing
// file never matches an expected empty content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Creates any missing parent folders first, so tests can write into nested paths such as
// sys1/icons/... in one call. The ASSERTs return only from this helper, not from the calling test.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Returns the text after "Exec=" on the first line that starts with it, cutting the 5 characters
// of the key; it returns a null QString when no line has that key.
QString ExecValueOf(const QByteArray& desktopEntry)
{
    for (const QByteArray& line : desktopEntry.split('\n')) {
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    }
    return {};
}

// A 48-byte picture: the 8-byte PNG signature followed by 40 'i' bytes. The tests compare it byte
// for byte with the icon file that gets written.
const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'i');

// A user's folders in a temporary folder: data home, config home, two
// system data folders, and a program file to associate.
class AssociationTest : public ::testing::Test
{
protected:
    // XDG_DATA_DIRS gets two folders, sys1 then sys2, so tests can check that every system data
    // folder is searched, not only the first.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_env = std::make_unique<ScopedEnv>(std::map<QByteArray, QString> {
            {"XDG_DATA_HOME", path("data")},
            {"XDG_CONFIG_HOME", path("config")},
            {"XDG_DATA_DIRS", path("sys1") + ':' + path("sys2")},
        });
        WriteAll(m_program, "#!/bin/sh\n");
        // The program gets its user execute bit, so the fixture's program path passes
        // AssociateTxtFiles' check that the program can be run.
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeUser);
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    QString desktopFile() const { return path("data/applications/kivoedit.desktop"); }
    QString mimeappsFile() const { return path("config/mimeapps.list"); }
    QString iconFile() const { return path("data/icons/hicolor/256x256/apps/kivoedit.png"); }

    // Declared before m_program, whose initializer calls m_root.filePath; members are built in
    // declaration order, so moving this below m_program would read an unbuilt object.
    QTemporaryDir m_root;
    // Declared after m_root, so it is destroyed first and the environment is restored before the
    // temporary folder is removed.
    std::unique_ptr<ScopedEnv> m_env;
    // The program sits in a folder whose name holds a space, so every fixture test also covers
    // quoting in the Exec line.
    QString m_program = m_root.filePath("Kivo Edit/kivoedit");
};

} // namespace

TEST_F(AssociationTest, WritesIconEntryAndDefaultIntoEmptyFolders)
{
    const AssociationResult result = AssociateTxtFiles(m_program, kPng);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(result.desktopFile, desktopFile());
    EXPECT_EQ(result.mimeappsFile, mimeappsFile());
    EXPECT_EQ(result.iconFile, iconFile());
    const QByteArray entry = ReadAll(desktopFile());
    // KivoDesktopEntry is compared as a whole, and the checks below then pin down the parts that
    // matter: the quoted program path followed by %F, the new-window action, and text/plain first
    // in MimeType.
    EXPECT_EQ(entry, KivoDesktopEntry(m_program));
    EXPECT_TRUE(entry.contains("\nExec=\"" + QFile::encodeName(m_program) + "\" %F\n")) << entry;
    EXPECT_TRUE(entry.contains("\nActions=new-window;\n")) << entry;
    EXPECT_TRUE(entry.contains("\nMimeType=text/plain;text/html;")) << entry;
    // No system entry exists under sys1 or sys2 here, so the user entry is the one written and no
    // system entry is reported.
    EXPECT_TRUE(result.systemDesktopFile.isEmpty());
    EXPECT_EQ(ReadAll(mimeappsFile()), "[Default Applications]\ntext/plain=kivoedit.desktop\n");
    EXPECT_EQ(ReadAll(iconFile()), kPng);
}

TEST_F(AssociationTest, WritesTheIconOnlyWhenNoneIsInstalled)
{
    struct Case
    {
        const char* why;
        const char* installed; // relative to the temporary root, or nullptr
        QByteArray png;
        bool written;
    };
    const Case cases[] = {
        {"nothing installed", nullptr, kPng, true},
        {"nothing installed, no picture given", nullptr, {}, false},
        {"png in the user's data folder", "data/icons/hicolor/48x48/apps/kivoedit.png", kPng,
            false},
        {"svg in a system data folder", "sys1/icons/hicolor/scalable/apps/kivoedit.svg", kPng,
            false},
        {"png in the last system data folder", "sys2/icons/hicolor/16x16/apps/kivoedit.png", kPng,
            false},
        {"another program's icon", "sys1/icons/hicolor/48x48/apps/gedit.png", kPng, true},
        {"another theme", "sys1/icons/Adwaita/48x48/apps/kivoedit.png", kPng, true},
    };
    // The data folders are cleared each time, so an icon written by one case does not count as
    // installed for the next.
    for (const Case& c : cases) {
        QDir(path("data")).removeRecursively();
        QDir(path("sys1")).removeRecursively();
        QDir(path("sys2")).removeRecursively();
        if (c.installed)
            WriteAll(path(c.installed), "icon");

        const AssociationResult result = AssociateTxtFiles(m_program, c.png);

        ASSERT_TRUE(result.ok) << c.why << ": " << result.error;
        // An icon counts as installed only in the hicolor theme and under this program's name, in
        // the user data folder or in any system data folder, in PNG or SVG. Another theme or
        // another name does not stop the write, and with an empty picture nothing is written.
        EXPECT_EQ(QFileInfo::exists(iconFile()), c.written) << c.why;
        EXPECT_EQ(result.iconFile, c.written ? iconFile() : QString()) << c.why;
        // The Icon key names the icon in every case, whether or not a file was written, so the
        // desktop finds an icon that is already installed.
        EXPECT_TRUE(ReadAll(desktopFile()).contains("\nIcon=kivoedit\n")) << c.why;
    }
}

TEST_F(AssociationTest, KeepsTheRestOfAnExistingMimeAppsListAndASecondRunChangesNothing)
{
    const QByteArray before = "# my associations\n"
                              "[Added Associations]\n"
                              "text/plain=gedit.desktop;mousepad.desktop;\n"
                              "\n"
                              "[Default Applications]\n"
                              "text/html=firefox.desktop\n"
                              "text/plain=gedit.desktop\n"
                              "image/png=eog.desktop\n"
                              "\n"
                              "[Removed Associations]\n"
                              "text/plain=vim.desktop;";
    // The expected list differs from the original only in the text/plain default. The comment
    // line, the other sections, the other defaults and the missing final newline must all survive
    // unchanged.
    QByteArray after = before;
    after.replace("text/plain=gedit.desktop\n", "text/plain=kivoedit.desktop\n");
    WriteAll(mimeappsFile(), before);

    ASSERT_TRUE(AssociateTxtFiles(m_program, kPng).ok);
    EXPECT_EQ(ReadAll(mimeappsFile()), after);

    const QByteArray entry = ReadAll(desktopFile());
    const QByteArray icon = ReadAll(iconFile());
    const AssociationResult again = AssociateTxtFiles(m_program, kPng);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(ReadAll(mimeappsFile()), after);
    EXPECT_EQ(ReadAll(desktopFile()), entry);
    EXPECT_EQ(ReadAll(iconFile()), icon);
    // The second run finds the icon written by the first, so no icon file is reported and its
    // bytes stay the same.
    EXPECT_TRUE(again.iconFile.isEmpty()) << "the icon from the first run counts as installed";
    const QStringList folders
        = QDir(path("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(folders, QStringList {"mimeapps.list"}) << "no temporary files left behind";
}

TEST_F(AssociationTest, FollowsASymlinkedMimeAppsList)
{
    const QString target = path("dotfiles/mimeapps.list");
    WriteAll(target, "[Default Applications]\ntext/plain=gedit.desktop\n");
    QDir().mkpath(path("config"));
    // mimeapps.list is made a symlink into another folder; the list must be rewritten through the
    // link, with the link itself kept, not replaced by a regular file.
    ASSERT_TRUE(QFile::link(target, mimeappsFile()));

    ASSERT_TRUE(AssociateTxtFiles(m_program).ok);

    EXPECT_TRUE(QFileInfo(mimeappsFile()).isSymLink());
    EXPECT_EQ(ReadAll(target), "[Default Applications]\ntext/plain=kivoedit.desktop\n");
}

TEST_F(AssociationTest, AFolderThatCannotBeMadeStopsAtThatStep)
{
    struct Case
    {
        const char* why;
        const char* variable;
        bool desktopWritten;
    };
    const Case cases[] = {
        {"data home below a file", "XDG_DATA_HOME", false},
        {"config home below a file", "XDG_CONFIG_HOME", true},
    };
    // Each case points one variable at a path below a regular file, so creating that folder fails
    // with ENOTDIR. The data home is needed before the desktop entry is written and the config
    // home only after it, which is why desktopWritten differs between the two cases.
    for (const Case& c : cases) {
        QDir(path("data")).removeRecursively();
        QDir(path("config")).removeRecursively();
        const QString plainFile = path("plain-file");
        WriteAll(plainFile, "not a folder");
        const QString below = plainFile + "/folder";
        // Overrides only this case's variable; the fixture's value comes back when this goes out
        // of scope at the end of the iteration.
        const ScopedEnv env({{c.variable, below}});

        const AssociationResult result = AssociateTxtFiles(m_program, kPng);

        EXPECT_FALSE(result.ok) << c.why;
        EXPECT_TRUE(result.error.contains(below)) << c.why << ": " << result.error;
        EXPECT_TRUE(result.error.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))))
            << c.why << ": " << result.error;
        EXPECT_EQ(QFileInfo::exists(desktopFile()), c.desktopWritten) << c.why;
        EXPECT_EQ(result.desktopFile, c.desktopWritten ? desktopFile() : QString()) << c.why;
        EXPECT_TRUE(result.mimeappsFile.isEmpty()) << c.why;
        EXPECT_FALSE(QFileInfo::exists(mimeappsFile())) << c.why;
        // The regular file in the way must not be removed or overwritten to make room for the
        // folder.
        EXPECT_EQ(ReadAll(plainFile), "not a folder") << c.why;
    }
}

// A file size limit makes the new mimeapps.list fail half-way, whoever runs
// the test (permissions do not stop root).
TEST_F(AssociationTest, AFailedWriteLeavesTheOldMimeAppsListAsItWas)
{
    // The old list is over 3000 bytes, so a new list that keeps it cannot be written under the
    // 1024-byte limit set below.
    const QByteArray before = "# " + QByteArray(3000, 'x')
        + "\n[Default Applications]\n"
          "text/plain=gedit.desktop\n";
    WriteAll(mimeappsFile(), before);

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 1024 bytes is enough for the desktop entry, so the run gets past that step and fails only
    // when the new list is written.
    small.rlim_cur = 1024; // the entry fits, the new list does not
    // SIGXFSZ is ignored before the limit is lowered; otherwise writing past the limit would end
    // the test process instead of making the write fail with EFBIG.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const AssociationResult result = AssociateTxtFiles(m_program);
    // The limit and the signal handler are restored right after the call, before any check, so
    // ReadAll and later tests can write files of any size again.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(mimeappsFile())) << result.error;
    EXPECT_TRUE(result.error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << result.error;
    EXPECT_EQ(ReadAll(mimeappsFile()), before);
    // The desktop entry was written before the list failed, and it stays and is still reported.
    EXPECT_EQ(result.desktopFile, desktopFile()) << "files written before the failure stay";
    EXPECT_TRUE(QFileInfo::exists(desktopFile()));
    const QStringList left
        = QDir(path("config")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Only the old list may remain in the config folder; a partly written temporary file must not
    // be left beside it.
    EXPECT_EQ(left, QStringList {"mimeapps.list"});
}

// An unreadable list must not be replaced by one that lost its entries.
TEST_F(AssociationTest, AMimeAppsListThatCannotBeReadOrReplacedIsLeftAsItWas)
{
    // Root ignores these permission bits, so the failures this test needs would not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    struct Case
    {
        const char* why;
        QFile::Permissions folder;
        QFile::Permissions file;
        int reason;
    };
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner;
    // A read-only folder keeps the file readable but stops a replacement being created beside it;
    // a write-only file cannot be read, so its entries cannot be carried over. Both fail with
    // EACCES.
    const Case cases[] = {
        {"read-only folder", QFile::ReadOwner | QFile::ExeOwner, rw, EACCES},
        {"unreadable file", rw | QFile::ExeOwner, QFile::WriteOwner, EACCES},
    };
    const QByteArray before = "[Default Applications]\ntext/plain=gedit.desktop\n";
    for (const Case& c : cases) {
        WriteAll(mimeappsFile(), before);
        QFile::setPermissions(mimeappsFile(), c.file);
        QFile::setPermissions(path("config"), c.folder);

        const AssociationResult result = AssociateTxtFiles(m_program);
        // Permissions are restored before the checks, so ReadAll can read the list, the next case
        // can write it and the temporary folder can be removed.
        QFile::setPermissions(path("config"), rw | QFile::ExeOwner);
        QFile::setPermissions(mimeappsFile(), rw);

        EXPECT_FALSE(result.ok) << c.why;
        EXPECT_TRUE(result.error.contains(mimeappsFile())) << result.error;
        EXPECT_TRUE(result.error.contains(QString::fromLocal8Bit(std::strerror(c.reason))))
            << result.error;
        EXPECT_EQ(ReadAll(mimeappsFile()), before) << c.why;
    }
}

TEST_F(AssociationTest, RefusesAProgramPathThatCannotBeRun)
{
    const QString withBell = path("bell") + QChar(7) + "kivoedit";
    WriteAll(withBell, "#!/bin/sh\n");
    // Each bad path is paired with a phrase the error must contain. "Kivo Edit" exists but is the
    // program's folder, so it counts as not found. The path with "%" is created below, so it fails
    // because of the "%" and not because it is missing.
    const std::pair<QString, const char*> cases[] = {
        {"kivoedit", "not a full path"},
        {"./Kivo Edit/kivoedit", "not a full path"},
        {path("missing/kivoedit"), "not found"},
        {path("Kivo Edit"), "not found"},
        {withBell, "control character"},
        {path("100%/kivoedit"), "holds \"%\""},
    };
    WriteAll(path("100%/kivoedit"), "#!/bin/sh\n");
    for (const auto& [program, reason] : cases) {
        const AssociationResult result = AssociateTxtFiles(program, kPng);
        EXPECT_FALSE(result.ok) << program;
        EXPECT_TRUE(result.error.contains(reason)) << result.error;
        // Checks that the path is refused before anything is written: neither the data nor the
        // config folder may be created.
        EXPECT_FALSE(QFileInfo::exists(path("data"))) << program;
        EXPECT_FALSE(QFileInfo::exists(path("config"))) << program;
    }
}

// Real programs in folders with odd names: the entry written must name
// exactly that program, read back the way desktops read it.
TEST_F(AssociationTest, OddProgramPathsAreWrittenSoThatExactlyThatProgramRuns)
{
    // Folder names with spaces, quotes, shell characters, backslashes, newline and tab, non-ASCII
    // text, and '=' and ','. The program's own name repeats the folder name, so the characters
    // appear twice in each path.
    const QString names[] = {
        "plain",
        "with space",
        "it's \"quoted\"",
        "$HOME and `id`",
        "f u {braces}",
        "back\\slash \\n",
        "a;b&c|d>e<f~g*h?i#j(k)l",
        "line\nfeed\tand tab",
        "日本語 フォルダ",
        "=equals,comma",
    };
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    for (const QString& name : names) {
        const QString program = path(name) + "/kivo" + name;
        WriteAll(program, "#!/bin/sh\n");

        const AssociationResult result = AssociateTxtFiles(program);
        ASSERT_TRUE(result.ok) << name << ": " << result.error;

        const QString exec = ExecValueOf(ReadAll(desktopFile()));
        // DecodeExecValue reads the Exec value back the way a desktop does; it must give exactly
        // two arguments, the program path unchanged and the %F field code.
        const std::optional<QStringList> arguments = DecodeExecValue(exec);
        ASSERT_TRUE(arguments.has_value()) << "malformed: " << exec;
        EXPECT_EQ(*arguments, QStringList({program, "%F"})) << exec;

        // desktop-file-validate is optional. When it is installed, each entry must also pass it,
        // and its merged output is shown on failure.
        if (!validator.isEmpty()) {
            QProcess validate;
            validate.setProcessChannelMode(QProcess::MergedChannels);
            validate.start(validator, {desktopFile()});
            ASSERT_TRUE(validate.waitForFinished(30000));
            EXPECT_EQ(validate.exitCode(), 0) << exec << "\n" << validate.readAll().constData();
        }
    }
}

TEST_F(AssociationTest, RefreshesTheDesktopDatabaseWhenTheToolIsInstalled)
{
    if (QStandardPaths::findExecutable("update-desktop-database").isEmpty())
        GTEST_SKIP() << "update-desktop-database is not installed";

    const AssociationResult result = AssociateTxtFiles(m_program);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.databaseUpdated);
    // The tool must have indexed the new entry, listing it for text/plain in mimeinfo.cache in the
    // user applications folder.
    EXPECT_TRUE(ReadAll(path("data/applications/mimeinfo.cache"))
                    .contains("\ntext/plain=kivoedit.desktop;"));
}

// The tool gets the applications folder as its one argument; a tool that
// fails or hangs only means the desktop notices the entry later. The hanging
// one outlives the test's time limit, so waiting for it without bound fails.
TEST_F(AssociationTest, RunsTheDatabaseToolOnTheApplicationsFolderWithoutDependingOnIt)
{
    struct Case
    {
        const char* why;
        QByteArray ending;
        bool updated;
    };
    const Case cases[] = {
        {"succeeds", "exit 0\n", true},
        {"fails", "exit 3\n", false},
        {"hangs", "PATH=/usr/bin:/bin; export PATH; exec sleep 1000\n", false},
    };
    for (const Case& c : cases) {
        // Each case gets its own bin folder, so a ran-with file left by an earlier case cannot
        // satisfy this one.
        const QString bin = path(QString("bin-") + c.why);
        const QString tool = bin + "/update-desktop-database";
        WriteAll(tool, "#!/bin/sh\nprintf '%s|' \"$@\" > \"${0%/*}/ran-with\"\n" + c.ending);
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH holds only the fake tool's folder, so the association must find this tool and no
        // installed one. This is also why the hanging case sets its own PATH before running sleep.
        const ScopedEnv env({{"PATH", bin}});

        AssociationOptions options;
        // A 300 ms limit lets the hanging case run out quickly; the result must still be ok, with
        // databaseUpdated false.
        options.databaseTimeoutMs = 300;
        const AssociationResult result = AssociateTxtFiles(m_program, {}, options);

        EXPECT_TRUE(result.ok) << c.why << ": " << result.error;
        EXPECT_EQ(result.databaseUpdated, c.updated) << c.why;
        // Exactly one argument, the applications folder in the user data home, in the encoding of
        // file names.
        EXPECT_EQ(ReadAll(bin + "/ran-with"), QFile::encodeName(path("data/applications")) + '|')
            << c.why;
        EXPECT_EQ(ReadAll(mimeappsFile()), "[Default Applications]\ntext/plain=kivoedit.desktop\n")
            << c.why;
    }
}

// A packaged program has its complete entry in a system data folder: a
// user entry of the same name would hide it, so only the default is set.
// An entry there that runs another program does not count.
TEST_F(AssociationTest, AnInstalledEntryForThisProgramIsUsedAsItIs)
{
    const QString other = path("other/kivoedit");
    WriteAll(other, "#!/bin/sh\n");
    QFile::setPermissions(other, QFile::permissions(other) | QFile::ExeUser);
    // PATH is set to the fixture program's folder, so "kivoedit" by name resolves to m_program,
    // while the copy in other/ is only reachable by its full path.
    const QString bin = QFileInfo(m_program).absolutePath();
    struct Case
    {
        const char* why;
        QByteArray entry; // in sys2/applications/kivoedit.desktop; empty: none
        bool userEntryWritten;
    };
    const Case cases[] = {
        {"by its full path", "[Desktop Entry]\nExec=\"" + QFile::encodeName(m_program) + "\" %F\n",
            false},
        {"by name on PATH", "[Desktop Entry]\nExec=kivoedit %F\nTryExec=kivoedit\n", false},
        {"another program", "[Desktop Entry]\nExec=" + QFile::encodeName(other) + " %F\n", true},
        {"no installed entry", "", true},
    };
    // Each case starts without a user entry, a system entry or a list, so only this case's
    // installed entry can decide the outcome.
    for (const Case& c : cases) {
        QDir(path("data")).removeRecursively();
        QDir(path("sys2")).removeRecursively();
        QFile::remove(mimeappsFile());
        const QString installed = path("sys2/applications/kivoedit.desktop");
        if (!c.entry.isEmpty())
            WriteAll(installed, c.entry + "Name=KivoEdit\nType=Application\n");
        const ScopedEnv env({{"PATH", bin}});

        const AssociationResult result = AssociateTxtFiles(m_program, kPng);

        ASSERT_TRUE(result.ok) << c.why << ": " << result.error;
        EXPECT_EQ(QFileInfo::exists(desktopFile()), c.userEntryWritten) << c.why;
        EXPECT_EQ(result.systemDesktopFile, c.userEntryWritten ? QString() : installed) << c.why;
        // When the installed entry is used, no user entry is written and no icon either; the
        // text/plain default is set in both cases.
        EXPECT_EQ(QFileInfo::exists(iconFile()), c.userEntryWritten) << c.why;
        EXPECT_EQ(ReadAll(mimeappsFile()), "[Default Applications]\ntext/plain=kivoedit.desktop\n")
            << c.why;
        if (c.userEntryWritten) {
            EXPECT_EQ(ReadAll(desktopFile()), KivoDesktopEntry(m_program)) << c.why;
        }
    }
}

TEST(XdgFolders, UnsetEmptyOrRelativeVariablesFallBackBelowHome)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The home path is cleaned, so the expected paths compare equal to the cleaned paths the
    // lookups return.
    const QString h = QDir::cleanPath(home.path());
    struct Case
    {
        QString value;
        QString dataHome;
        QString configHome;
    };
    // Null leaves both variables unset, empty sets them to "", and a relative path is ignored; all
    // three fall back to the folders below HOME. An absolute path is used as it stands, without
    // its trailing slash.
    const Case cases[] = {
        {QString(), h + "/.local/share", h + "/.config"},
        {"", h + "/.local/share", h + "/.config"},
        {"relative/folder", h + "/.local/share", h + "/.config"},
        {"/abs/folder/", "/abs/folder", "/abs/folder"},
    };
    for (const Case& c : cases) {
        const ScopedEnv env(
            {{"HOME", h}, {"XDG_DATA_HOME", c.value}, {"XDG_CONFIG_HOME", c.value}});
        EXPECT_EQ(XdgDataHome(), c.dataHome) << c.value;
        EXPECT_EQ(XdgConfigHome(), c.configHome) << c.value;
    }

    // Empty and relative entries are dropped and trailing slashes are cut. When no usable entry
    // remains, the lookup falls back to /usr/local/share and /usr/share.
    const std::pair<QString, QStringList> dirs[] = {
        {QString(), {"/usr/local/share", "/usr/share"}},
        {"", {"/usr/local/share", "/usr/share"}},
        {"/a:relative:/b/:", {"/a", "/b"}},
        {"only/relative", {"/usr/local/share", "/usr/share"}},
    };
    for (const auto& [value, expected] : dirs) {
        const ScopedEnv env({{"XDG_DATA_DIRS", value}});
        EXPECT_EQ(XdgDataDirs(), expected) << value;
    }
}
