#pragma once

#include <QWebEnginePage>

// The page inside the preview's browser. It reports each navigation before
// it starts and decides where it goes: a followed link to a web address
// goes to the desktop's browser, a link to a folder goes nowhere, and a
// link that asks for a new window (target="_blank", window.open) is handed
// back to this page, since the preview has only one window.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit BrowserPage(QObject* parent = nullptr);

    // Whether a followed link to `url` leaves the preview for the desktop.
    static bool IsWebAddress(const QUrl& url);

signals:
    void navigationRequested(const QUrl& url, bool isMainFrame);
    // A followed link to a web address, for the desktop's browser.
    void externalLinkRequested(const QUrl& url);
    // A link to a local folder, which the preview cannot show.
    void folderRefused(const QString& path);
    // A request for a new window that carried no address to show here.
    void newWindowRefused();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    void NewWindowAddress(const QUrl& url);
};
