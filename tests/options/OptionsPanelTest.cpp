/*
 * Drives the options panel of a live main window with mouse and key events. It checks what reaches
 * the editors, the status shown in the window title, the settings file and the desktop's
 * association files. OptionsPanelWindow adds helpers that open the panel, scroll a control into
 * view before clicking it, pick a colour through the colour dialog and type over a box.
 * OptionsAcrossARestart closes and rebuilds the window to test what is kept, and AssociationButton
 * first points the XDG folders at a temporary folder.
 */
#include "app/options/OptionsPanel.h"
#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "app/WindowFixture.h"
#include "app/options/OptionValues.h"
#include "settings/SettingsFile.h"
#include "colour/KivoColorButton.h"
#include "colour/WebEdit.h"
#include "controls/KivoMenuButton.h"
#include "editing/EditorKeys.h"
#include "support/WhenDialogOpens.h"

#include <QFontInfo>

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

// Collects the addresses the desktop would have opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Keeps a pointer to a list it does not own. That list must outlive the catcher for as long as
    // the catcher is registered.
    explicit UrlCatcher(QList<QUrl>* urls)
        : m_urls(urls)
    { }
public slots:
    // The slot's name must match the "open" passed to QDesktopServices::setUrlHandler, which calls
    // it by that name for each address.
    void open(const QUrl& url) { m_urls->push_back(url); }

private:
    QList<QUrl>* m_urls;
};

namespace {

// The colour a colour button's dialog gives for a typed web colour
// "rrggbb": 0x00BBGGRR.
void ChooseWebColour(TKivoColorSelectForm* dialog, const char* rrggbb)
{
    // The field and the OK button are found by object name.
    auto* web = dialog->findChild<TWebEdit*>(QStringLiteral("WebField"));
    QTest::mouseClick(web, Qt::LeftButton);
    // Selecting everything first makes the typed digits replace whatever the field showed. For
    // example, "102030" comes back from the button as 0x302010.
    QTest::keyClick(web, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(web, QString::fromLatin1(rrggbb));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
}

// A font family that is installed and is not `other`.
QString AnotherFamily(const QString& other)
{
    // As the list shows it: without the maker some names carry.
    for (const QString& family : QFontDatabase::families()) {
        // Names are compared and returned without the maker, so the result matches a row of the
        // panel's font list. Private families are passed over.
        if (FamilyWithoutFoundry(family) != other && !QFontDatabase::isPrivateFamily(family))
            return FamilyWithoutFoundry(family);
    }
    // An empty name means no other family qualified; the tests assert against this.
    return {};
}

} // namespace

class OptionsPanelWindow : public WindowFixture
{
protected:
    // Fetched anew on each call, so after Restart replaces form it gives the new window's widgets.
    const OptionsPanelWidgets& op() { return form->options().widgets(); }
    // Status messages read " !KivoEditorPro - " followed by the message.
    QString Status() { return form->windowTitle(); }

    // The user opens the panel with its view button, unless it is open.
    void ShowOptions()
    {
        // The view button is clicked only while the panel is hidden, so repeated calls, as in the
        // Enter test's loop, keep it open. The assertion stops the test if the panel did not
        // appear.
        if (!PanelLayout::Showing(form->ui().pnlOp))
            QTest::mouseClick(form->ui().KivoMenuButton1, Qt::LeftButton);
        ASSERT_TRUE(PanelLayout::Showing(form->ui().pnlOp));
    }

    // Scrolls the panel to `widget` and clicks it there.
    void Click(QWidget* widget, QPoint at = {})
    {
        // The control may lie outside the scroll area's visible part, so it is scrolled into view
        // before the click. A null point means the centre, so the point (0,0) itself cannot be
        // requested.
        op().sbOptions->ensureWidgetVisible(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }

    void ClickRow(QListWidget* list, const QString& text)
    {
        // Rows must match exactly. The click goes to the list's viewport at the row's rectangle,
        // after both the panel and the list have been scrolled to it.
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        op().sbOptions->ensureWidgetVisible(list);
        list->scrollToItem(found.first());
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

    // Clicks the colour button and chooses a web colour in its dialog.
    void PickColour(TKivoColorButton* button, const char* rrggbb)
    {
        // Registered before the click because the dialog opens during it. waitForIt fails the test
        // if no dialog came.
        WhenDialogOpens dialog([&](TKivoColorSelectForm* d) { ChooseWebColour(d, rrggbb); });
        Click(button);
        ASSERT_TRUE(dialog.waitForIt());
    }

    // The user selects the box's text and types over it.
    void TypeIntoBox(QLineEdit* box, const QString& keys)
    {
        Click(box);
        // Select-all then Delete empties the box, so the keys make up its whole text. Keys the
        // filter refuses leave it empty.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
    }

    // Clicks into the document, which takes the keyboard from the panel.
    void ClickEditor()
    {
        // A point in the document's first line. Taking focus there is what makes a panel box apply
        // or reset its text, as the tab-width tests show.
        QTest::mouseClick(memo()->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
    }
};

TEST_F(OptionsPanelWindow, BoldAndItalicBoxesSetTheStyleOfEveryEditor)
{
    // A second document checks that the change reaches more than the current editor.
    QTest::keyClick(memo(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(docs().Count(), 2);
    // Underlining PnlMemo's font shows that ticking a box sets the whole style rather than adding
    // to the old one.
    QFont underlined = form->ui().PnlMemo->font();
    underlined.setUnderline(true);
    form->ui().PnlMemo->setFont(underlined);
    ShowOptions();

    Click(op().CbBoldRE);
    Click(op().CbItalicRE);
    for (int i = 0; i < docs().Count(); ++i) {
        const QFont f = docs().Editor(i)->font();
        EXPECT_TRUE(f.bold() && f.italic()) << i;
        EXPECT_FALSE(f.underline()) << "any other style is dropped";
    }
    // Unticking one box clears only its own style.
    Click(op().CbBoldRE);
    EXPECT_FALSE(docs().Editor(0)->font().bold());
    EXPECT_TRUE(docs().Editor(0)->font().italic()) << "unticking bold leaves italic";
}

TEST_F(OptionsPanelWindow, TheTabWidthBoxTakesNoLettersAndResetsWhatIsNotAWidth)
{
    ShowOptions();
    QLineEdit* box = op().EdtIndent;
    // Letters, "-+ ", a kana sent as a key event carrying text, and a pasted "x7" all leave the
    // box empty. Only the full stop gets in. On leaving the box, "." is no width, so it becomes 3,
    // in the status and as three spaces in IndentText.
    TypeIntoBox(box, QStringLiteral("ab"));
    EXPECT_EQ(box->text(), "") << "letters cannot be typed";
    QTest::keyClicks(box, QStringLiteral("-+ "));
    QKeyEvent kana(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("あ"));
    QApplication::sendEvent(box, &kana);
    EXPECT_EQ(box->text(), "");
    QApplication::clipboard()->setText(QStringLiteral("x7"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "") << "nor pasted";
    QTest::keyClicks(box, QStringLiteral("."));
    EXPECT_EQ(box->text(), ".") << "a full stop can";

    ClickEditor();
    EXPECT_EQ(box->text(), "3") << "leaving the box resets it";
    EXPECT_EQ(Status(), " !KivoEditorPro - ! tab = 3 spaces");
    EXPECT_EQ(form->keys().switches.IndentText, "   ");
}

TEST_F(OptionsPanelWindow, EnterAppliesATabWidthThatTabThenTypes)
{
    struct Case
    {
        const char* typed;
        int spaces;
        const char* shown;
    };
    // Each row gives the typed text, the applied width and the box text. 0 and 1 fall back to 3
    // and 40 is clamped to 32. Enter applies the width without moving focus, then one Tab in an
    // emptied document inserts that many spaces.
    for (const Case& c : {Case {"0", 3, "3"}, {"1", 3, "3"}, {"8", 8, "8"}, {"40", 32, "32"}}) {
        SCOPED_TRACE(c.typed);
        ShowOptions();
        TypeIntoBox(op().EdtIndent, QString::fromLatin1(c.typed));
        QTest::keyClick(op().EdtIndent, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), op().EdtIndent) << "Enter does not leave the box";
        EXPECT_EQ(op().EdtIndent->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Status(), QStringLiteral(" !KivoEditorPro - ! tab = %1 spaces").arg(c.spaces));

        ClickEditor();
        QTest::keyClick(memo(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo(), Qt::Key_Delete);
        QTest::keyClick(memo(), Qt::Key_Tab);
        EXPECT_EQ(memo()->Text(), QString(c.spaces, QLatin1Char(' ')));
    }

    // With the box unticked a Tab is a Tab character.
    ShowOptions();
    // Unticking the box makes Tab insert a tab character; the expected text below is a single tab.
    Click(op().CbIndent);
    ClickEditor();
    QTest::keyClick(memo(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo(), Qt::Key_Tab);
    EXPECT_EQ(memo()->Text(), "	");
}

TEST_F(OptionsPanelWindow, FontAndSizeChosenInTheListsReachEveryEditor)
{
    QTest::keyClick(memo(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(docs().Count(), 2);
    // The family is taken without its maker so it matches a list row.
    const QString family = AnotherFamily(form->ui().PnlMemo->font().family());
    ASSERT_FALSE(family.isEmpty());
    ShowOptions();
    ClickRow(op().LstFontRE, family);
    ClickRow(op().LstFontSize, QStringLiteral("12"));
    for (int i = 0; i < docs().Count(); ++i) {
        EXPECT_EQ(docs().Editor(i)->font().family(), family) << i;
        EXPECT_EQ(docs().Editor(i)->font().pointSize(), 12) << i;
    }
    // The status line must keep a different family and a 13-pixel size.
    const QFont status = form->ui().memoStatus->font();
    EXPECT_NE(status.family(), family) << "the status line under the editors keeps its font";
    EXPECT_EQ(status.pixelSize(), 13);
}

TEST_F(OptionsPanelWindow, AColourButtonRecoloursAnOpenHtmlDocument)
{
    QTemporaryDir dir;
    // The .html name gets the HTML colouring. Column 0 is the "<" of "<b>", and column 14 lies
    // inside "<!--": "<b>bold</b> " has 12 characters, so "<" is 12, "!" is 13 and the first "-"
    // is 14.
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<b>bold</b> <!-- note -->\n");
    file.close();
    form->commands().AddFile(page);
    ASSERT_EQ(docs().DocumentFiles.at(docs().CurrentIndex()), page);
    EXPECT_EQ(memo()->FormatAt(0, 0).foreground().color(), QColor(255, 0, 0)) << "tags are red";

    ShowOptions();
    // "00c000" reads the same in either byte order, so the button's 0x00BBGGRR value is 0x00C000
    // and the tag becomes QColor(0, 0xC0, 0).
    PickColour(op().ClBtnBracket, "00c000");
    EXPECT_EQ(op().ClBtnBracket->Color(), 0x00C000);
    EXPECT_EQ(memo()->FormatAt(0, 0).foreground().color(), QColor(0, 0xC0, 0));
    PickColour(op().ClBtnComment, "102030");
    EXPECT_EQ(memo()->FormatAt(0, 14).foreground().color(), QColor(0x10, 0x20, 0x30));
    // The background is read from the text format, so it must reach the colouring scheme and not
    // only the widget.
    PickColour(op().ClBtnBG, "f0f0e0");
    EXPECT_EQ(memo()->FormatAt(0, 0).background().color(), QColor(0xF0, 0xF0, 0xE0))
        << "the background reaches the scheme";
}

TEST_F(OptionsPanelWindow, TheWebButtonsOpenTheProjectsPagesInTheBrowser)
{
    QList<QUrl> opened;
    UrlCatcher catcher(&opened);
    // Each https address the panel opens goes to the catcher instead of a browser. The handler is
    // removed before the checks and before the local catcher is destroyed. Buttons 14 and 17 must
    // open the home page and then the forum page.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    ShowOptions();
    Click(op().KivoMenuButton14);
    Click(op().KivoMenuButton17);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(
        opened, (QList<QUrl> {QUrl(OptionsPanel::HomePage()), QUrl(OptionsPanel::ForumPage())}));
    EXPECT_NE(OptionsPanel::HomePage(), OptionsPanel::ForumPage());
}

TEST_F(OptionsPanelWindow, TheDataButtonOpensTheCompletionEntriesAsADocument)
{
    ShowOptions();
    // Button 4 opens the completion data file as a document, and the panel gives way to it.
    Click(op().KivoMenuButton4);
    EXPECT_TRUE(docs().DocumentFiles.at(docs().CurrentIndex()).endsWith("KivoAutoComplete.dat"));
    EXPECT_FALSE(PanelLayout::Showing(form->ui().pnlOp)) << "the document is shown";
}

TEST_F(OptionsPanelWindow, TheNameAndVersionAreShown)
{
    EXPECT_EQ(op().Label2->text(), "Name: !KivoEditorPro");
    EXPECT_TRUE(op().Label3->text().startsWith("Version: "));
    EXPECT_GT(op().Label3->text().size(), QStringLiteral("Version: ").size());
    // The panel's fixed sizes: a 620 by 770 area and eight font sizes.
    EXPECT_EQ(op().area->size(), QSize(620, 770));
    EXPECT_EQ(op().LstFontSize->count(), 8);
}

// Controls changed in the panel are written at close and shown again by
// the next window.
class OptionsAcrossARestart : public OptionsPanelWindow
{
protected:
    void Restart()
    {
        // Any confirmation asked while closing is answered No. A new TForm1 then takes the old
        // one's place and reads what the close wrote.
        form->commands().prompts.Confirm
            = [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; };
        ASSERT_TRUE(form->close());
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QStringList FileLines() const
    {
        QFile file(configDir.settingsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The settings file is split as UTF-8 text with CR LF line ends. A missing file gives an
        // empty list, which fails every line check.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

TEST_F(OptionsAcrossARestart, EveryChangedControlIsWrittenAndReadBack)
{
    const QString family = AnotherFamily(form->ui().PnlMemo->font().family());
    ShowOptions();
    TypeIntoBox(op().EdtIndent, QStringLiteral("8"));
    QTest::keyClick(op().EdtIndent, Qt::Key_Return);
    Click(op().CbIndent);
    Click(op().CbAC);
    Click(op().CbMouseFocus);
    TypeIntoBox(op().EdtColwidth, QStringLiteral("150"));
    QTest::keyClick(op().EdtColwidth, Qt::Key_Return);
    // Enter in the column-width box reports "width set" in the status.
    EXPECT_EQ(Status(), " !KivoEditorPro - ! width set");
    ClickRow(op().LstFontRE, family);
    ClickRow(op().LstFontSize, QStringLiteral("11"));
    Click(op().CbBoldRE);
    PickColour(op().ClBtnFG, "102030");
    PickColour(op().ClBtnBG, "f0f0e0");
    PickColour(op().ClBtnValue, "563412");
    PickColour(op().clBtnCodeComment, "214365");
    EXPECT_FALSE(form->keys().switches.TabAsSpaces);
    EXPECT_FALSE(form->keys().switches.AutoComplete);
    EXPECT_FALSE(docs().FMouseFocus);
    Restart();

    const QStringList lines = FileLines();
    // Colours are written as $00BBGGRR: "102030" chosen for the foreground is $00302010, and
    // "f0f0e0" is $00E0F0F0. Switches are written as True or False, and the style as a bracketed
    // set.
    for (const QString& line : {QStringLiteral("TabSpaces=8"), QStringLiteral("SmartIndent=False"),
             QStringLiteral("AutoComplete=False"), QStringLiteral("FMouseFocus=False"),
             QStringLiteral("FilesColWidth=150"), QStringLiteral("EditorFont=") + family,
             QStringLiteral("EditorFontSize=11"), QStringLiteral("EditorFontStyle=[fsBold]"),
             QStringLiteral("FgColor=$00302010"), QStringLiteral("BgColor=$00E0F0F0"),
             QStringLiteral("clAttributeValue=$00123456"),
             QStringLiteral("clCodeComment=$00654321")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();

    EXPECT_EQ(op().EdtIndent->text(), "8");
    EXPECT_EQ(form->keys().switches.IndentText, QString(8, QLatin1Char(' ')));
    EXPECT_FALSE(op().CbIndent->isChecked());
    EXPECT_FALSE(form->keys().switches.TabAsSpaces);
    EXPECT_FALSE(op().CbAC->isChecked());
    EXPECT_FALSE(form->keys().switches.AutoComplete);
    EXPECT_FALSE(op().CbMouseFocus->isChecked());
    EXPECT_FALSE(docs().FMouseFocus);
    // Activating the application must not switch mouse focus back on while its box is unticked.
    form->AppActivate();
    EXPECT_FALSE(docs().FMouseFocus) << "activation follows the box";
    ASSERT_FALSE(op().LstFontRE->selectedItems().isEmpty());
    EXPECT_EQ(op().LstFontRE->selectedItems().first()->text(), family);
    ASSERT_FALSE(op().LstFontSize->selectedItems().isEmpty());
    EXPECT_EQ(op().LstFontSize->selectedItems().first()->text(), "11");
    EXPECT_TRUE(op().CbBoldRE->isChecked());
    EXPECT_FALSE(op().CbItalicRE->isChecked());
    EXPECT_TRUE(memo()->font().bold());
    EXPECT_EQ(op().ClBtnFG->Color(), 0x302010);
    EXPECT_EQ(op().ClBtnBG->Color(), 0xE0F0F0);
    EXPECT_EQ(op().ClBtnValue->Color(), 0x123456);
    EXPECT_EQ(op().clBtnCodeComment->Color(), 0x654321);
    // After the restart the box is expected to show 120, although 150 was written before it.
    EXPECT_EQ(op().EdtColwidth->text(), "120") << "the column width read at start-up stays";
}

TEST_F(OptionsAcrossARestart, ANewSettingsFileShowsTheColoursInEffect)
{
    // No settings file yet: every button shows the colour the schemes use,
    // the Perl and PHP colours included.
    EXPECT_EQ(op().clBtnCodeQuote->Color(), 0);
    EXPECT_EQ(op().ClBtnBracket->Color(), 0x0000FF);
    EXPECT_EQ(op().ClBtnBG->Color(), 0xFFFFFF);
    // The designed font is not installed under its own name: the row of the
    // family shown in its place is selected.
    ASSERT_EQ(op().LstFontRE->selectedItems().size(), 1);
    EXPECT_EQ(op().LstFontRE->selectedItems().first()->text(),
        QFontInfo(form->ui().PnlMemo->font()).family());
    EXPECT_NE(op().LstFontRE->selectedItems().first()->text(), "MS UI Gothic");
    // Each family once, without a maker in brackets, whole in its hint.
    QSet<QString> names;
    // Every row must be unique, must not end in "]", and must have a tooltip equal to its text.
    for (int row = 0; row < op().LstFontRE->count(); ++row) {
        const QListWidgetItem* item = op().LstFontRE->item(row);
        EXPECT_FALSE(names.contains(item->text())) << item->text().toStdString();
        EXPECT_FALSE(item->text().endsWith(QLatin1Char(']'))) << item->text().toStdString();
        EXPECT_EQ(item->toolTip(), item->text());
        names.insert(item->text());
    }
    EXPECT_EQ(op().LstFontSize->selectedItems().size(), 1);
}

#include "OptionsPanelTest.moc"

// The association button, with the desktop's folders pointed at a
// temporary folder.
class AssociationButton : public OptionsPanelWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The old values are saved so TearDown can restore them. The new ones are set before
        // OptionsPanelWindow::SetUp, so everything it creates already sees the temporary folders.
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("system")).toUtf8());
        OptionsPanelWindow::SetUp();
        // Errors are collected instead of shown, so the tests can count and read them.
        form->options().ShowError = [this](const QString& message) { errors << message; };
    }
    void TearDown() override
    {
        // The window is torn down first, then each variable is restored. One that was unset, saved
        // as a null value, is unset again rather than left empty.
        OptionsPanelWindow::TearDown();
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    QTemporaryDir home;
    std::vector<std::pair<const char*, QByteArray>> saved;
    QStringList errors;
};

TEST_F(AssociationButton, MakesTheEditorTheDefaultForTextFiles)
{
    ShowOptions();
    // The button must write kivoedit.desktop under data/applications, naming this running binary.
    // It must also write a text/plain default into config/mimeapps.list, with no error and a
    // success status.
    Click(op().BtnAssociate);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
    EXPECT_EQ(Status(), " !KivoEditorPro - associated .txt files with KivoEdit");
    QFile entry(home.filePath(QStringLiteral("data/applications/kivoedit.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()));
    QFile list(home.filePath(QStringLiteral("config/mimeapps.list")));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains("text/plain=kivoedit.desktop"));
}

TEST_F(AssociationButton, AFailureIsShownWithItsReason)
{
    // The configuration folder's place is taken by a file.
    QFile blocker(home.filePath(QStringLiteral("config")));
    // A plain file where the config folder belongs makes the association fail. Exactly one error
    // must name that path and the "Not a directory" reason, and the status must stay as it was.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ShowOptions();
    const QString before = Status();
    Click(op().BtnAssociate);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(home.filePath(QStringLiteral("config"))))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Not a directory")));
    EXPECT_EQ(Status(), before) << "no success is reported";
}
