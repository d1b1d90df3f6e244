#include "app/TForm1.h"

#include "app/AppMessageHook.h"
#include "app/KeyboardActions.h"
#include "window/PanelLayout.h"
#include "window/PopupMenuPanel.h"
#include "settings/SettingsMapping.h"
#include "window/SidePanel.h"
#include "window/StatusLine.h"
#include "app/WindowSettings.h"
#include "app/options/OptionsPanel.h"
#include "settings/ConfigFolder.h"
#include "settings/Settings.h"
#include "app/startup/NamedFiles.h"
#include "browser/PreviewPanel.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentCommands.h"
#include "documents/DocumentTabBar.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "documents/RecoveryRestore.h"
#include "documents/RecoveryWriter.h"
#include "editing/CompletionCommands.h"
#include "editing/EditorKeys.h"
#include "editing/GoToLine.h"
#include "editing/MemoContextMenu.h"
#include "editing/TKivoAutoComplete.h"
#include "files/FilesPanel.h"
#include "files/TKivoFileListBox.h"
#include "schemes/ColourSchemes.h"
#include "search/FolderSearchCommand.h"
#include "search/SearchPanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

namespace {
constexpr QSize kDesignedSize(1288, 950);
} // namespace

TForm1::TForm1(const QStringList& arguments, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(kAppTitle);
    // The designed size, or less on a screen too small for it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(FitWindowSize(
        kDesignedSize, screen ? screen->availableGeometry().size() : QSize(), kDesignedSize));
    setMinimumSize(560, 500);
    t = BuildWindowTree(this);

    DocumentWidgets dw;
    dw.window = this;
    dw.TC = t.TC;
    dw.memoArea = t.memoArea;
    dw.memoStatus = t.memoStatus;
    dw.BtnSave = t.BtnSave;
    dw.btnMenuEncoding = t.btnMenuEncoding;
    dw.BtnURL = t.BtnURL;
    dw.BtnWordWrap = t.BtnWordWrap;
    m_docs = std::make_unique<Documents>(dw);
    m_completion = std::make_unique<TKivoAutoComplete>();
    m_keys = std::make_unique<EditorKeys>(*m_docs, *m_completion, NoEndTagList, this);
    m_docs->SetEditorEvents(m_keys.get());
    m_commands = std::make_unique<DocumentCommands>(*m_docs, this);
    m_recovery = std::make_unique<RecoveryWriter>(
        *m_docs, this, std::make_unique<RecoveryStore>(RecoveryStore::RootIn(ConfigFolder())));
    m_panels = std::make_unique<PanelLayout>(t, *m_docs, this);
    m_completionCommands = std::make_unique<CompletionCommands>(
        *m_docs, *m_completion, ConfigFolder() + QLatin1Char('/') + kAutoCompleteFileName, this);
    m_completionCommands->AddFile = [this](const QString& path) { m_commands->AddFile(path); };
    m_completionCommands->HideAll = [this] { m_panels->HideAll(); };
    m_keys->popMemo().KivoMenuButton15Click
        = [this] { m_completionCommands->KivoMenuButton15Click(); };
    m_commands->FileSaved
        = [this](const QString& path) { m_completionCommands->DocumentSaved(path); };
    // Completion follows the current document.
    connect(m_docs.get(), &Documents::currentChanged, this,
        [this] { m_completion->AttachEditor(m_docs->CurrentEditor()); });
    m_commands->IEHide = [this] { m_panels->IEHide(); };
    m_search = std::make_unique<SearchPanel>(t, *m_docs, *m_panels, this);
    // Ctrl+Left/Right with text selected in a document steps the search.
    m_keys->SetFindText = [this](const QString& text) { m_search->SetSearchText(text); };
    m_keys->KivoEditSearchLeft = [this] { m_search->KivoEditSearchLeft(); };
    m_keys->KivoEditSearchRight = [this] { m_search->KivoEditSearchRight(); };
    // The search boxes and the file list keep the keyboard they took.
    m_docs->FocusKeepers = {t.pnlFR, t.pnlFL};
    m_preview = std::make_unique<PreviewPanel>(t, *m_docs, *m_commands, *m_panels, this);
    m_preview->Connect();
    m_settings = std::make_unique<WindowSettings>();
    m_options = std::make_unique<OptionsPanel>(*this, t.pnlOpSub);
    BuildFilesPanel();
    m_schemes = std::make_unique<ColourSchemes>(m_settings->Values(), t.PnlMemo, *m_docs, t.BtnURL);
    m_commands->ApplyColouring
        = [this](MemoEditor* memo, Colouring c) { m_schemes->ApplyColouring(memo, c); };
    m_commands->ApplyLinkColouring
        = [this](MemoEditor* memo) { m_schemes->ApplyLinkColouring(memo); };
    m_docs->ApplyLinkColouring = m_commands->ApplyLinkColouring;
    m_docs->KeepsLinkButtonOff = [this](const MemoEditor* memo) {
        return ColourSchemes::SchemeOf(memo) == m_schemes->hlPHP;
    };
    connect(t.BtnURL, &TKivoMenuButton::clicked, this, [this] { m_schemes->BtnURLClick(); });

    FormCreate(arguments);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

// Start-up, in order. Steps of subsystems that are not part of the window
// yet are marked where they belong.
void TForm1::FormCreate(const QStringList& arguments)
{
    // 1. Application-wide handlers: the key watch and activation.
    qApp->installEventFilter(this);
    connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                AppActivate();
            else
                AppDeactivate();
        });
    // 2. Hints on a white background.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, Qt::white);
    QToolTip::setPalette(tips);
    // 3. Files dropped on the window.
    setAcceptDrops(true);
    // 4. Keyboard actions.
    m_goToLine = new GoToLineBox(t.PnlMemo, [this] { return m_docs->CurrentEditor(); });
    CreateActions();
    BindCommandStrip();
    // 5. The tag names that never get a closing tag.
    NoEndTagList = {QStringLiteral("img"), QStringLiteral("input"), QStringLiteral("p"),
        QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("option")};
    // 6. The first, untitled document.
    m_docs->AddTab(kUntitledCaption);
    m_docs->MemoCreate(0);
    // 7. Settings file.
    INILoad();
    // 8. The Options panel's font lists select the editor font; its colour
    // buttons show the colours in effect.
    m_options->FillFontLists();
    m_options->ShowColours(settings());
    // 9. The rename box's colour is the Files panel's own.
    // 10. Word wrap after its button, which follows the setting.
    t.BtnWordWrap->setDown(settings().FWordWrap);
    m_docs->CurrentEditor()->SetWordWrap(t.BtnWordWrap->isDown());
    // 11. Colouring.
    m_schemes->SetHTMLHighlighter();
    m_schemes->SetURLHighlighter();
    // 12. Auto-completion: the entries, the first editor, 20 candidates.
    m_completion->LoadEntries(m_completionCommands->DataFile());
    m_completion->AttachEditor(m_docs->CurrentEditor());
    m_completion->MaxCandidates = 20;
    // 13. The files named on the command line: the first into the blank
    // first tab, the others after it. The window is not shown yet, so those
    // that fail are told on standard error too.
    ReportOnStandardError(OpenNamedFiles(*this, arguments));
    // 14. Layout colours, 16. applied.
    m_colours = LayoutColours::FromButtonFace(palette().color(QPalette::Button));
    UpdateLabelColors();
    // 15. The Browser panel at half the client panel's height.
    m_panels->PresetBrowserHeight();
    // 17. The editor panel fills the client panel.
    m_panels->FillWithEditor();
    // 18. PHP colouring.
    m_schemes->DefineHlPHP();
}

void TForm1::BuildFilesPanel()
{
    m_files = std::make_unique<FilesPanel>(t, *m_docs, *m_commands, *m_panels, this);
    // The column-width box sits on the Options panel.
    m_files->EdtColwidth = m_options->widgets().EdtColwidth;
    m_files->CtrlHeld = [this] { return CtrlHeld; };
    m_panels->FLSteps.AfterDock = [this] { m_files->FLShowSteps(); };
    m_commands->RefreshFileList = [this] { m_files->FL->Reload(); };
    m_keys->EdtNameExit = [this] { m_files->EdtNameExit(); };
    m_hook = std::make_unique<AppMessageHook>(this, *m_files, CtrlHeld, ShiftHeld);

    // The Search/Replace panel's folder search looks in the Files panel's folder.
    m_folderSearch = std::make_unique<FolderSearchCommand>(*m_docs, *m_commands, this);
    m_folderSearch->Folder = [this] { return m_files->FL->Folder(); };
    m_folderSearch->SearchText = [this] { return m_search->ui().MemoFind->Text(); };
    m_folderSearch->Options = [this] { return m_search->Options(); };
    connect(m_search->ui().BtnFolderSearch, &TKivoMenuButton::clicked, m_folderSearch.get(),
        &FolderSearchCommand::Toggle);
}

void TForm1::CreateActions()
{
    const QHash<QString, std::function<void()>> handlers = {
        {QStringLiteral("ActTab"), [this] { m_docs->TabNext(); }},
        {QStringLiteral("ActMenu"), [this] { ActMenuExecute(); }},
        {QStringLiteral("ActOpen"), [this] { m_panels->FLShow(); }},
        {QStringLiteral("ActFind"), [this] { m_panels->FRShow(); }},
        {QStringLiteral("ActNew"), [this] { m_commands->MNewClick(); }},
        {QStringLiteral("ActSave"), [this] { m_commands->MSaveClick(); }},
        {QStringLiteral("ActSaveAs"), [this] { m_commands->MSaveAsClick(); }},
        {QStringLiteral("ActSaveAll"), [this] { m_commands->MSaveAllClick(); }},
        {QStringLiteral("ActClose"), [this] { m_commands->MCloseClick(); }},
        {QStringLiteral("ActCloseAll"), [this] { m_commands->MCloseAllClick(); }},
        {QStringLiteral("ActBrowser"), [this] { m_preview->MBrowserClick(); }},
        {QStringLiteral("ActWordWrap"), [this] { BtnWordWrapClick(); }},
        {QStringLiteral("ActToolbar"), [this] { MToolBarClick(); }},
        {QStringLiteral("ActOp"), [] {}},
        {QStringLiteral("ActExit"), [] {}},
        {QStringLiteral("ActGoToLine"), [this] { m_goToLine->Ask(); }},
    };
    for (const KeyboardAction& declared : KeyboardActions()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(declared.name));
        action->setShortcut(declared.shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        if (const auto handler = handlers.value(action->objectName()))
            connect(action, &QAction::triggered, this, handler);
        addAction(action);
        m_actions.insert(action->objectName(), action);
    }
}

void TForm1::BindCommandStrip()
{
    connect(t.BtnNew, &TKivoMenuButton::clicked, this, [this] { m_commands->MNewClick(); });
    connect(t.BtnWordWrap, &TKivoMenuButton::clicked, this, [this] { BtnWordWrapClick(); });
    // PnlMenuSaveMouseUp: released over the save panel outside its entries.
    connect(
        t.PnlMenuSave, &PopupMenuPanel::backgroundReleased, t.PnlMenuSave, &PopupMenuPanel::Close);
    t.PnlMenuSave->SetAction(t.BtnSave, [this] { m_commands->MSaveClick(); });
    t.PnlMenuSave->SetAction(t.BtnSaveAs, [this] { m_commands->MSaveAsClick(); });
    t.PnlMenuSave->SetAction(t.BtnSaveAll, [this] { m_commands->MSaveAllClick(); });
    t.PnlMenuClose->SetAction(t.BtnClose, [this] { m_commands->MCloseClick(); });
    t.PnlMenuClose->SetAction(t.BtnCloseAll, [this] { m_commands->MCloseAllClick(); });
    // An encoding chosen with Shift held reads the file again in it, for a
    // file whose encoding was guessed wrong; without Shift it is the
    // encoding the document is saved in.
    const auto encodingEntry = [this](const char* name, void (Documents::*choose)()) {
        return [this, name, choose] {
            if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
                m_commands->ReopenInEncoding(QString::fromLatin1(name));
            else
                (m_docs.get()->*choose)();
        };
    };
    t.pnlMenuEncoding->SetAction(t.BtnSJIS, encodingEntry("SJIS", &Documents::BtnSJISClick));
    t.pnlMenuEncoding->SetAction(t.BtnJIS, encodingEntry("JIS", &Documents::BtnJISClick));
    t.pnlMenuEncoding->SetAction(t.BtnEUC, encodingEntry("EUC", &Documents::BtnEUCClick));
    t.pnlMenuEncoding->SetAction(t.BtnUTF8, encodingEntry("UTF8", &Documents::BtnUTF8Click));
    for (PopupMenuPanel* popup : {t.PnlMenuSave, t.PnlMenuClose, t.pnlMenuEncoding}) {
        connect(popup, &PopupMenuPanel::entryChosen, this, [this] {
            for (PopupMenuPanel* p : {t.PnlMenuSave, t.PnlMenuClose, t.pnlMenuEncoding})
                p->Close();
        });
        connect(popup, &PopupMenuPanel::hintChanged, this,
            [this](const QString& hint) { SayStatus(this, hint); });
    }
}

void TForm1::UpdateLabelColors()
{
    m_panels->UpdateLabelColors(m_colours);
}

// ---------------------------------------------------------------- life

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    m_panels->HideAll();
    if (MemoEditor* first = m_docs->Editor(0))
        first->show();
    // Typing goes to the document from the start, before any click.
    m_docs->FocusCurrentEditor();
    SayStatus(this, QStringLiteral("Welcome To KivoEdit"));
    if (t.BtnURL->isDown())
        m_schemes->SetScheme(m_docs->Editor(0), m_schemes->UrlHighlighter);
    // Documents an earlier run left unsaved are offered once the window
    // has been drawn.
    QTimer::singleShot(0, this, [this] { OfferRecovery(this, *m_commands, *m_docs, *m_recovery); });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TForm1::FormClose()
{
    if (isMaximized() || isMinimized())
        showNormal();
    for (PopupMenuPanel* p : {t.PnlMenuSave, t.PnlMenuClose, t.pnlMenuEncoding})
        p->Close();
    m_files->EdtNameExit();
    m_panels->HideAll();
    for (int i = 0; i < m_docs->Count(); ++i) {
        if (!m_docs->IsModified(i))
            continue;
        const auto answer = m_commands->prompts.Confirm(
            QStringLiteral("Save changes to ") + m_docs->DocumentFiles.at(i) + QStringLiteral(" ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) {
            m_docs->TabChange(i);
            m_commands->MSaveClick();
            // A save that failed or was abandoned keeps the window open:
            // changes are only dropped when the user says No.
            if (m_docs->IsModified(i)) {
                SayStatus(this,
                    QStringLiteral("! not closed: \"%1\" was not saved")
                        .arg(ExtractName(m_docs->DocumentFiles.at(i))));
                return false;
            }
        } else if (answer != QMessageBox::No) {
            return false;
        }
    }
    hide();
    INISave();
    m_recovery->Finish();
    return true;
}

void TForm1::AppActivate()
{
    m_docs->FMouseFocus = m_options->widgets().CbMouseFocus->isChecked();
    CtrlHeld = false;
    ShiftHeld = false;
    // A paste under way moves files that documents follow only when it ends.
    if (m_files->Pasting())
        return;
    // Changes made on disk while the program was inactive appear.
    if (isVisible() && PanelLayout::Showing(t.pnlFL))
        m_files->FL->Reload();
    // Files other programs changed or deleted meanwhile.
    m_commands->CheckFilesOnDisk();
}

void TForm1::AppDeactivate()
{
    // An inactive program never takes the focus when the pointer passes,
    // and leaves no completion list over other programs.
    m_docs->FMouseFocus = false;
    m_completion->HidePopup();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    // The Search/Replace halves and the Files list's columns follow the
    // window's size.
    if (PanelLayout::Showing(t.pnlFR))
        m_panels->FRResize();
    if (m_files)
        m_files->SetColumnsFor(m_files->FL->width());
}

// ---------------------------------------------------------------- drops

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(paths);
}

// Files open one after another, each through AddFile; the last is current.
void TForm1::DropFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        m_commands->AddFile(path);
    SayStatus(this, QStringLiteral("Drop Successful"));
}

// ---------------------------------------------------------------- settings

const Settings& TForm1::settings() const
{
    return m_settings->Values();
}

void TForm1::INILoad()
{
    m_settings->INILoad(*this);
}

void TForm1::INISave()
{
    m_settings->INISave(*this);
}

// ---------------------------------------------------------------- commands

void TForm1::BtnWordWrapClick()
{
    setUpdatesEnabled(false);
    m_docs->CurrentEditor()->SetWordWrap(t.BtnWordWrap->isDown());
    setUpdatesEnabled(true);
}

void TForm1::MHintsClick()
{
    m_hintsShown = m_options->widgets().BtnHints->isDown();
}

void TForm1::MToolBarClick()
{
    setUpdatesEnabled(false);
    setUpdatesEnabled(true);
}

void TForm1::ActMenuExecute()
{ }

// The Alt key pressed and released with nothing in between runs ActMenu.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hook && m_hook->AppMessage(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(event);
        QWidget* target = qobject_cast<QWidget*>(watched);
        const bool mine = target && target->window() == this;
        if (mine && !ke->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress)
                m_altAlone = ke->key() == Qt::Key_Alt;
            else if (ke->key() == Qt::Key_Alt && m_altAlone) {
                m_altAlone = false;
                if (QAction* menu = Action(QStringLiteral("ActMenu")))
                    menu->trigger();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        m_altAlone = false;
    } else if (event->type() == QEvent::MouseButtonRelease && m_completion->PopupVisible()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Any left-button release closes the completion list, except one on
        // the list itself, whose click takes the candidate. Each release
        // reaches a widget; the window it passes first is not looked at.
        QWidget* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() != m_completion->Popup())
            m_completion->HidePopup();
    } else if (event->type() == QEvent::ToolTip && !m_hintsShown) {
        for (QObject* o = watched; o; o = o->parent()) {
            if (o == this)
                return true; // hints are off for this window's controls
        }
    }
    return QWidget::eventFilter(watched, event);
}
