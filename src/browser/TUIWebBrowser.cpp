#include "browser/TUIWebBrowser.h"

#include "browser/BrowserKeyFilter.h"
#include "browser/BrowserPage.h"
#include "browser/HookApplicationMessage.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

TUIWebBrowser::TUIWebBrowser(QWidget* parent)
    : QFrame(parent)
    , m_view(new QWebEngineView(this))
    , m_page(new BrowserPage(m_view))
{
    m_view->setPage(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_page, &QWebEnginePage::loadingChanged, this, &TUIWebBrowser::LoadingChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, &TUIWebBrowser::UrlChanged);
    m_blankWait.setSingleShot(true);
    m_blankWait.setInterval(kBlankWaitMs);
    connect(&m_blankWait, &QTimer::timeout, this, &TUIWebBrowser::StartNext);
    connect(m_page, &QWebEnginePage::titleChanged, this, &TUIWebBrowser::OnTitleChange);
    connect(m_page, &QWebEnginePage::linkHovered, this, &TUIWebBrowser::OnStatusTextChange);
    connect(
        m_page, &BrowserPage::navigationRequested, this, [this](const QUrl& url, bool isMainFrame) {
            if (isMainFrame)
                emit OnBeforeNavigate2(url);
        });

    ApplyOptions();
    THookApplicationMessage::Instance()->Register(&BrowserKeyFilter, this);
}

TUIWebBrowser::~TUIWebBrowser()
{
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
}

void TUIWebBrowser::Navigate2(const QString& address)
{
    const QUrl url = QFileInfo(address).isAbsolute() ? QUrl::fromLocalFile(address) : QUrl(address);
    Navigate2(url);
}

void TUIWebBrowser::Navigate2(const QUrl& url)
{
    Start([this, url] { m_view->load(url); });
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
