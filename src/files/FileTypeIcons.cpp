/*
 * Finds a small icon for a file by its extension and caches it, and gives the system's drive icon
 * for volumes.
 */
#include "files/FileTypeIcons.h"

QIcon FileTypeIcons::ForFile(const QString& name)
{
    // A dot at position 0, as in ".bashrc", gives no extension. Files with no extension share the
    // empty key.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (const auto it = m_byExtension.constFind(extension); it != m_byExtension.cend())
        return *it;
    // Only the name is matched, never the contents. The first file with a given lowercase
    // extension decides the icon for all later ones.
    const QMimeType type = m_mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = m_provider.icon(QFileIconProvider::File);
    m_byExtension.insert(extension, icon);
    return icon;
}

QIcon FileTypeIcons::ForVolume()
{
    return m_provider.icon(QFileIconProvider::Drive);
}
