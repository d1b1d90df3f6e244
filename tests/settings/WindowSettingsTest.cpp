/*
 * Tests the main window against the settings file from end to end. Each test writes a file into a
 * temporary config folder, opens a real TForm1 on it and checks what the window shows. It then
 * closes the window as the user would and compares the lines written on close. Reading stops at
 * the first bad value, so a file whose first value fails leaves the window in its designed state.
 * On close every key is written: most from the values read, the link button and bounds from the
 * window, and CurDir and FilesColWidth from the Files panel.
 */
#include "GuiPrinters.h"
#include "SettingsSamples.h"
#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "app/TForm1.h"
#include "app/TemporaryConfigDir.h"
#include "app/options/OptionsPanel.h"
#include "settings/SettingsFile.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "files/FilesPanel.h"
#include "files/TKivoFileListBox.h"

#include <QCheckBox>
#include <QLineEdit>

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window reads the settings file of a temporary folder: each test
// writes the file, opens real windows on it, closes them and reads what
// they wrote.
class SettingsOfTheWindow : public ::testing::Test
{
protected:
    // Stops the test before any file is written if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(config.isValid()); }

    void WriteFile(const QString& text)
    {
        QFile file(config.settingsFile());
        // Truncate, so that a shorter text leaves no bytes of an earlier, longer one; some tests
        // write the file several times.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // Creates, shows and activates a main window, as the program does.
    std::unique_ptr<TForm1> Open()
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        // A window that never becomes active fails the test, but the window is still returned so
        // it can be closed.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Closes the window the way the user does; nothing is modified, so
    // nothing is asked.
    void Close(TForm1& form)
    {
        // Any confirmation dialog would block the test. The prompt is replaced by one that records
        // a failure and answers Cancel.
        form.commands().prompts.Confirm = [](const QString& question, auto) {
            ADD_FAILURE() << "unexpected question: " << question.toStdString();
            return QMessageBox::Cancel;
        };
        // close() returns false if closing was refused.
        EXPECT_TRUE(form.close());
    }

    QStringList FileLines() const
    {
        QFile file(config.settingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The final CRLF leaves an empty last piece after splitting. Removing it makes the list
        // hold exactly the file's lines.
        QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The settings the window starts with when nothing is read.
    static Settings Designed(const TForm1& form)
    {
        // Default settings, but with the window's actual left and top, since those are the values
        // closing writes back.
        Settings s;
        s.Left = form.x();
        s.Top = form.y();
        return s;
    }

    // What closing writes from the Files panel: the list's folder and the
    // column-width box.
    static Settings WithFilesPanel(Settings s, const TForm1& form)
    {
        // The folder shown in the file list and the text of the width box.
        s.CurDir = form.files().FL->Folder();
        s.FilesColWidth = form.files().EdtColwidth->text();
        return s;
    }

    TemporaryConfigDir config;
};

QColor EditorBackground(const QWidget* w)
{
    return w->palette().color(QPalette::Base);
}

QColor EditorText(const QWidget* w)
{
    return w->palette().color(QPalette::Text);
}

} // namespace

TEST_F(SettingsOfTheWindow, WithoutAFileClosingWritesEveryKeyInOrder)
{
    auto form = Open();
    // With no file, the window opens at the designed size of 1288 by 950.
    EXPECT_EQ(form->size(), QSize(1288, 950));
    const Settings designed = WithFilesPanel(Designed(*form), *form);
    Close(*form);

    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 46);
    EXPECT_EQ(lines.mid(0, 3),
        (QStringList {"// This is the  initialization file.",
            "// If this file does not exist, one will be automatically generated for you.", " "}));
    // The key lines follow the three header lines in SettingKey order, so a key's enum value gives
    // its line.
    EXPECT_EQ(lines.at(3 + int(SettingKey::FixStartPos)), "FixStartPos=False");
    EXPECT_EQ(lines, SettingsFileLines(designed));
}

TEST_F(SettingsOfTheWindow, PurpleBackgroundFirstAppliesNothing)
{
    // BgColor is the first value read, and "purple" is not a colour name, so none of the file's
    // values is applied.
    WriteFile(FileText(SampleSettings(), {"BgColor=purple"}));
    auto form = Open();
    const WindowTree& t = form->ui();
    EXPECT_EQ(form->size(), QSize(1288, 950));
    // Each check below shows a designed value rather than the file's: size, position, window
    // state, white and black editor colours, word wrap on, link button up and hints shown.
    EXPECT_NE(form->pos(), QPoint(SampleSettings().Left, SampleSettings().Top));
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(EditorBackground(t.PnlMemo), QColor(Qt::white));
    EXPECT_EQ(EditorText(form->docs().CurrentEditor()), QColor(Qt::black));
    EXPECT_TRUE(t.BtnWordWrap->isDown());
    EXPECT_FALSE(t.BtnURL->isDown());
    EXPECT_TRUE(form->HintsShown());
    EXPECT_EQ(form->settings(), Designed(*form));

    // The next close writes a complete file of the designed values.
    const Settings designed = WithFilesPanel(Designed(*form), *form);
    Close(*form);
    EXPECT_EQ(FileLines(), SettingsFileLines(designed));
}

TEST_F(SettingsOfTheWindow, NamesIgnoreLetterCaseButNotSpaces)
{
    struct Case
    {
        const char* line;
        bool sets;
    };
    const Case cases[] = {
        {"left=100", true},
        {"LEFT=100", true},
        {"Left =100", false},
        {" Left=100", false},
    };
    for (const Case& c : cases) {
        // Top is missing, so reading stops right after Left.
        WriteFile(
            QStringLiteral("BgColor=clWhite\r\nFgColor=clBlack\r\nEditorFontSize=10\r\n%1\r\n")
                .arg(QLatin1StringView(c.line)));
        // EditorFont and EditorFontStyle are missing but read as empty and regular without
        // stopping, so reading reaches the Left line.
        auto form = Open();
        // When the name does not match, Left counts as missing and reading stops, so the window
        // keeps its own left edge.
        EXPECT_EQ(form->x() == 100, c.sets) << c.line << " gives left edge " << form->x();
        EXPECT_EQ(form->settings().Left == 100, c.sets) << c.line;
    }
}

TEST_F(SettingsOfTheWindow, BoundsWordWrapAndPanelHeightsSurviveARestart)
{
    Settings first;
    // Panel heights that differ from the defaults, so keeping them across a restart is visible.
    first.FPnlFLHeight = 333;
    first.FPnlFRHeight = 144;
    WriteFile(FileText(first));
    {
        auto form = Open();
        EXPECT_TRUE(form->ui().BtnWordWrap->isDown());
        EXPECT_TRUE(form->docs().CurrentEditor()->WordWrap());
        form->move(120, 90);
        form->resize(700, 540);
        // The click turns word wrap off; this is the state that must survive the restart.
        QTest::mouseClick(form->ui().BtnWordWrap, Qt::LeftButton);
        Close(*form);
    }
    auto form = Open();
    // The bounds set in the first session come back.
    EXPECT_EQ(form->pos(), QPoint(120, 90));
    EXPECT_EQ(form->size(), QSize(700, 540));
    EXPECT_FALSE(form->ui().BtnWordWrap->isDown());
    EXPECT_FALSE(form->docs().CurrentEditor()->WordWrap());
    EXPECT_FALSE(form->settings().FWordWrap);
    EXPECT_EQ(form->settings().FPnlFLHeight, 333);
    EXPECT_EQ(form->settings().FPnlFRHeight, 144);
    form->panels().FLShow();
    // The stored height is applied when the panel is shown.
    EXPECT_EQ(form->ui().pnlFL->height(), 333) << "the Files panel shows at its setting";
    form->commands().MNewClick();
    // MNewClick creates a document whose wrapping follows the button.
    EXPECT_FALSE(form->docs().CurrentEditor()->WordWrap()) << "new documents follow the button";
}

TEST_F(SettingsOfTheWindow, KeysWithoutControlsAreWrittenBackUnchanged)
{
    Settings file = SampleSettings();
    // Values the window applies and takes back, made to fit it.
    file.Max = false;
    file.Left = 40;
    file.Top = 30;
    file.Width = 700;
    file.Height = 540;
    // Written, never read.
    file.FilesHeight = Settings {}.FilesHeight;
    file.FilesColWidth = Settings {}.FilesColWidth;
    WriteFile(FileText(file));
    auto form = Open();
    // The window holds every read value unchanged.
    EXPECT_EQ(form->settings(), file);
    // The folder cannot be entered, so the list stays where it started; the
    // column-width box holds the width read.
    EXPECT_EQ(form->files().EdtColwidth->text(), QString::number(file.FFLColumnWidth));
    // Closing writes CurDir and FilesColWidth from the panel and everything else as it was read.
    file = WithFilesPanel(file, *form);
    Close(*form);
    EXPECT_EQ(FileLines(), SettingsFileLines(file));
}

TEST_F(SettingsOfTheWindow, EditorFontAndColoursReachEveryEditor)
{
    Settings file;
    file.BgColor = 0x80000018; // clInfoBk, a system colour
    file.FgColor = 0x00102030;
    file.EditorFont = QStringLiteral("Kivo Test Face");
    file.EditorFontSize = 14;
    file.EditorFontStyle = {.bold = true, .italic = true};
    WriteFile(FileText(file));
    auto form = Open();
    // The system colour is resolved through the application palette's tool-tip base.
    const QColor infoBk = QApplication::palette().color(QPalette::ToolTipBase);
    // 0x00102030 is stored blue first, so it gives red 0x30, green 0x20 and blue 0x10.
    const QColor text(0x30, 0x20, 0x10);

    QWidget* panel = form->ui().PnlMemo;
    // The memo panel carries the editor colours in its Window and WindowText roles.
    EXPECT_EQ(panel->palette().color(QPalette::Window), infoBk);
    EXPECT_EQ(panel->palette().color(QPalette::WindowText), text);
    // A second document shows that the settings also reach editors created later.
    form->commands().MNewClick();
    ASSERT_EQ(form->docs().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const MemoEditor* memo = form->docs().Editor(i);
        const QFont font = memo->font();
        EXPECT_EQ(font.family(), "Kivo Test Face") << "editor " << i;
        EXPECT_EQ(font.pointSize(), 14) << "editor " << i;
        EXPECT_TRUE(font.bold()) << "editor " << i;
        EXPECT_TRUE(font.italic()) << "editor " << i;
        // The editor lays out its lines at that font's line spacing, not at some other font's.
        EXPECT_EQ(memo->LineHeight(), QFontMetrics(font).lineSpacing())
            << "the text is laid out in that font, editor " << i;
        EXPECT_EQ(EditorBackground(memo), infoBk) << "editor " << i;
        EXPECT_EQ(EditorText(memo), text) << "editor " << i;
    }
    form->commands().MCloseClick();

    // An unchanged look is written as it was read: the system colour keeps
    // its identifier.
    Close(*form);
    const QStringList lines = FileLines();
    // FgColor has no name and is written as hex. The style is written in the only order the reader
    // accepts for both flags.
    for (const char* line : {"BgColor=clInfoBk", "FgColor=$00102030", "EditorFont=Kivo Test Face",
             "EditorFontSize=14", "EditorFontStyle=[fsItalic, fsBold]"})
        EXPECT_TRUE(lines.contains(QLatin1StringView(line))) << line;
}

TEST_F(SettingsOfTheWindow, AChangedEditorLookIsWrittenFromThePanel)
{
    auto form = Open();
    QWidget* panel = form->ui().PnlMemo;
    QFont font = panel->font();
    font.setFamily(QStringLiteral("Other Face"));
    font.setPointSize(9);
    font.setItalic(true);
    // The font and colours change on the panel only; closing must still write them.
    panel->setFont(font);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    p.setColor(QPalette::WindowText, QColor(0xA0, 0xB0, 0xC0));
    panel->setPalette(p);
    EXPECT_EQ(form->docs().CurrentEditor()->font().family(), "Other Face")
        << "the editor follows the panel";
    Close(*form);

    const QStringList lines = FileLines();
    // (255, 0, 0) packs to 0x0000FF, which is clRed. (0xA0, 0xB0, 0xC0) packs to $00C0B0A0.
    for (const char* line : {"BgColor=clRed", "FgColor=$00C0B0A0", "EditorFont=Other Face",
             "EditorFontSize=9", "EditorFontStyle=[fsItalic]"})
        EXPECT_TRUE(lines.contains(QLatin1StringView(line))) << line;
}

TEST_F(SettingsOfTheWindow, AMaximisedWindowWritesItsNormalBounds)
{
    Settings file;
    file.Max = true;
    file.Left = 100;
    file.Top = 80;
    file.Width = 700;
    file.Height = 540;
    WriteFile(FileText(file));
    {
        auto form = Open();
        // The window opens maximised from the file, so its size is not the stored one.
        EXPECT_TRUE(form->isMaximized());
        EXPECT_NE(form->size(), QSize(700, 540));
        Close(*form);
        // The file is written back unchanged: Max as read and the normal bounds, not the maximised
        // size.
        EXPECT_EQ(FileLines(), SettingsFileLines(WithFilesPanel(file, *form)));
    }

    // Maximised by the user: the flag is written as it was read.
    file.Max = false;
    WriteFile(FileText(file));
    auto form = Open();
    form->move(60, 50);
    form->resize(720, 560);
    // The move and resize come before maximising, so they are the normal bounds that must be
    // written.
    form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(form->isMaximized());
    ASSERT_NE(form->size(), QSize(720, 560));
    Close(*form);
    // Max stays False as it was read, and the bounds are those set before maximising.
    file.Left = 60;
    file.Top = 50;
    file.Width = 720;
    file.Height = 560;
    EXPECT_EQ(FileLines(), SettingsFileLines(WithFilesPanel(file, *form)));
}

TEST_F(SettingsOfTheWindow, LinkButtonMouseFocusAndHintsFollowTheFile)
{
    for (const bool on : {false, true}) {
        Settings file;
        file.URL = on;
        file.FMouseFocus = on;
        file.ShowHints = on;
        WriteFile(FileText(file));
        auto form = Open();
        EXPECT_EQ(form->ui().BtnURL->isDown(), on);
        EXPECT_EQ(form->docs().FMouseFocus, on);
        // Deactivation clears the editors' mouse-focus switch, and activation sets it again from
        // the stored setting.
        form->AppDeactivate();
        EXPECT_FALSE(form->docs().FMouseFocus);
        form->AppActivate();
        EXPECT_EQ(form->docs().FMouseFocus, on) << "activation takes the stored switch";
        EXPECT_EQ(form->HintsShown(), on);
        // The options panel's controls show the same settings.
        EXPECT_EQ(form->options().widgets().BtnHints->isDown(), on);
        EXPECT_EQ(form->options().widgets().CbMouseFocus->isChecked(), on);

        // A tooltip asked for over one of the window's controls.
        QWidget* button = form->ui().BtnNew;
        button->setToolTip(QStringLiteral("New"));
        QToolTip::hideText();
        // A tooltip request at a point inside the button, sent straight to it. The tip appears
        // only when hints are on.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == "New", on);
        QToolTip::hideText();

        // The link button's state at close goes back to the file.
        form->ui().BtnURL->setDown(!on);
        // For URL the file gets the button's state at close; for the other two it gets the values
        // as read.
        Close(*form);
        const QStringList lines = FileLines();
        EXPECT_TRUE(lines.contains(QStringLiteral("URL=") + BoolToStr(!on)));
        EXPECT_TRUE(lines.contains(QStringLiteral("FMouseFocus=") + BoolToStr(on)));
        EXPECT_TRUE(lines.contains(QStringLiteral("ShowHints=") + BoolToStr(on)));
    }
}
