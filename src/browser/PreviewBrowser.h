#pragma once

#include "browser/HostOptions.h"

#include <QString>
#include <QUrl>

class QObject;
class QWidget;

// What the preview panel hears from its browser.
class PreviewBrowserEvents
{
public:
    // A navigation finished, `ok` false when the page could not be loaded.
    virtual void BrowserNavigateComplete2(const QUrl& url, bool ok) = 0;
    // Back (kCommandBack) or forward (kCommandForward) became possible or
    // impossible.
    virtual void BrowserCommandStateChange(int command, bool enabled) = 0;
    virtual void BrowserTitleChange(const QString& text) = 0;
    // The address of the link under the pointer, empty when it leaves.
    virtual void BrowserStatusTextChange(const QString& text) = 0;
    virtual void BrowserBeforeNavigate2() = 0;
    // The page shown at `url` stopped answering.
    virtual void BrowserPageStuck(const QUrl& url) = 0;
    // A followed link to a web address; the preview stays where it was.
    virtual void BrowserExternalLink(const QUrl& url) = 0;
    // A link to a local folder was not followed.
    virtual void BrowserFolderRefused(const QString& path) = 0;
    // A page asked for a new window without an address the preview shows.
    virtual void BrowserNewWindowRefused() = 0;

protected:
    ~PreviewBrowserEvents() = default;
};

// The preview's browser as the panel uses it. The web engine behind it
// lives in a library of its own, loaded when the preview is first shown,
// so that a session without the preview never maps the engine or starts
// the graphics stack it brings up. This interface is all the program and
// that library share, so it is kept to plain virtual calls.
class PreviewBrowser
{
public:
    virtual ~PreviewBrowser() = default;

    // The widget to put in the panel; it owns this browser.
    virtual QWidget* Widget() = 0;

    virtual void SetHost(const HostOptions& options) = 0;
    virtual void SetDownLoadControl(DownloadOptions options) = 0;
    // Loads a local path or "about:blank" (or any address given as a URL).
    virtual void Navigate2(const QUrl& url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Refresh() = 0;
    // The address of the page shown now.
    virtual QUrl LocationURL() const = 0;
    // Frees the page and its renderer process, keeping its address and
    // history, until the page is needed again (shown or navigated).
    virtual void ReleasePage() = 0;

    // Command numbers of BrowserCommandStateChange.
    static constexpr int kCommandForward = 1;
    static constexpr int kCommandBack = 2;
};

// Makes a browser under `parent` whose events go to `events` for as long as
// `receiver` lives. The function the web engine's library exports under
// kPreviewBrowserMakerName has this type.
using PreviewBrowserMaker
    = PreviewBrowser* (*)(QWidget* parent, PreviewBrowserEvents* events, QObject* receiver);
inline constexpr const char* kPreviewBrowserMakerName = "kivoedit_make_preview_browser";
