#pragma once

#include "browser/HostOptions.h"

#include <QFrame>
#include <QTimer>
#include <QUrl>
#include <functional>

class BrowserPage;
class QWebEngineLoadingInfo;
class QWebEngineView;

// The preview's browser: a web engine view given the program's host
// settings, with the operations and events the preview relies on.
// Creating one starts the web engine, so the preview makes it only when it
// is first needed.
class TUIWebBrowser : public QFrame
{
    Q_OBJECT
public:
    explicit TUIWebBrowser(QWidget* parent = nullptr);
    ~TUIWebBrowser() override;

    // The host and download options, applied to the engine at once where it
    // has a counterpart: the context menu, the border, the scroll bars, the
    // page's own shortcut keys (through the key filter), images, scripts,
    // and whether media play without a user gesture.
    const HostOptions& Host() const { return m_host; }
    void SetHost(const HostOptions& options);
    DownloadOptions DownLoadControl() const { return m_download; }
    void SetDownLoadControl(DownloadOptions options);
    quint32 HostFlags() const { return ::HostFlags(m_host); }
    quint32 DownloadControl() const { return DownloadControlValue(m_download); }

    // Loads a local path or "about:blank" (or any address given as a URL).
    void Navigate2(const QString& address);
    void Navigate2(const QUrl& url);
    void GoBack();
    void GoForward();
    void Refresh();
    // The address of the page shown now.
    QUrl LocationURL() const;

    QWebEngineView* View() const { return m_view; }

    // Command numbers of OnCommandStateChange.
    static constexpr int kCommandForward = 1;
    static constexpr int kCommandBack = 2;

signals:
    // A navigation finished, `ok` false when the page could not be loaded.
    void OnNavigateComplete2(const QUrl& url, bool ok);
    // Back (2) or forward (1) became possible or impossible.
    void OnCommandStateChange(int command, bool enabled);
    void OnTitleChange(const QString& text);
    // The address of the link under the pointer, empty when it leaves.
    void OnStatusTextChange(const QString& text);
    void OnBeforeNavigate2(const QUrl& url);

private:
    void ApplyOptions();
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void UrlChanged(const QUrl& url);
    void Report(const QUrl& url, bool ok);
    void Start(std::function<void()> load);
    void StartNext();
    void UpdateCommandStates();

    QWebEngineView* m_view;
    BrowserPage* m_page;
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
};
