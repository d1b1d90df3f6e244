/*
 * Tests the screen colour picker: a drag from the dialog's picker button reads the screen under
 * the pointer as it moves and commits on release. grabAround fills places off the screen with
 * white, and readableOn decides from the platform name, session type and whether a Wayland display
 * is present whether the screen can be read.
 */
#include "DialogFixture.h"

#include "colour/ScreenPicker.h"

#include <QApplication>
#include <QToolButton>

namespace {

// A window of one known colour somewhere beside the dialog.
class ColourWindow : public QWidget
{
public:
    explicit ColourWindow(QColor colour)
    {
        // A frameless window, filled with its palette's Window colour, shows one flat colour at a
        // fixed place on the screen.
        setWindowFlags(Qt::FramelessWindowHint);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setAutoFillBackground(true);
        setGeometry(500, 420, 120, 120);
        show();
    }
};

using ScreenPickerTest = DialogFixture;

} // namespace

TEST_F(ScreenPickerTest, DragFromThePickerReadsTheScreenLive)
{
    if (!ScreenPicker::available())
        GTEST_SKIP() << "this platform does not let programs read the screen";
    ColourWindow target(QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    const QPoint centre = target.geometry().center();
    // The test waits until the screen really shows the colour at the centre, so later failures
    // cannot come from a window not yet drawn.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return ScreenPicker::grabAround(centre, 1).pixel(0, 0) == qRgb(0x12, 0x34, 0x56);
    })) << "the target window is on the screen";
    open(0xFFFFFF);
    auto* picker = child<QToolButton>("PickerButton");
    // The move is sent to the picker widget, so the target's centre is converted into the picker's
    // coordinates.
    const QPoint onTarget = picker->mapFromGlobal(centre);

    QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_TRUE(child("ZoomPanel")->isVisible());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(picker->icon().isNull()) << "the glyph is off while picking";
    QTest::mouseMove(picker, onTarget);
    // The last three fields are R, G and B: 0x12, 0x34 and 0x56 are 18, 52 and 86.
    EXPECT_EQ(fields().section(' ', 3), "18 52 86") << "the fields follow while dragging";
    EXPECT_EQ(web()->text(), "123456");
    const QImage zoom = image("ZoomImage")->image();
    // A 17 by 17 zoom has its centre at (8, 8). The whole square lies inside the target, so its
    // corner has the same colour.
    EXPECT_EQ(zoom.size(), QSize(17, 17));
    EXPECT_EQ(zoom.pixel(8, 8), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(zoom.pixel(0, 16), qRgb(0x12, 0x34, 0x56));
    // The dialog opened on white, which sits at rectangle (0, 0), so the marker's top left stays
    // at -7, -7.
    EXPECT_EQ(rectangleMarker(), QPoint(-7, -7)) << "markers stay until the release";

    QTest::keyClick(dialog.get(), Qt::Key_M);
    EXPECT_TRUE(child<QRadioButton>("HModeRadioButton")->isChecked())
        << "keys are swallowed while picking";

    QTest::mouseRelease(picker, Qt::LeftButton, {}, onTarget);
    EXPECT_FALSE(child("ZoomPanel")->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(picker->icon().isNull());
    // The TColor keeps red in the low byte, so screen colour 12 34 56 becomes 0x563412.
    EXPECT_EQ(dialog->CurrentColor(), 0x563412) << "a picked colour has no palette flag";
    const ColorLocation at = LocateColor(
        PreviewMode::HSV, RGBToHSV(ColorToRGBFloat(0x563412)), ColorToRGBFloat(0x563412));
    // The markers are offset from their points by 7 in the rectangle and by 4 on the strip.
    EXPECT_EQ(rectangleMarker(), QPoint(at.rectX - 7, at.rectY - 7));
    EXPECT_EQ(stripMarkerTop(), at.spectrumRow - 4);
}

TEST(ScreenPickerGrabTest, PlacesPastTheScreenEdgeAreWhite)
{
    if (!ScreenPicker::available())
        GTEST_SKIP() << "this platform does not let programs read the screen";
    // A square centred on the screen's corner has most of its pixels off the screen, and all of
    // those are expected white.
    const QImage square = ScreenPicker::grabAround(QPoint(0, 0), 17);
    EXPECT_EQ(square.size(), QSize(17, 17));
    EXPECT_EQ(square.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(square.pixel(7, 16), qRgb(255, 255, 255));
}

TEST(ScreenPickerGrabTest, ReadableOnlyWhereTheDesktopAllowsIt)
{
    struct Case
    {
        const char* platform;
        const char* session;
        bool waylandDisplay;
        bool readable;
    };
    const Case cases[] = {
        {"xcb", "x11", false, true}, {"xcb", "", false, true},
        {"xcb", "wayland", false, false}, // XWayland reads black
        {"xcb", "", true, false}, {"wayland", "wayland", true, false},
        {"wayland-egl", "", true, false},
        {"offscreen", "wayland", true, true}, // the offscreen screen is its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenPicker::readableOn(
                      QLatin1String(c.platform), QLatin1String(c.session), c.waylandDisplay),
            c.readable)
            << c.platform << " " << c.session << " " << c.waylandDisplay;
}
