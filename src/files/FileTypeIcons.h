#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

// Small icons for file and volume rows, resolved by file type (the name's
// extension) and kept per extension, so that a folder of many files of few
// types costs a few lookups.
class FileTypeIcons
{
public:
    QIcon ForFile(const QString& name);
    QIcon ForVolume();

private:
    QMimeDatabase m_mimes;
    QFileIconProvider m_provider;
    QHash<QString, QIcon> m_byExtension;
};
