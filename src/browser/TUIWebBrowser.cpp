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
    connect(m_page, &QWebEnginePage::urlChanged, this, &TUIWebBrowser::UpdateCommandStates);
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
    m_view->load(url);
}

void TUIWebBrowser::GoBack()
{
    m_view->back();
}

void TUIWebBrowser::GoForward()
{
    m_view->forward();
}

void TUIWebBrowser::Refresh()
{
    m_view->reload();
}

QUrl TUIWebBrowser::LocationURL() const
{
    return m_page->url();
}

void TUIWebBrowser::LoadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    UpdateCommandStates();
    emit OnNavigateComplete2(
        info.url(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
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
