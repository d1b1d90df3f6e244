#pragma once

#include "browser/HostOptions.h"
#include "browser/PreviewBrowser.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class DocumentCommands;
class Documents;
class PanelLayout;
class QWidget;
class TKivoMenuButton;
struct WindowTree;

// The Browser panel's body: the strip with back, forward and refresh, and
// the browser showing the current document's file as saved on disk. The
// browser (and with it the web engine) is made when the panel is first
// needed, so a session that never shows the panel never loads the engine.
class PreviewPanel : public QObject, private PreviewBrowserEvents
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
    PreviewBrowser* Browser() const { return m_browser; }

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
    // The browser, made (and the web engine loaded) the first time; nullptr
    // with the reason in the status line when the engine cannot be loaded.
    PreviewBrowser* EnsureBrowser();
    void BrowserNavigateComplete2(const QUrl& url, bool ok) override;
    void BrowserCommandStateChange(int command, bool enabled) override;
    void BrowserTitleChange(const QString& text) override;
    void BrowserStatusTextChange(const QString& text) override;
    void BrowserBeforeNavigate2() override;
    void BrowserPageStuck(const QUrl& url) override;
    void BrowserExternalLink(const QUrl& url) override;
    void BrowserFolderRefused(const QString& path) override;
    void BrowserNewWindowRefused() override;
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
    PreviewBrowser* m_browser = nullptr;
    // The address of the preview's own last navigation until it completes;
    // completions of navigations it replaced are stale and ignored.
    QUrl m_pending;
    // The page a followed link brought, while its file opens as a document:
    // the preview shows it already and is not sent anywhere meanwhile.
    QUrl m_arrivedByLink;
    QTimer m_release;
};
