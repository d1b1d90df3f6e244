/*
 * Sorts each web engine request by the kind of resource it fetches, then asks PreviewMayLoad
 * whether the requesting local page may have the local file it names, and blocks the request when
 * the answer is no. A request is checked only when both its target and its page are local files;
 * any other request passes here untouched. The home folder is read once, when the guard is made,
 * and is handed to every check.
 */
#include "browser/PreviewRequestGuard.h"

#include "browser/PreviewAccess.h"

#include <QDir>

namespace {

PreviewResource KindOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        return PreviewResource::Page;
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return PreviewResource::Display;
    case QWebEngineUrlRequestInfo::ResourceTypeXhr:
    case QWebEngineUrlRequestInfo::ResourceTypePing:
    case QWebEngineUrlRequestInfo::ResourceTypeCspReport:
    case QWebEngineUrlRequestInfo::ResourceTypePrefetch:
    case QWebEngineUrlRequestInfo::ResourceTypeWebSocket:
        return PreviewResource::Read;
    // Any type not listed above, such as a subframe, counts as a Frame request.
    default:
        return PreviewResource::Frame;
    }
}

} // namespace

PreviewRequestGuard::PreviewRequestGuard(QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_home(QDir::homePath())
{ }

void PreviewRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl target = info.requestUrl();
    const QUrl page = info.firstPartyUrl();
    if (!target.isLocalFile() || !page.isLocalFile())
        return;
    if (!PreviewMayLoad(
            page.toLocalFile(), target.toLocalFile(), KindOf(info.resourceType()), m_home))
        info.block(true);
}
