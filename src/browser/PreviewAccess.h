#pragma once

#include <QString>

// Which local files a previewed local page may load besides itself. A page
// (a downloaded theme, say) runs its scripts with the rights of the user,
// and the engine treats every local page as one site with every other
// local file; so what the page can read, it can send out. The rules:
//  - scripts' own requests for files (fetch, XMLHttpRequest and the like)
//    never get a local file;
//  - frames, objects and workers, whose contents the page's script can
//    read, come only from the page's folder and the folders below it;
//  - style sheets, scripts, pictures, fonts and media may also come from
//    the rest of the page's site: the folder below the home folder (or
//    below "/", outside it) that holds the page, so that a page in blog/
//    still gets ../css/. Nothing outside that folder: not ~/secret.txt,
//    not ~/.ssh, not /etc.
enum class PreviewResource {
    Page, // the page itself, or a page a link leads to
    Display, // style sheet, script, picture, font, media, icon
    Frame, // frame, object, worker, anything else the page may read
    Read, // the page's script asking for a file's contents
};

// Whether the page at `pagePath` may load the local file `target` as
// `kind`. `home` is the user's home folder. Paths are absolute.
bool PreviewMayLoad(
    const QString& pagePath, const QString& target, PreviewResource kind, const QString& home);

// The folder whose files count as the page's site (see above).
QString PreviewSiteFolder(const QString& pageFolder, const QString& home);
