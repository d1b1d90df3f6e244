#include "app/options/OptionsPanel.h"

#include "settings/SettingsMapping.h"
#include "window/StatusLine.h"
#include "app/TForm1.h"
#include "app/options/OptionValues.h"
#include "app/options/OptionsBackground.h"
#include "app/options/TxtAssociation.h"
#include "settings/Settings.h"
#include "app/startup/CommandLine.h"
#include "colour/KivoColorButton.h"
#include "controls/KivoMenuButton.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "editing/CompletionCommands.h"
#include "editing/EditorKeys.h"
#include "editing/TKivoAutoComplete.h"
#include "files/FilesPanel.h"
#include "schemes/ColourSchemes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QUrl>
#include <QValidator>
#include <span>

// The addresses come from the build, where they are set once.
#if !defined(KIVO_HOME_PAGE) || !defined(KIVO_FORUM_PAGE)
#error "KIVO_HOME_PAGE and KIVO_FORUM_PAGE are set by the build"
#endif

namespace {

constexpr int kListRowHeight = 12;

// Refuses a paste, a drop or an input-method text holding a character the
// number boxes would not take when typed.
class NumberBoxValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return PassesNumericKeyFilter(input) ? Acceptable : Invalid;
    }
};

void AddRows(QListWidget* list, const QStringList& texts)
{
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, list);
        item->setSizeHint(QSize(0, kListRowHeight));
    }
}

// Selects the row whose text is `text`; none when it is not listed.
void SelectRow(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentItem(found.first());
    list->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
}

QString SelectedText(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// One colour button of the panel: the setting it shows and the colouring
// handler its change runs (none for the hidden link colour).
struct ColourButtonBinding
{
    TKivoColorButton* OptionsPanelWidgets::*button;
    ColorValue Settings::*value;
    void (ColourSchemes::*handler)(ColorValue);
};

std::span<const ColourButtonBinding> ColourButtons()
{
    using W = OptionsPanelWidgets;
    using S = Settings;
    using C = ColourSchemes;
    static const ColourButtonBinding bindings[] = {
        {&W::ClBtnFG, &S::FgColor, &C::ClBtnFGChange},
        {&W::ClBtnBG, &S::BgColor, &C::ClBtnBGChange},
        {&W::ClBtnBracket, &S::clBracket, &C::ClBtnBracketChange},
        {&W::ClBtnAttribute, &S::clTagContent, &C::ClBtnAttributeChange},
        {&W::ClBtnValue, &S::clAttributeValue, &C::ClBtnValueChange},
        {&W::ClBtnComment, &S::clComment, &C::ClBtnCommentChange},
        {&W::ClBtnEscChar, &S::clEscChar, &C::ClBtnEscCharChange},
        {&W::clBtnCodeQuote, &S::clCodeQuote, &C::clBtnCodeQuoteChange},
        {&W::clBtnCodeSymbol, &S::clCodeSymbol, &C::clBtnCodeSymbolChange},
        {&W::clBtnCodeReserved, &S::clCodeReserved, &C::clBtnCodeReservedChange},
        {&W::clBtnCodeOperators, &S::clCodeOperators, &C::clBtnCodeOperatorsChange},
        {&W::clBtnCodeComment, &S::clCodeComment, &C::clBtnCodeCommentChange},
        {&W::clBtnLink, &S::clLink, nullptr},
    };
    return bindings;
}

} // namespace

OptionsPanel::OptionsPanel(TForm1& form, QWidget* body)
    : QObject(&form)
    , form(form)
    , w(BuildOptionsPanel(body))
{
    w.Label3->setText(QStringLiteral("Version: ") + CommandLine::Version());
    w.Label3->adjustSize();
    // The background is drawn when the panel first shows, not at start-up.
    w.ImgLogo->installEventFilter(this);
    for (QListWidget* list : {w.LstFontRE, w.LstFontSize}) {
        QFont small = list->font();
        small.setPixelSize(11);
        list->setFont(small);
    }
    for (QLineEdit* box : {w.EdtIndent, w.EdtColwidth}) {
        box->setValidator(new NumberBoxValidator(box));
        box->installEventFilter(this);
    }
    ConnectHandlers();
    ConnectColourButtons();
}

void OptionsPanel::ConnectHandlers()
{
    connect(w.LstFontRE, &QListWidget::itemSelectionChanged, this, [this] { LstFontREClick(); });
    connect(
        w.LstFontSize, &QListWidget::itemSelectionChanged, this, [this] { LstFontSizeClick(); });
    // A box's handler runs on every change of it, also when the settings
    // file ticks it.
    connect(w.CbBoldRE, &QCheckBox::toggled, this, [this] { CbBoldREClick(); });
    connect(w.CbItalicRE, &QCheckBox::toggled, this, [this] { CbBoldREClick(); });
    connect(w.CbIndent, &QCheckBox::toggled, this, [this] { CbIndentClick(); });
    connect(w.CbAC, &QCheckBox::toggled, this, [this] { CbACClick(); });
    connect(w.CbMouseFocus, &QCheckBox::toggled, this, [this] { CbMouseFocusClick(); });
    connect(
        w.KivoMenuButton14, &TKivoMenuButton::clicked, this, [this] { KivoMenuButton14Click(); });
    connect(
        w.KivoMenuButton17, &TKivoMenuButton::clicked, this, [this] { KivoMenuButton17Click(); });
    connect(w.KivoMenuButton4, &TKivoMenuButton::clicked, this,
        [this] { form.completionCommands().KivoMenuButton16Click(); });
    connect(w.BtnAssociate, &TKivoMenuButton::clicked, this, [this] { BtnAssociateClick(); });
}

void OptionsPanel::ConnectColourButtons()
{
    for (const ColourButtonBinding& b : ColourButtons()) {
        if (!b.handler)
            continue;
        connect(w.*b.button, &TKivoColorButton::OnChange, this,
            [this, handler = b.handler](TKivoColorButton* sender) {
                (form.schemes().*handler)(ColorValue(sender->Color()));
            });
    }
}

// ---------------------------------------------------------------- start-up

void OptionsPanel::FillFontLists()
{
    const QSignalBlocker blockNames(w.LstFontRE);
    const QSignalBlocker blockSizes(w.LstFontSize);
    w.LstFontRE->clear();
    AddRows(w.LstFontRE, FontFamilyEntries(QFontDatabase::families()));
    // A long name is cut by the narrow list; its row shows it whole as a hint.
    for (int row = 0; row < w.LstFontRE->count(); ++row) {
        QListWidgetItem* item = w.LstFontRE->item(row);
        item->setToolTip(item->text());
    }
    const QWidget* panel = form.ui().PnlMemo;
    const QFont font = panel->font();
    // A stored name that is not installed ("MS UI Gothic" on Linux) stands
    // for the family the font system puts in its place.
    QString family = font.family();
    if (w.LstFontRE->findItems(family, Qt::MatchExactly).isEmpty())
        family = FamilyWithoutFoundry(QFontInfo(font).family());
    SelectRow(w.LstFontRE, family);
    SelectRow(w.LstFontSize, QString::number(FontSizeInPoints(font, panel->logicalDpiY())));
}

// The buttons show the colours in effect, quietly: the schemes are built
// from the same values, so nothing needs recolouring.
void OptionsPanel::ShowColours(const Settings& values)
{
    for (const ColourButtonBinding& b : ColourButtons()) {
        const QSignalBlocker quiet(w.*b.button);
        (w.*b.button)->SetColor(TColor(values.*b.value));
    }
}

// ---------------------------------------------------------------- editor font

void OptionsPanel::LstFontREClick()
{
    const QString name = SelectedText(w.LstFontRE);
    if (name.isEmpty())
        return;
    QWidget* panel = form.ui().PnlMemo;
    QFont font = panel->font();
    font.setFamily(name);
    panel->setFont(font);
}

void OptionsPanel::LstFontSizeClick()
{
    bool ok = false;
    const int size = SelectedText(w.LstFontSize).toInt(&ok);
    if (!ok)
        return;
    QWidget* panel = form.ui().PnlMemo;
    QFont font = panel->font();
    SetFontSize(font, size);
    panel->setFont(font);
}

// Bold and italic as the two boxes say; underline and strike-out go.
void OptionsPanel::CbBoldREClick()
{
    QWidget* panel = form.ui().PnlMemo;
    QFont font = panel->font();
    SetFontStyle(font, {.bold = w.CbBoldRE->isChecked(), .italic = w.CbItalicRE->isChecked()});
    panel->setFont(font);
}

// ---------------------------------------------------------------- number boxes

void OptionsPanel::EdtIndentExit()
{
    const TabWidthCheck check = CheckTabWidth(w.EdtIndent->text());
    if (!check.boxText.isEmpty())
        w.EdtIndent->setText(check.boxText);
    form.keys().switches.IndentText = QString(check.spaces, QLatin1Char(' '));
    SayStatus(&form, TabWidthStatus(check.spaces));
}

void OptionsPanel::EdtIndentKeyDown()
{
    EdtIndentExit();
}

void OptionsPanel::EdtColwidthKeyDown()
{
    form.files().EdtColwidthExit();
}

bool OptionsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w.ImgLogo && event->type() == QEvent::Show && w.ImgLogo->pixmap().isNull())
        w.ImgLogo->setPixmap(OptionsBackground(w.ImgLogo->size()));
    if (watched == w.EdtIndent || watched == w.EdtColwidth)
        return FilterNumberBoxKey(static_cast<QLineEdit*>(watched), event);
    return QObject::eventFilter(watched, event);
}

// Enter applies a box's value without leaving it, leaving it applies it
// too, and a typed character the box does not take is dropped. Control
// keys (Ctrl+C, Ctrl+V and the like) are the box's own.
bool OptionsPanel::FilterNumberBoxKey(QLineEdit* box, QEvent* event)
{
    const bool indent = box == w.EdtIndent;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (indent)
                EdtIndentKeyDown();
            else
                EdtColwidthKeyDown();
            return true;
        }
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).unicode() >= 0x20
            && text.at(0).unicode() != 0x7F
            && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
        return typed && !PassesNumericKeyFilter(text);
    }
    if (event->type() == QEvent::FocusOut) {
        // Another program taking the keyboard, or a popup, is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (indent)
            EdtIndentExit();
        else
            form.files().EdtColwidthExit();
    }
    return false;
}

// ---------------------------------------------------------------- switches

void OptionsPanel::CbIndentClick()
{
    form.keys().switches.TabAsSpaces = w.CbIndent->isChecked();
}

void OptionsPanel::CbACClick()
{
    form.keys().switches.AutoComplete = w.CbAC->isChecked();
    if (!w.CbAC->isChecked())
        form.completion().HidePopup();
}

void OptionsPanel::CbMouseFocusClick()
{
    form.docs().FMouseFocus = w.CbMouseFocus->isChecked();
}

// ---------------------------------------------------------------- web, association

QString OptionsPanel::HomePage()
{
    return QStringLiteral(KIVO_HOME_PAGE);
}

QString OptionsPanel::ForumPage()
{
    return QStringLiteral(KIVO_FORUM_PAGE);
}

// The desktop's default browser opens the page; what it makes of it is
// not reported.
void OptionsPanel::KivoMenuButton14Click()
{
    QDesktopServices::openUrl(QUrl(HomePage()));
}

void OptionsPanel::KivoMenuButton17Click()
{
    QDesktopServices::openUrl(QUrl(ForumPage()));
}

void OptionsPanel::BtnAssociateClick()
{
    AssociateTxtFiles();
}

// The running executable becomes the default program for text files of
// this user. A failure is shown in a box, as it needs the user's attention;
// what was written before it stays.
void OptionsPanel::AssociateTxtFiles()
{
    QByteArray icon;
    QFile iconFile(QStringLiteral(":/icons/kivoedit-256.png"));
    if (iconFile.open(QIODevice::ReadOnly))
        icon = iconFile.readAll();
    // The desktop database refresh may take a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const AssociationResult result
        = ::AssociateTxtFiles(QCoreApplication::applicationFilePath(), icon);
    QApplication::restoreOverrideCursor();
    if (!result.ok) {
        if (ShowError)
            ShowError(result.error);
        else
            QMessageBox::critical(&form, kAppTitle, result.error);
        return;
    }
    SayStatus(&form, QStringLiteral("associated .txt files with KivoEdit"));
}
