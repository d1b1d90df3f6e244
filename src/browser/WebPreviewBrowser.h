#pragma once

#include "browser/PreviewBrowser.h"

// Makes the web engine's browser for the preview and passes its signals on
// to `events` while `receiver` lives. This is the PreviewBrowserMaker the
// engine's library exports; the tests, which link the engine in, use it
// directly.
PreviewBrowser* MakeWebPreviewBrowser(
    QWidget* parent, PreviewBrowserEvents* events, QObject* receiver);
