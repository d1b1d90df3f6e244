#pragma once

#include <QObject>

class QEvent;

// The browser's filter in the application's dispatcher (data: the
// TUIWebBrowser). Keys typed inside a page that the window would otherwise
// take for itself (Tab, Enter, Backspace, Delete and the arrows) go
// straight to the page, past every other filter and shortcut. While the
// browser's accelerator keys are off, keys with Ctrl or Alt never reach the
// page; the window's own shortcuts still work.
void BrowserKeyFilter(void* data, QObject* receiver, QEvent* event, bool& handled);

// Whether `key` is one of the keys the page keeps for itself.
bool IsPageKey(int key);
