// The entry point of the web engine's library, which the program loads
// when the preview is first shown.
#include "browser/WebPreviewBrowser.h"

extern "C" Q_DECL_EXPORT PreviewBrowser* kivoedit_make_preview_browser(
    QWidget* parent, PreviewBrowserEvents* events, QObject* receiver)
{
    return MakeWebPreviewBrowser(parent, events, receiver);
}
