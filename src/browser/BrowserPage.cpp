#include "browser/BrowserPage.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Stands in for the new window a page asks for: it takes the address the
// page sends there, hands it on and goes away without showing anything.
class NewWindowCatcher : public QWebEnginePage
{
public:
    NewWindowCatcher(QWebEngineProfile* profile, std::function<void(const QUrl&)> deliver)
        : QWebEnginePage(profile)
        , m_deliver(std::move(deliver))
    {
        // A window.open() without an address never navigates: once the
        // page's script is done, there is nothing to wait for.
        connect(this, &QWebEnginePage::loadFinished, this, [this] { Deliver(QUrl()); });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            Deliver(url);
        return false;
    }

private:
    void Deliver(const QUrl& url)
    {
        if (m_done)
            return;
        m_done = true;
        m_deliver(url);
        deleteLater();
    }

    std::function<void(const QUrl&)> m_deliver;
    bool m_done = false;
};

} // namespace

BrowserPage::BrowserPage(QObject* parent)
    : QWebEnginePage(parent)
{ }

bool BrowserPage::IsWebAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && type == NavigationTypeLinkClicked && IsWebAddress(url)) {
        // The preview is for the user's own files; the web belongs in the
        // browser the user chose, with its own safeguards.
        emit externalLinkRequested(url);
        return false;
    }
    if (isMainFrame && url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()) {
        emit folderRefused(url.toLocalFile());
        return false;
    }
    emit navigationRequested(url, isMainFrame);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType)
{
    QPointer<BrowserPage> self(this);
    return new NewWindowCatcher(profile(), [self](const QUrl& url) {
        if (self)
            self->NewWindowAddress(url);
    });
}

// The address meant for a new window is followed here, as a link would be.
void BrowserPage::NewWindowAddress(const QUrl& url)
{
    if (url.isEmpty() || url == QUrl(QStringLiteral("about:blank"))) {
        emit newWindowRefused();
        return;
    }
    if (IsWebAddress(url)) {
        emit externalLinkRequested(url);
        return;
    }
    if (!url.isLocalFile()) {
        emit newWindowRefused();
        return;
    }
    if (QFileInfo(url.toLocalFile()).isDir()) {
        emit folderRefused(url.toLocalFile());
        return;
    }
    emit navigationRequested(url, true);
    load(url);
}
