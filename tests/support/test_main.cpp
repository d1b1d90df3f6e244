// Test entry point shared by every test executable: widget tests need a
// QApplication, so one is created before GoogleTest runs the cases.
#include "browser/PreviewBrowserLoader.h"
#include "browser/WebPreviewBrowser.h"

#include <QApplication>
#include <QByteArray>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

// The preview's web engine is a prebuilt library: its own leaks and its
// mismatched new/delete sizes are not ours to report.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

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
    // The preview's web engine runs headless, without its sandbox (which
    // needs privileges a test machine may not give) and, as root, without
    // the GPU process.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
    QApplication app(argc, argv);
    // The tests link the web engine in rather than loading its library.
    PreviewBrowserLoader::UseLinkedPreviewBrowser(&MakeWebPreviewBrowser);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
