/*
 * Builds the web engine's preview browser and forwards each of its signals to the matching
 * PreviewBrowserEvents call. Every connection uses `receiver` as its context object, so Qt drops
 * the connections when `receiver` is destroyed and runs the lambdas in `receiver`'s thread.
 * `events` is captured as a raw pointer and must stay valid while `receiver` lives.
 */
#include "browser/WebPreviewBrowser.h"

#include "browser/TUIWebBrowser.h"

PreviewBrowser* MakeWebPreviewBrowser(
    QWidget* parent, PreviewBrowserEvents* events, QObject* receiver)
{
    auto* browser = new TUIWebBrowser(parent);
    using B = TUIWebBrowser;
    QObject::connect(browser, &B::OnNavigateComplete2, receiver,
        [events](const QUrl& url, bool ok) { events->BrowserNavigateComplete2(url, ok); });
    QObject::connect(
        browser, &B::OnCommandStateChange, receiver, [events](int command, bool enabled) {
            events->BrowserCommandStateChange(command, enabled);
        });
    QObject::connect(browser, &B::OnTitleChange, receiver,
        [events](const QString& text) { events->BrowserTitleChange(text); });
    QObject::connect(browser, &B::OnStatusTextChange, receiver,
        [events](const QString& text) { events->BrowserStatusTextChange(text); });
    // The navigated URL is dropped here; the events call takes no arguments.
    QObject::connect(browser, &B::OnBeforeNavigate2, receiver,
        [events](const QUrl&) { events->BrowserBeforeNavigate2(); });
    QObject::connect(browser, &B::OnPageStuck, receiver,
        [events](const QUrl& url) { events->BrowserPageStuck(url); });
    QObject::connect(browser, &B::OnExternalLink, receiver,
        [events](const QUrl& url) { events->BrowserExternalLink(url); });
    QObject::connect(browser, &B::OnFolderRefused, receiver,
        [events](const QString& path) { events->BrowserFolderRefused(path); });
    QObject::connect(
        browser, &B::OnNewWindowRefused, receiver, [events] { events->BrowserNewWindowRefused(); });
    // Returned through its PreviewBrowser base; when `parent` is non-null, Qt's parent ownership
    // deletes it with the parent.
    return browser;
}
