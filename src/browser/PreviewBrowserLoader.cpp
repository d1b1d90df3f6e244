#include "browser/PreviewBrowserLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's hook for the OpenGL context that all of a program's contexts share.
// The web engine needs one made before it loads; had the program linked
// the engine, the engine would have made it while the program started.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

PreviewBrowserMaker g_maker = nullptr;

// Makes the shared context the web engine renders with, once, as the
// engine itself does when it is linked in. It lives until the program ends.
void EnsureSharedGraphicsContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

void PreviewBrowserLoader::UseLinkedPreviewBrowser(PreviewBrowserMaker maker)
{
    g_maker = maker;
}

QStringList PreviewBrowserLoader::Candidates()
{
    // The build tree keeps the library beside the program; an installed
    // program finds it in its own folder under the library directory,
    // reached from the program's folder, so a relocated installation works.
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {
        programDir.filePath(QString::fromLatin1(kLibraryName)),
        QDir::cleanPath(programDir.filePath(
            QStringLiteral(KIVO_PREVIEW_LIBRARY_DIR) + u'/' + QString::fromLatin1(kLibraryName))),
    };
}

PreviewBrowserMaker PreviewBrowserLoader::LoadFrom(const QString& path, QString& error)
{
    // The library stays loaded for the rest of the session: the web engine
    // cannot be unloaded once it has started.
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    EnsureSharedGraphicsContext();
    if (!library.load()) {
        error = library.errorString();
        return nullptr;
    }
    auto maker = reinterpret_cast<PreviewBrowserMaker>(library.resolve(kPreviewBrowserMakerName));
    if (!maker)
        error = QStringLiteral("%1 has no %2")
                    .arg(path, QString::fromLatin1(kPreviewBrowserMakerName));
    return maker;
}

PreviewBrowser* PreviewBrowserLoader::Make(
    QWidget* parent, PreviewBrowserEvents* events, QObject* receiver, QString& error)
{
    if (!g_maker) {
        const QStringList candidates = Candidates();
        for (const QString& path : candidates) {
            if (!QFileInfo::exists(path))
                continue;
            g_maker = LoadFrom(path, error);
            if (g_maker)
                break;
        }
        if (!g_maker) {
            if (error.isEmpty())
                error = QStringLiteral("%1 not found").arg(candidates.join(QStringLiteral(", ")));
            return nullptr;
        }
    }
    return g_maker(parent, events, receiver);
}
