#include "browser/BrowserPage.h"

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    emit navigationRequested(url, isMainFrame);
    return true;
}
