// Test entry point shared by every test executable: widget tests need a
// QApplication, so one is created before GoogleTest runs the cases.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The offscreen platform's screen is 800 × 800 unless told otherwise; the
// tests get a desktop-sized one, or the size given as --screen=1366x768,
// written to a screen description the platform reads.
std::unique_ptr<QTemporaryFile> DescribeOffscreenScreen(int& argc, char** argv)
{
    QByteArray size = "1920x1200";
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--screen=")) {
            size = arg.mid(9);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return nullptr;
    const QList<QByteArray> wh = size.split('x');
    if (wh.size() != 2)
        return nullptr;
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        return nullptr;
    file->write(R"({"screens":[{"name":"test","x":0,"y":0,"width":)" + wh[0] + R"(,"height":)"
        + wh[1] + R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    file->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file->fileName().toLocal8Bit());
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    const auto screen = DescribeOffscreenScreen(argc, argv);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
