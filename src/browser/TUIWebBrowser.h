#pragma once

#include "browser/HostOptions.h"
#include "browser/PreviewBrowser.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class BrowserPage;
class PreviewRequestGuard;
class QWebEngineLoadingInfo;
class QWebEngineView;

// The preview's browser: a web engine view given the program's host
// settings, with the operations and events the preview relies on.
// Creating one starts the web engine, so the preview makes it only when it
// is first needed.
class TUIWebBrowser : public QFrame, public PreviewBrowser
{
    Q_OBJECT
public:
    explicit TUIWebBrowser(QWidget* parent = nullptr);
    ~TUIWebBrowser() override;

    QWidget* Widget() override { return this; }

    // The host and download options, applied to the engine at once where it
    // has a counterpart: the context menu, the border, the scroll bars, the
    // page's own shortcut keys (through the key filter), images, scripts,
    // and whether media play without a user gesture.
    const HostOptions& Host() const { return m_host; }
    void SetHost(const HostOptions& options) override;
    DownloadOptions DownLoadControl() const { return m_download; }
    void SetDownLoadControl(DownloadOptions options) override;
    quint32 HostFlags() const { return ::HostFlags(m_host); }
    quint32 DownloadControl() const { return DownloadControlValue(m_download); }

    // Loads a local path or "about:blank" (or any address given as a URL).
    void Navigate2(const QString& address);
    void Navigate2(const QUrl& url) override;
    void GoBack() override;
    void GoForward() override;
    void Refresh() override;
    // The address of the page shown now.
    QUrl LocationURL() const override;

    // Frees the page and its renderer process, keeping its address and
    // history, until the page is needed again (shown or navigated).
    void ReleasePage() override;
    bool PageReleased() const { return m_released; }
    // The page stopped answering: its script has run for seconds on end.
    bool PageStuck() const { return m_stuck; }
    // Replaces a page that stopped answering by a fresh, empty one, which
    // ends its renderer process. Returns whether there was one to replace.
    bool DropStuckPage();

    // How long a page may leave a question unanswered before it counts as
    // stuck, and how often it is asked while it is shown.
    static constexpr int kStuckMs = 4000;
    static constexpr int kPingMs = 1000;

    QWebEngineView* View() const { return m_view; }

signals:
    // A navigation finished, `ok` false when the page could not be loaded.
    void OnNavigateComplete2(const QUrl& url, bool ok);
    // Back (kCommandBack) or forward (kCommandForward) became possible or
    // impossible.
    void OnCommandStateChange(int command, bool enabled);
    void OnTitleChange(const QString& text);
    // The address of the link under the pointer, empty when it leaves.
    void OnStatusTextChange(const QString& text);
    void OnBeforeNavigate2(const QUrl& url);
    // The page shown at `url` stopped answering.
    void OnPageStuck(const QUrl& url);
    // A followed link to a web address; the preview stays where it was.
    void OnExternalLink(const QUrl& url);
    // A link to a local folder was not followed.
    void OnFolderRefused(const QString& path);
    // A page asked for a new window without an address the preview shows.
    void OnNewWindowRefused();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyOptions();
    void SetPage(BrowserPage* page);
    void ReplacePage();
    void Ping();
    void Answered(quint64 ping);
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void UrlChanged(const QUrl& url);
    void Report(const QUrl& url, bool ok);
    void Start(std::function<void()> load);
    void StartNext();
    void UpdateCommandStates();

    QWebEngineView* m_view;
    BrowserPage* m_page;
    // False from the start of the destructor on, for answers that come late.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    PreviewRequestGuard* m_guard;
    HostOptions m_host;
    DownloadOptions m_download = DefaultDownLoadControl();
    bool m_canGoBack = false;
    bool m_canGoForward = false;

    static constexpr int kBlankWaitMs = 300;
    bool m_reporting = false; // inside a report of a finished load
    // The empty page is shown and reported; the end of its load may follow.
    bool m_blankLoading = false;
    std::function<void()> m_next; // a load waiting for its turn
    QTimer m_blankWait;

    // Whether the page still answers: a question is sent to it now and
    // then while it is shown, and one left unanswered for kStuckMs means
    // its renderer is busy for good (a script that never ends).
    QTimer m_pingTimer;
    quint64 m_pingSent = 0; // the number of the question waiting, 0 when none
    QElapsedTimer m_pingAge;
    bool m_stuck = false;
    // The latest address asked for, loaded on a fresh page when the page
    // turns out to be busy for good without having taken it up.
    QUrl m_latestAddress;
    bool m_released = false;
};
