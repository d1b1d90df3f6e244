#pragma once

#include <QWebEnginePage>

// The page inside the preview's browser. It reports each navigation
// before it starts and lets every one go ahead.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

signals:
    void navigationRequested(const QUrl& url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};
