#include "browser/PreviewPanel.h"

#include "browser/PreviewBrowserLoader.h"
#include "browser/PreviewFiles.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "documents/PathNames.h"
#include "window/FlatButtons.h"
#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "window/StatusLine.h"
#include "window/WindowTree.h"

#include <QDesktopServices>
#include <QEvent>
#include <QVBoxLayout>

PreviewPanel::PreviewPanel(const WindowTree& tree, Documents& documents,
    DocumentCommands& documentCommands, PanelLayout& panelLayout, QWidget* form)
    : t(tree)
    , docs(documents)
    , commands(documentCommands)
    , panels(panelLayout)
    , window(form)
{
    auto* body = new QVBoxLayout(t.PnlIESub);
    const int border = SidePanel::kBorder;
    body->setContentsMargins(border, border, border, border);
    body->setSpacing(1);

    lbl5 = new QWidget(t.PnlIESub);
    lbl5->setObjectName(QStringLiteral("lbl5"));
    lbl5->setAutoFillBackground(true);
    lbl5->setFixedHeight(20);
    body->addWidget(lbl5);
    AddStripButtons(lbl5,
        {
            {&BtnBack, "BtnBack", "戻る", "Back", 0, 79},
            {&BtnForward, "BtnForward", "進む", "Forward", 80, 79},
            {&BtnRefresh, "BtnRefresh", "更新", "Refresh", 160, 79},
        });
    connect(BtnBack, &TKivoMenuButton::clicked, this, &PreviewPanel::BtnBackClick);
    connect(BtnForward, &TKivoMenuButton::clicked, this, &PreviewPanel::BtnForwardClick);
    connect(BtnRefresh, &TKivoMenuButton::clicked, this, &PreviewPanel::BtnRefreshClick);
    // Until the browser reports a history, there is nowhere to go.
    BtnBack->setEnabled(false);
    BtnForward->setEnabled(false);
    BtnRefresh->setEnabled(false);

    m_browserArea = new QWidget(t.PnlIESub);
    m_browserArea->setObjectName(QStringLiteral("BrowserArea"));
    auto* area = new QVBoxLayout(m_browserArea);
    area->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_browserArea, 1);

    // The first time the panel shows, the browser is made.
    t.pnlIE->installEventFilter(this);
    m_release.setSingleShot(true);
    m_release.setInterval(kReleaseAfterMs);
    connect(&m_release, &QTimer::timeout, this, [this] {
        if (m_browser && !t.pnlIE->isVisible())
            m_browser->ReleasePage();
    });
}

void PreviewPanel::Connect()
{
    panels.WatchButtons(lbl5);
    panels.IE = [this](const QString& path) { IE(path); };
    panels.SetRefreshEnabled = [this](bool enabled) { SetRefreshEnabled(enabled); };
    commands.IE = [this](const QString& path) { IE(path); };
    commands.RefreshPreview = [this] {
        if (PanelLayout::Showing(t.pnlIE))
            BtnRefreshClick();
    };
    docs.CurrentFileChanged = [this](const QString& path) { IE(path); };
}

HostOptions PreviewPanel::FormHostOptions()
{
    HostOptions o;
    o.IeEnableAccelerator = true;
    o.IeAutoComplete = true;
    return o;
}

PreviewBrowser* PreviewPanel::EnsureBrowser()
{
    if (m_browser)
        return m_browser;
    QString error;
    m_browser = PreviewBrowserLoader::Make(m_browserArea, this, this, error);
    if (!m_browser) {
        SayStatus(QStringLiteral("! the preview cannot start: ") + error);
        return nullptr;
    }
    QWidget* widget = m_browser->Widget();
    widget->setObjectName(QStringLiteral("Browser"));
    m_browser->SetHost(FormHostOptions());
    m_browser->SetDownLoadControl(DefaultDownLoadControl());
    m_browserArea->layout()->addWidget(widget);
    return m_browser;
}

void PreviewPanel::BrowserFolderRefused(const QString& path)
{
    SayStatus(QStringLiteral("! failed to open \"%1\": is a directory").arg(path));
}

void PreviewPanel::BrowserNewWindowRefused()
{
    SayStatus(QStringLiteral("! new windows are not opened"));
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == t.pnlIE && event->type() == QEvent::Show)
        PanelShown();
    else if (watched == t.pnlIE && event->type() == QEvent::Hide)
        PanelHidden();
    return QObject::eventFilter(watched, event);
}

void PreviewPanel::PanelShown()
{
    m_release.stop();
    EnsureBrowser();
}

// A page nobody looks at need not hold its renderer and memory; after a
// while hidden the browser lets them go.
void PreviewPanel::PanelHidden()
{
    if (m_browser)
        m_release.start();
}

void PreviewPanel::SayStatus(const QString& message) const
{
    ::SayStatus(window, message);
}

// Only while the Browser view is on; a file the browser cannot show gives
// the empty page.
void PreviewPanel::IE(const QString& path)
{
    if (!t.btnIE->isDown())
        return;
    const QUrl address = PreviewAddress(path);
    if (IsIEFile(path))
        LastPreviewed = path;
    // While the file a followed link led to opens as a document (in a new
    // tab, first blank), the preview shows it already, at the link's place
    // in it; loading it again would run its scripts twice and lose that
    // place.
    if (!m_arrivedByLink.isEmpty())
        return;
    m_pending = address;
    if (PreviewBrowser* browser = EnsureBrowser())
        browser->Navigate2(address);
}

// A page reached through a link opens in the editor too. Completions of
// the preview's own navigations end here as well, for the file that is
// already the current document.
void PreviewPanel::BrowserNavigateComplete2(const QUrl& url, bool ok)
{
    if (!m_pending.isEmpty()) {
        if (url != m_pending)
            return; // a navigation the preview has since replaced
        m_pending.clear();
    }
    if (ok && url.isLocalFile()) {
        const QString path = FileUrlToPath(url);
        SayStatus(path);
        // A link to a place inside a file opens the file itself, unless it
        // is the file shown already.
        if (!url.hasFragment() || path != LastPreviewed) {
            LastPreviewed = path;
            m_arrivedByLink = url;
            commands.AddFile(path);
            m_arrivedByLink.clear();
        }
    }
    GiveKeyboardToEditor();
}

void PreviewPanel::GiveKeyboardToEditor()
{
    if (!t.PnlMemo->isVisible())
        return;
    if (MemoEditor* memo = docs.CurrentEditor()) {
        memo->setEnabled(false);
        memo->setEnabled(true);
        memo->setFocus(Qt::OtherFocusReason);
    }
}

void PreviewPanel::BtnBackClick()
{
    m_pending.clear();
    if (m_browser)
        m_browser->GoBack();
    GiveKeyboardToEditor();
}

void PreviewPanel::BtnForwardClick()
{
    m_pending.clear();
    if (m_browser)
        m_browser->GoForward();
    GiveKeyboardToEditor();
}

void PreviewPanel::BtnRefreshClick()
{
    if (PanelLayout::Showing(t.pnlIE) && m_browser) {
        m_pending.clear();
        m_browser->Refresh();
    }
    GiveKeyboardToEditor();
}

void PreviewPanel::SetRefreshEnabled(bool enabled)
{
    BtnRefresh->setEnabled(enabled);
}

void PreviewPanel::BrowserCommandStateChange(int command, bool enabled)
{
    if (command == PreviewBrowser::kCommandForward)
        BtnForward->setEnabled(enabled);
    else if (command == PreviewBrowser::kCommandBack)
        BtnBack->setEnabled(enabled);
}

// The empty page stands for a document the preview cannot show; the status
// names that document rather than the empty page's address.
void PreviewPanel::BrowserTitleChange(const QString& text)
{
    if (m_browser && m_browser->LocationURL() == QUrl(QStringLiteral("about:blank"))) {
        SayStatus(docs.curFile());
        return;
    }
    SayStatus(text);
}

void PreviewPanel::BrowserPageStuck(const QUrl& url)
{
    const QString name = url.isLocalFile() ? ExtractName(url.toLocalFile()) : url.toString();
    SayStatus(QStringLiteral("! the page stopped answering: ") + name);
}

// A followed link to the web opens in the desktop's browser; the preview
// keeps showing the user's page.
void PreviewPanel::BrowserExternalLink(const QUrl& url)
{
    SayStatus(url.toString());
    QDesktopServices::openUrl(url);
}

void PreviewPanel::BrowserStatusTextChange(const QString& text)
{
    SayStatus(text);
}

void PreviewPanel::BrowserBeforeNavigate2()
{ }

// The current file in the program the desktop associates with it. An
// untitled document has no file to hand over.
void PreviewPanel::MBrowserClick()
{
    const QString path = docs.curFile();
    if (path == kUntitledFile) {
        SayStatus(QStringLiteral("! no file"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
