#include "documents/SafeFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The file a path finally names, through any chain of symbolic links.
QString ResolveLinks(const QString& path)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

} // namespace

bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString target = ResolveLinks(path);
    const QFileInfo old(target);
    const bool existed = old.exists();
    const QFileDevice::Permissions permissions = old.permissions();

    // A read-only file is not replaced behind its owner's back, even where
    // the folder would allow it.
    if (existed && !old.isWritable()) {
        if (error)
            *error = QStringLiteral("the file is read-only");
        return false;
    }
    QSaveFile file(target);
    file.setDirectWriteFallback(false);
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (existed && !file.setPermissions(permissions))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
