// Long work runs off the window's thread: the window keeps painting and a
// progress dialog shows once the work has lasted long enough.
#include "controls/BusyWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(BusyWork, TheWindowPaintsAndTheDialogShowsWhileLongWorkRuns)
{
    PaintCounter window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int paintsBefore = window.paints;

    // The work ends once the dialog is up and the window has painted while
    // it ran; should that never happen, it ends after 20 s and fails.
    std::atomic<bool> release = false;
    bool gaveUp = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        window.update();
        const auto* dialog = window.findChild<QProgressDialog*>();
        if (dialog && dialog->isVisible() && dialog->labelText() == QStringLiteral("Working")
            && window.paints > paintsBefore + 2)
            release = true;
    });
    poll.start(10);
    QTimer::singleShot(20000, [&] {
        gaveUp = true;
        release = true;
    });

    BusyWork busy(&window, QStringLiteral("Working"), std::chrono::milliseconds(0));
    int result = 0;
    busy.Run([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        result = 42;
    });
    EXPECT_FALSE(gaveUp) << "no dialog, or the window did not paint, while the work ran";
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(busy.Shown());
}

TEST(BusyWork, QuickWorkShowsNoDialog)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    BusyWork busy(&window, QStringLiteral("Working"), std::chrono::hours(1));
    int result = 0;
    busy.Run([&] { result = 7; });
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(busy.Shown());
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

} // namespace
