#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// The name of the stand-in entry shown while a new folder or file is being
// named: its leading spaces sort it before every other name.
inline const QString kPlaceholderName = QStringLiteral("   _");

// A last-write time as the file system keeps it (UTC): "yy/MM/dd hh:mm".
QString FormatFileTime(const QDateTime& lastWrite);

// Status texts for the row under the pointer.
QString FileRowStatus(const QDateTime& lastWrite, qint64 size, const QString& name);
QString PathRowStatus(const QString& rowText);
QString DriveRowStatus(const QString& rowText);
inline const QString kCurrentRowStatus
    = QStringLiteral(" current directory: left click to move up one directory");

// The description and mask pairs of a filter text "All files|*.*|Web|*.htm;*.html".
// A last description without a mask is dropped.
QList<QPair<QString, QString>> FilterPairs(const QString& filter);
