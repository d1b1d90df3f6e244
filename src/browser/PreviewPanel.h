#pragma once

#include "browser/HostOptions.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class DocumentCommands;
class Documents;
class PanelLayout;
class QWidget;
class TKivoMenuButton;
class TUIWebBrowser;
struct WindowTree;

// The Browser panel's body: the strip with back, forward and refresh, and
// the browser showing the current document's file as saved on disk. The
// browser (and with it the web engine) is made when the panel is first
// needed, so a session that never shows the panel never starts the engine.
class PreviewPanel : public QObject
{
    Q_OBJECT
public:
    PreviewPanel(const WindowTree& tree, Documents& docs, DocumentCommands& commands,
        PanelLayout& panels, QWidget* window);

    // Hooks itself into the documents, the commands and the panel layout.
    void Connect();

    // The path last handed to the browser for a previewable document, or
    // last reached through a link.
    QString LastPreviewed;

    void IE(const QString& path);
    void BtnBackClick();
    void BtnForwardClick();
    void BtnRefreshClick();
    void SetRefreshEnabled(bool enabled);
    void MBrowserClick();

    // The browser once it has been made, else nullptr.
    TUIWebBrowser* Browser() const { return m_browser; }

    TKivoMenuButton* BtnBack = nullptr;
    TKivoMenuButton* BtnForward = nullptr;
    TKivoMenuButton* BtnRefresh = nullptr;

    // The host settings the browser gets: the page's shortcut keys and form
    // completion on, images, videos and background sounds loaded.
    static HostOptions FormHostOptions();

    // How long the panel stays hidden before the browser frees its page
    // and renderer process.
    static constexpr int kReleaseAfterMs = 30000;
    void SetReleaseDelay(int ms) { m_release.setInterval(ms); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TUIWebBrowser* EnsureBrowser();
    void BrowserNavigateComplete2(const QUrl& url, bool ok);
    void BrowserCommandStateChange(int command, bool enabled);
    void BrowserTitleChange(const QString& text);
    void BrowserStatusTextChange(const QString& text);
    void BrowserBeforeNavigate2();
    void BrowserPageStuck(const QUrl& url);
    void BrowserExternalLink(const QUrl& url);
    void PanelShown();
    void PanelHidden();
    void GiveKeyboardToEditor();
    void SayStatus(const QString& message) const;

    const WindowTree& t;
    Documents& docs;
    DocumentCommands& commands;
    PanelLayout& panels;
    QWidget* window;
    QWidget* lbl5 = nullptr;
    QWidget* m_browserArea = nullptr;
    TUIWebBrowser* m_browser = nullptr;
    // The address of the preview's own last navigation until it completes;
    // completions of navigations it replaced are stale and ignored.
    QUrl m_pending;
    // The page a followed link brought, while its file opens as a document:
    // the preview shows it already and is not sent anywhere meanwhile.
    QUrl m_arrivedByLink;
    QTimer m_release;
};
