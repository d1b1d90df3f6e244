#pragma once

#include <QByteArray>
#include <QFile>

// The whole file. A regular file is read into one block sized from the start
// and offered for huge pages: a 2 MiB page costs one fault where 4 KiB pages
// cost 512. A file that grows while
// it is read is read to its end; pipes and devices are read as they come.
// The caller checks file.error() afterwards.
QByteArray ReadWholeFile(QFile& file);
