/*
 * Checks where the settings file lives. ChooseConfigFolder decides from plain facts,
 * IsSystemFolder judges the program's folder, and SettingsFileName, SaveSettingsFile and
 * LoadSettingsFile apply the choice to the real environment. The tested order is the
 * KIVOEDIT_CONFIG_DIR override first. Next comes the program's folder when it holds a settings
 * file and is not a system folder, then $XDG_CONFIG_HOME/KivoEdit, then ~/.config/KivoEdit. The
 * two guards change one variable for a scope and on destruction restore its old value, or its
 * absence.
 */
#include "settings/ConfigFolder.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets KIVOEDIT_CONFIG_DIR for one test and puts the old state back.
class ConfigDirOverride
{
public:
    explicit ConfigDirOverride(const QString& folder)
        : m_wasSet(qEnvironmentVariableIsSet(kName))
        , m_saved(qgetenv(kName))
    {
        // A null folder unsets the variable, so a test runs as if there were no override. An empty
        // but non-null string would still be put.
        if (folder.isNull())
            qunsetenv(kName);
        else
            qputenv(kName, folder.toUtf8());
    }
    ~ConfigDirOverride()
    {
        // The variable is restored only if it was set before; otherwise it is removed again.
        if (m_wasSet)
            qputenv(kName, m_saved);
        else
            qunsetenv(kName);
    }

private:
    static constexpr const char* kName = "KIVOEDIT_CONFIG_DIR";
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace

TEST(ConfigFolder, ChoosesOverrideThenPortableProgramFolderThenXdg)
{
    struct Case
    {
        const char* why;
        ConfigFolderFacts facts;
        QString folder;
    };
    const QString home = QStringLiteral("/home/kivo");
    // The override's trailing slash is dropped, so "/tmp/conf/" becomes "/tmp/conf". A relative
    // XDG_CONFIG_HOME falls back to home/.config.
    const Case cases[] = {
        {"override wins", {"/tmp/conf/", "/opt/kivo", true, "/xdg", home}, "/tmp/conf"},
        {"portable copy with its settings file", {"", "/opt/kivo", true, "/xdg", home},
            "/opt/kivo"},
        {"installed under ~/.local/bin: no settings file there, nothing written on PATH",
            {"", "/home/kivo/.local/bin", false, "/xdg", home}, "/xdg/KivoEdit"},
        {"no XDG_CONFIG_HOME", {"", "/usr/bin", false, "", home}, "/home/kivo/.config/KivoEdit"},
        {"relative XDG_CONFIG_HOME ignored", {"", "/usr/bin", false, "conf", home},
            "/home/kivo/.config/KivoEdit"},
        {"a settings file in a system folder is not used",
            {"", "/usr/bin", true, "/xdg", home, true}, "/xdg/KivoEdit"},
        {"override wins over a system folder", {"/tmp/conf", "/usr/bin", true, "", home, true},
            "/tmp/conf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseConfigFolder(c.facts), c.folder) << c.why;
}

TEST(ConfigFolder, SystemFoldersAreThoseOfInstalledSoftware)
{
    // A folder counts only when it is one of these roots or lies below one at a separator.
    // "/usrlocal/bin" and "/binaries" merely share a prefix.
    const std::pair<const char*, bool> cases[] = {
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/usr/bin/", true},
        {"/bin", true},
        {"/sbin", true},
        {"/usr", true},
        {"/usrlocal/bin", false},
        {"/opt/kivo", false},
        {"/home/kivo/build/src", false},
        {"/binaries", false},
    };
    for (const auto& [folder, system] : cases)
        EXPECT_EQ(IsSystemFolder(QString::fromLatin1(folder)), system) << folder;
}

// Sets an environment variable for one scope and puts the old state back.
class EnvOverride
{
public:
    EnvOverride(const char* name, const QByteArray& value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvOverride()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

TEST(ConfigFolder, SettingsFileFollowsTheEnvironment)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const ConfigDirOverride set(dir.path());
        EXPECT_EQ(SettingsFileName(), dir.path() + "/KivoEdit.ini");
    }
    // Removing the override lets the choice reach the XDG branch.
    const ConfigDirOverride unset {QString()};
    const EnvOverride xdg("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString besideProgram = QCoreApplication::applicationDirPath() + "/KivoEdit.ini";
    // The XDG expectation holds only while no settings file lies beside the test executable.
    ASSERT_FALSE(QFile::exists(besideProgram));
    // The test executable's folder is writable, but holds no settings file.
    EXPECT_EQ(SettingsFileName(), dir.path() + "/KivoEdit/KivoEdit.ini");

    QFile portable(besideProgram);
    ASSERT_TRUE(portable.open(QIODevice::WriteOnly));
    portable.close();
    EXPECT_EQ(SettingsFileName(), besideProgram) << "a portable copy keeps its settings";
    QFile::remove(besideProgram);
}

TEST(ConfigFolder, ProgramSettingsFileSavesAndLoads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The conf folder does not exist in the fresh temporary folder, so the exists check shows that
    // saving created it.
    const ConfigDirOverride set(dir.filePath("conf"));

    Settings settings;
    settings.FPnlFRHeight = 177;
    ASSERT_TRUE(SaveSettingsFile(settings));
    EXPECT_TRUE(QFile::exists(dir.filePath("conf/KivoEdit.ini")));

    Settings read;
    EXPECT_TRUE(LoadSettingsFile(read).completed());
    EXPECT_EQ(read.FPnlFRHeight, 177);
}

TEST(ConfigFolder, ProgramSettingsFileReportsFailureOnStandardError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // A plain file named blocker stands where the config folder should be, so no settings file
        // can be created beneath it. The scope closes the file before the override is set.
        QFile blocker(dir.filePath("blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const ConfigDirOverride set(dir.filePath("blocker"));

    // Standard error is captured around the save so the message can be searched for the failing
    // path.
    testing::internal::CaptureStderr();
    const bool saved = SaveSettingsFile(Settings {});
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_NE(message.find("cannot write the settings file"), std::string::npos) << message;
    EXPECT_NE(message.find((dir.path() + "/blocker/KivoEdit.ini").toStdString()), std::string::npos)
        << message;
}
