// Listing a folder of many files in the file list: the rows built and the
// first screen painted, in milliseconds.
//   folder_bench make DIR COUNT   makes DIR with COUNT small files of a few types
//   folder_bench list DIR         prints "total_ms listing_ms rows"
#include "files/FolderListing.h"
#include "files/TKivoFileListBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

int Make(const QString& dir, int count)
{
    QDir().mkpath(dir);
    const char* types[] = {"html", "txt", "png", "css", "js", "php", "pl", "jpg"};
    for (int i = 0; i < count; ++i) {
        QFile f(QStringLiteral("%1/File %2.%3")
                    .arg(dir)
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .arg(QLatin1String(types[i % 8])));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }
    for (int i = 0; i < 20; ++i)
        QDir().mkpath(QStringLiteral("%1/folder %2").arg(dir).arg(i));
    return 0;
}

int List(const QString& dir)
{
    // The listing alone, as the list does it.
    QElapsedTimer clock;
    clock.start();
    const FolderListing listing = ListFolder(dir, QStringLiteral("*.*"));
    const qint64 listingMs = clock.elapsed();

    TKivoFileListBox list;
    list.resize(600, 800);
    list.SetColumns(4);
    list.show();
    QApplication::processEvents();
    clock.restart();
    list.SetFolder(dir);
    list.viewport()->repaint();
    const qint64 totalMs = clock.elapsed();
    std::printf("%lld %lld %d\n", static_cast<long long>(totalMs),
        static_cast<long long>(listingMs), list.RowCount());
    return list.RowCount() > int(listing.files.size()) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("make"))
        return Make(args.at(2), args.at(3).toInt());
    if (args.size() == 3 && args.at(1) == QLatin1String("list"))
        return List(args.at(2));
    std::fprintf(stderr, "usage: folder_bench make DIR COUNT | list DIR\n");
    return 2;
}
