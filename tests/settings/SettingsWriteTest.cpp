/*
 * Tests writing the settings file: the lines given by default Settings, their encoding as UTF-8
 * with CRLF line ends, and values that carry line breaks. It also tests WriteSettingsFile on disk:
 * it replaces an old file, creates missing folders with permissions for the owner only, and
 * reports an error text when the path cannot hold the file. Written files are read back with
 * ReadSettingsFile or compared byte for byte with SettingsFileBytes.
 */
#include "SettingsSamples.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns the whole content of the file, or an empty array if it cannot be opened. A missing file
// then fails the comparison instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SettingsWrite, StartingValuesGiveTheCompleteFile)
{
    // Three header lines come first, then one line per key: 3 + 43 = 46. Colours that have a name
    // are written by name; clLblInactive has none and is written as hex.
    const QStringList expected = {
        "// This is the  initialization file.",
        "// If this file does not exist, one will be automatically generated for you.",
        " ",
        "Left=0",
        "Top=0",
        "Width=1288",
        "Height=950",
        "Max=False",
        "FixStartPos=False",
        "BgColor=clWhite",
        "FgColor=clBlack",
        "EditorFont=MS UI Gothic",
        "EditorFontSize=10",
        "EditorFontStyle=[]",
        "FWordWrap=True",
        "MergeSpaces=True",
        "TabSpaces=3",
        "SmartIndent=True",
        "AutoComplete=True",
        "ShowHints=True",
        "FilesHeight=300",
        "FilesColWidth=120",
        "CurDir=",
        "clLink=clRed",
        "clBracket=clRed",
        "clTagContent=clMaroon",
        "clAttributeValue=clNavy",
        "clComment=clTeal",
        "clEscChar=clRed",
        "clCodeQuote=clBlack",
        "clCodeSymbol=clBlack",
        "clCodeReserved=clBlack",
        "clCodeOperators=clBlack",
        "clCodeComment=clBlack",
        "clLblFont=clWhite",
        "clLblActive=clBtnShadow",
        "clLblInactive=$00A0A0A0",
        "URL=False",
        "FMouseFocus=True",
        "FIEMode=1",
        "FFLColumnWidth=120",
        "FPnlFLHeight=300",
        "FPnlFRHeight=100",
        "FPnlHTMLHeight=300",
        "FPnlIEHeight=300",
        "FFLSelectMode=True",
    };
    EXPECT_EQ(expected.size(), 46);
    EXPECT_EQ(SettingsFileLines(Settings {}), expected);
}

TEST(SettingsWrite, EveryLineEndsWithCrLfInUtf8)
{
    Settings s;
    s.CurDir = QStringLiteral("/home/鈴木/サイト");
    const QByteArray bytes = SettingsFileBytes(s);
    EXPECT_TRUE(bytes.endsWith("FFLSelectMode=True\r\n"));
    // 46 CRLF pairs, and the same count of lone CR and lone LF, show that no line break appears
    // except at line ends, including after the last line.
    EXPECT_EQ(bytes.count("\r\n"), 46);
    EXPECT_EQ(bytes.count('\n'), 46);
    EXPECT_EQ(bytes.count('\r'), 46);
    // The non-ASCII folder name appears as its UTF-8 bytes.
    EXPECT_TRUE(bytes.contains("CurDir=/home/\xE9\x88\xB4\xE6\x9C\xA8/"));
    EXPECT_TRUE(bytes.contains("FixStartPos=False\r\nBgColor=clWhite\r\n"));
}

TEST(SettingsWrite, ValuesWithLineBreaksCannotAddEntries)
{
    Settings s;
    // A value that contains CR or LF is written as empty. The line count stays 46, and the text
    // after the break cannot become an entry of its own.
    s.CurDir = QStringLiteral("/tmp/x\nclLink=clLime");
    s.TabSpaces = QStringLiteral("4\r");
    const QStringList lines = SettingsFileLines(s);
    EXPECT_EQ(lines.size(), 46);
    EXPECT_TRUE(lines.contains("CurDir="));
    EXPECT_TRUE(lines.contains("TabSpaces="));

    Settings read;
    read.CurDir = "unchanged";
    // Reading the file back, clLink keeps its default clRed rather than the clLime placed in
    // CurDir. CurDir reads as empty and replaces "unchanged".
    const SettingsReadResult r = ReadSettingsText(QString::fromUtf8(SettingsFileBytes(s)), read);
    EXPECT_TRUE(r.completed());
    EXPECT_EQ(read.clLink, Colors::clRed);
    EXPECT_EQ(read.CurDir, "");
}

TEST(SettingsWriteFile, RoundTripsEveryReadKeyThroughARealFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("KivoEdit.ini");
    const Settings written = SampleSettings();
    QString error;
    ASSERT_TRUE(WriteSettingsFile(path, written, &error)) << error.toStdString();

    Settings read;
    const SettingsReadResult r = ReadSettingsFile(path, read);
    EXPECT_TRUE(r.completed());
    // These two keys are not read, so they are copied over and the comparison covers the rest.
    read.FilesHeight = written.FilesHeight; // written for reference, never read
    read.FilesColWidth = written.FilesColWidth;
    EXPECT_EQ(read, written);

    // Writing what was read gives the same bytes back.
    EXPECT_EQ(ReadAll(path), SettingsFileBytes(read));
}

TEST(SettingsWriteFile, ReplacesTheOldFileAndLeavesNoTemporaryFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("KivoEdit.ini");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old file is far longer than the new one, so any of its bytes left after the new
        // content would show.
        old.write(QByteArray(20000, 'x'));
    }
    ASSERT_TRUE(WriteSettingsFile(path, Settings {}));
    EXPECT_EQ(ReadAll(path), SettingsFileBytes(Settings {}));
    // Hidden entries are listed too, so a temporary file left next to the target would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {"KivoEdit.ini"});
}

TEST(SettingsWriteFile, CreatesAMissingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("config/KivoEdit/KivoEdit.ini");
    // Under umask 022, new folders would get 0755 and files 0644. Seeing 0700 and 0600 below
    // therefore shows that the writer sets these permissions itself. The previous mask is restored
    // afterwards.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WriteSettingsFile(path, Settings {}));
    ::umask(mask);
    EXPECT_EQ(ReadAll(path), SettingsFileBytes(Settings {}));
    // The folders it made and the new file are the user's alone.
    for (const char* name : {"config", "config/KivoEdit", "config/KivoEdit/KivoEdit.ini"}) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &st), 0) << name;
        // Only the permission bits are compared; the file type bits are masked off.
        EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << name;
    }
}

TEST(SettingsWriteFile, ReportsWhyItCouldNotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A regular file where the folder should be, and a folder where the
    // file should be: neither can hold the settings.
    {
        QFile blocker(dir.filePath("blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // A folder now has the settings file's name, so the second path cannot be written as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("KivoEdit.ini"));
    for (const QString& path :
        {dir.filePath("blocker/KivoEdit.ini"), dir.filePath("KivoEdit.ini")}) {
        QString error;
        // Both writes must fail and must fill in the error text.
        EXPECT_FALSE(WriteSettingsFile(path, Settings {}, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
    }
    // The failed write leaves that folder in place.
    EXPECT_TRUE(QFileInfo(dir.filePath("KivoEdit.ini")).isDir());
}
