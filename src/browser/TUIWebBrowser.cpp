#include "browser/TUIWebBrowser.h"

#include "browser/BrowserKeyFilter.h"
#include "browser/BrowserPage.h"
#include "browser/HookApplicationMessage.h"
#include "browser/PreviewRequestGuard.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

TUIWebBrowser::TUIWebBrowser(QWidget* parent)
    : QFrame(parent)
    , m_view(new QWebEngineView(this))
    , m_page(nullptr)
    , m_guard(new PreviewRequestGuard(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_blankWait.setSingleShot(true);
    m_blankWait.setInterval(kBlankWaitMs);
    connect(&m_blankWait, &QTimer::timeout, this, &TUIWebBrowser::StartNext);
    m_pingTimer.setInterval(kPingMs);
    connect(&m_pingTimer, &QTimer::timeout, this, &TUIWebBrowser::Ping);

    SetPage(new BrowserPage(m_view));
    THookApplicationMessage::Instance()->Register(&BrowserKeyFilter, this);
}

void TUIWebBrowser::SetPage(BrowserPage* page)
{
    m_page = page;
    m_page->setUrlRequestInterceptor(m_guard);
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::loadingChanged, this, &TUIWebBrowser::LoadingChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, &TUIWebBrowser::UrlChanged);
    connect(m_page, &QWebEnginePage::titleChanged, this, &TUIWebBrowser::OnTitleChange);
    connect(m_page, &QWebEnginePage::linkHovered, this, &TUIWebBrowser::OnStatusTextChange);
    connect(
        m_page, &BrowserPage::navigationRequested, this, [this](const QUrl& url, bool isMainFrame) {
            if (isMainFrame)
                emit OnBeforeNavigate2(url);
        });
    connect(m_page, &BrowserPage::externalLinkRequested, this, &TUIWebBrowser::OnExternalLink);
    connect(m_page, &BrowserPage::folderRefused, this, &TUIWebBrowser::OnFolderRefused);
    connect(m_page, &BrowserPage::newWindowRefused, this, &TUIWebBrowser::OnNewWindowRefused);
    ApplyOptions();
}

// A fresh page in the old one's place. Deleting the old page ends its
// renderer process, also one that is busy for good; its history goes too.
void TUIWebBrowser::ReplacePage()
{
    BrowserPage* old = m_page;
    SetPage(new BrowserPage(m_view));
    old->disconnect(this);
    // Later, as the old page may be in the middle of telling something.
    old->deleteLater();
    m_pingSent = 0;
    m_stuck = false;
    m_released = false;
    m_reporting = false;
    m_blankLoading = false;
    m_blankWait.stop();
    UpdateCommandStates();
}

TUIWebBrowser::~TUIWebBrowser()
{
    *m_alive = false;
    if (THookApplicationMessage* hook = THookApplicationMessage::Existing())
        hook->Unregister(&BrowserKeyFilter, this);
}

void TUIWebBrowser::SetHost(const HostOptions& options)
{
    m_host = options;
    ApplyOptions();
}

void TUIWebBrowser::SetDownLoadControl(DownloadOptions options)
{
    m_download = options;
    ApplyOptions();
}

void TUIWebBrowser::ApplyOptions()
{
    setFrameStyle(m_host.IeNO3DBORDER ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
    m_view->setContextMenuPolicy(m_host.IeNoContext ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::ShowScrollBars, !m_host.IeSCROLL_hidden);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, m_download.Has(DownloadOption::CS_Images));
    s->setAttribute(
        QWebEngineSettings::JavascriptEnabled, !m_download.Has(DownloadOption::CS_NoScripts));
    const bool media
        = m_download.Has(DownloadOption::CS_Videos) || m_download.Has(DownloadOption::CS_BGSounds);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !media);
    // Local pages load local files: without this the engine gives a local
    // page none at all, not even its own style sheets. Which files a page
    // may have is the request guard's to decide (PreviewAccess.h).
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

void TUIWebBrowser::Navigate2(const QString& address)
{
    const QUrl url = QFileInfo(address).isAbsolute() ? QUrl::fromLocalFile(address) : QUrl(address);
    Navigate2(url);
}

void TUIWebBrowser::Navigate2(const QUrl& url)
{
    m_latestAddress = url;
    Start([this, url] { m_view->load(url); });
}

bool TUIWebBrowser::DropStuckPage()
{
    if (!m_stuck)
        return false;
    ReplacePage();
    return true;
}

void TUIWebBrowser::ReleasePage()
{
    if (m_released)
        return;
    if (DropStuckPage())
        return;
    m_pingTimer.stop();
    m_pingSent = 0;
    // A hidden page can be discarded: the engine frees it and its renderer
    // and loads it again when it is next needed.
    if (!m_page->isVisible()) {
        m_page->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
        m_released = m_page->lifecycleState() == QWebEnginePage::LifecycleState::Discarded;
    }
}

void TUIWebBrowser::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    m_pingTimer.start();
}

void TUIWebBrowser::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    m_pingTimer.stop();
    // A page busy for good would go on burning a core while hidden.
    if (m_pingSent && m_pingAge.elapsed() >= kStuckMs)
        m_stuck = true;
    DropStuckPage();
}

// Asks the page a question in the program's own script world, which the
// page's scripts cannot see or disturb.
void TUIWebBrowser::Ping()
{
    if (m_pingSent) {
        if (!m_stuck && m_pingAge.elapsed() >= kStuckMs) {
            m_stuck = true;
            const QUrl shown = m_page->url();
            emit OnPageStuck(shown);
            // An address asked for since, which the busy page never took
            // up, goes on a fresh page at once.
            if (m_latestAddress.isValid() && m_latestAddress != shown)
                Navigate2(m_latestAddress);
        }
        return;
    }
    static quint64 count = 0;
    const quint64 ping = ++count;
    m_pingSent = ping;
    m_pingAge.start();
    // The answer can come while this browser is being destroyed (its page,
    // a child, answers pending scripts as it goes): only a live browser
    // takes it.
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
        [this, alive = m_alive, ping](const QVariant&) {
            if (*alive)
                Answered(ping);
        });
}

void TUIWebBrowser::Answered(quint64 ping)
{
    if (ping != m_pingSent)
        return;
    m_pingSent = 0;
}

void TUIWebBrowser::GoBack()
{
    Start([this] { m_view->back(); });
}

void TUIWebBrowser::GoForward()
{
    Start([this] { m_view->forward(); });
}

void TUIWebBrowser::Refresh()
{
    Start([this] { m_view->reload(); });
}

// The engine loses a load started while it reports the end of another, and
// one started while the empty page is still loading: such a load waits for
// its turn (the latest request wins).
void TUIWebBrowser::Start(std::function<void()> load)
{
    // A page that stopped answering would never start the load.
    DropStuckPage();
    m_released = false;
    if (!m_reporting && !m_blankLoading) {
        load();
        return;
    }
    m_next = std::move(load);
    if (m_reporting)
        QMetaObject::invokeMethod(this, &TUIWebBrowser::StartNext, Qt::QueuedConnection);
    else if (!m_blankWait.isActive())
        m_blankWait.start();
}

void TUIWebBrowser::StartNext()
{
    if (!m_next)
        return;
    if (m_reporting) {
        QMetaObject::invokeMethod(this, &TUIWebBrowser::StartNext, Qt::QueuedConnection);
        return;
    }
    // The empty page's end is waited for a little only: it may never come.
    m_blankWait.stop();
    m_blankLoading = false;
    std::exchange(m_next, nullptr)();
}

QUrl TUIWebBrowser::LocationURL() const
{
    return m_page->url();
}

namespace {
bool IsBlank(const QUrl& url)
{
    return url == QUrl(QStringLiteral("about:blank"));
}
} // namespace

void TUIWebBrowser::LoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // The page got through a load, so it answers again; a question sent
    // across the change of document may have been lost on the way.
    m_pingSent = 0;
    m_stuck = false;
    UpdateCommandStates();
    if (IsBlank(info.url()) && m_blankLoading) {
        // Told when it was shown; a load waiting for it goes now.
        m_blankLoading = false;
        if (m_next)
            QMetaObject::invokeMethod(this, &TUIWebBrowser::StartNext, Qt::QueuedConnection);
        return;
    }
    Report(info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
}

// The engine does not always report the end of a load of the empty page
// (from a file to "about:blank" a second time, or forward onto it), which
// would leave whoever waits for it waiting. The empty page has nothing to
// load: it is complete once it is shown.
void TUIWebBrowser::UrlChanged(const QUrl& url)
{
    UpdateCommandStates();
    if (!IsBlank(url)) {
        m_blankLoading = false;
        return;
    }
    if (m_blankLoading)
        return;
    m_blankLoading = true;
    Report(url, true);
}

void TUIWebBrowser::Report(const QUrl& url, bool ok)
{
    m_reporting = true;
    emit OnNavigateComplete2(url, ok);
    m_reporting = false;
}

void TUIWebBrowser::UpdateCommandStates()
{
    QWebEngineHistory* history = m_page->history();
    if (history->canGoForward() != m_canGoForward) {
        m_canGoForward = !m_canGoForward;
        emit OnCommandStateChange(kCommandForward, m_canGoForward);
    }
    if (history->canGoBack() != m_canGoBack) {
        m_canGoBack = !m_canGoBack;
        emit OnCommandStateChange(kCommandBack, m_canGoBack);
    }
}
