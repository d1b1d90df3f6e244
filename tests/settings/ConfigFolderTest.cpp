#include "app/settings/ConfigFolder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ConfigFolder, ChoosesOverrideThenWritableProgramFolderThenXdg)
{
    struct Case
    {
        const char* why;
        ConfigFolderFacts facts;
        QString folder;
    };
    const QString home = QStringLiteral("/home/kivo");
    const Case cases[] = {
        { "override wins", { "/tmp/conf/", "/opt/kivo", true, "/xdg", home }, "/tmp/conf" },
        { "writable program folder", { "", "/opt/kivo", true, "/xdg", home }, "/opt/kivo" },
        { "read-only program folder", { "", "/usr/bin", false, "/xdg", home }, "/xdg/KivoEdit" },
        { "no XDG_CONFIG_HOME", { "", "/usr/bin", false, "", home },
            "/home/kivo/.config/KivoEdit" },
        { "relative XDG_CONFIG_HOME ignored", { "", "/usr/bin", false, "conf", home },
            "/home/kivo/.config/KivoEdit" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseConfigFolder(c.facts), c.folder) << c.why;
}

TEST(ConfigFolder, SettingsFileFollowsTheEnvironment)
{
    const QByteArray saved = qgetenv("KIVOEDIT_CONFIG_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("KIVOEDIT_CONFIG_DIR");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qputenv("KIVOEDIT_CONFIG_DIR", dir.path().toUtf8());
    EXPECT_EQ(SettingsFileName(), dir.path() + "/KivoEdit.ini");

    // The test executable's folder is writable, so it holds the file.
    qunsetenv("KIVOEDIT_CONFIG_DIR");
    EXPECT_EQ(SettingsFileName(), QCoreApplication::applicationDirPath() + "/KivoEdit.ini");

    if (wasSet)
        qputenv("KIVOEDIT_CONFIG_DIR", saved);
}
