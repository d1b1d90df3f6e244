/*
 * Reads a whole file into one preallocated block, or through readAll when no size is known.
 */
#include "documents/WholeFileRead.h"

#include "textengine/TextArena.h"

QByteArray ReadWholeFile(QFile& file)
{
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size <= 0)
        return file.readAll();
    QByteArray raw(size, Qt::Uninitialized);
    AdviseHugePages(raw.data(), std::size_t(size));
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(raw.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    raw.truncate(got);
    // Only a full, error-free read asks for more: bytes the file gained meanwhile.
    if (got == size && file.error() == QFileDevice::NoError)
        raw += file.readAll();
    return raw;
}
