/*
 * Tests the colour selection dialog through its widgets. Each test opens the dialog on a TColor
 * with options, using the fixture's open, then clicks, drags or types into named children. It
 * reads back the six number fields, the web field, the marker positions and the painted images.
 * The fields read as hue, saturation, value, red, green and blue, as the pure-red "0 100 100 255 0
 * 0" shows. The strip marker is checked 4 pixels above its row, and the rectangle marker 7 pixels
 * up and left of its point. TColor keeps red in its low byte, so 0x0000FF is pure red.
 */
#include "DialogFixture.h"

#include <QApplication>
#include <QSignalSpy>

namespace {

// True when every channel is a multiple of 51, that is one of the web-safe levels 0, 51, 102, 153,
// 204 and 255.
bool AllWebSafe(QRgb c)
{
    return qRed(c) % 51 == 0 && qGreen(c) % 51 == 0 && qBlue(c) % 51 == 0;
}

using ColorDialogTest = DialogFixture;

} // namespace

TEST_F(ColorDialogTest, OpensOnPureRed)
{
    open(0x0000FF);
    EXPECT_EQ(dialog->windowTitle(), "Select Color");
    EXPECT_EQ(dialog->size(), QSize(424, 323));
    EXPECT_TRUE(child<QRadioButton>("HModeRadioButton")->isChecked());
    EXPECT_EQ(stripMarkerTop(), -4) << "row 0";
    EXPECT_EQ(rectangleMarker(), QPoint(255 - 7, -7)) << "full saturation right, full value top";
    EXPECT_EQ(fields(), "0 100 100 255 0 0");
    EXPECT_EQ(web()->text(), "FF0000");
    EXPECT_EQ(dialog->ColorHex(), "FF0000");
    // The rectangle runs from zero saturation at the left to full at the right, and from full
    // value at the top down to zero. So its top left is white and its top right is the pure hue.
    EXPECT_EQ(rectanglePixel(255, 0), qRgb(255, 0, 0));
    EXPECT_EQ(rectanglePixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image("InitialColorImage")->fill(), QColor(255, 0, 0));
    EXPECT_EQ(image("SelectedColorImage")->fill(), QColor(255, 0, 0));
}

TEST_F(ColorDialogTest, GreyKeepsTheHueField)
{
    // Opened on grey: the hue field shows what it had, the strip marker
    // sits at row 0 (a hue of -1), the rectangle marker at the left edge.
    open(0x808080);
    EXPECT_EQ(stripMarkerTop(), -5);
    EXPECT_EQ(rectangleMarker().x(), -7);
    EXPECT_EQ(fields(), "0 0 50 128 128 128");

    // From a hue of 200, black keeps hue and saturation, grey the hue.
    open(0xFFAA00);
    // 0xFFAA00 is red 0, green 170 and blue 255. Blue peaks, so the hue is 240 + 60 × (0 − 170) /
    // 255 = 200.
    EXPECT_EQ(fields(), "200 100 100 0 170 255");
    QTest::mouseClick(image("RectangleImage"), Qt::LeftButton, {}, QPoint(255, 255));
    // The bottom right has zero value, so the colour is black, yet the hue and saturation fields
    // keep 200 and 100.
    EXPECT_EQ(fields(), "200 100 0 0 0 0");
    QTest::mouseClick(image("RectangleImage"), Qt::LeftButton, {}, QPoint(0, 128));
    // Row 128 gives value 127/255, shown as 50, at zero saturation. That makes grey 127 while the
    // hue field stays 200.
    EXPECT_EQ(fields(), "200 0 50 127 127 127");
}

TEST_F(ColorDialogTest, TypingIntoAFieldUpdatesTheOthers)
{
    open(0x000000);
    clickAndType(field("RField"), "256");
    EXPECT_EQ(field("RField")->text(), "255") << "clamped by the field";
    EXPECT_EQ(fields(), "0 100 100 255 0 0");
    EXPECT_EQ(web()->text(), "FF0000");
    EXPECT_TRUE(field("RField")->hasFocus());
    // A colour typed into a number field is palette-relative.
    EXPECT_EQ(dialog->CurrentColor(), MakePaletteRGB(255, 0, 0));

    clickAndType(field("HField"), "120");
    EXPECT_EQ(fields(), "120 100 100 0 255 0");
    EXPECT_EQ(web()->text(), "00FF00");
    EXPECT_EQ(rectanglePixel(255, 0), qRgb(0, 255, 0)) << "the rectangle follows the hue";
    // Hue 120 of 360 falls on strip row 120 × 255 / 360 = 85.
    EXPECT_EQ(stripMarkerTop(), 85 - 4);

    // The hex text follows a colour typed into the web field, too.
    clickAndType(web(), "123456");
    EXPECT_EQ(dialog->ColorHex(), "123456");
    EXPECT_EQ(dialog->CurrentColor(), 0x563412) << "no palette flag from the web field";
    EXPECT_EQ(fields().section(' ', 3), "18 52 86");
}

TEST_F(ColorDialogTest, WebSafeClicksGiveMultiplesOf51)
{
    // 0x3366CC is red 0xCC, green 0x66 and blue 0x33, none of them a multiple of 51 to start with.
    open(0x3366CC);
    QTest::mouseClick(child<QCheckBox>("WebSafeCheckBox"), Qt::LeftButton);
    ASSERT_TRUE(child<QCheckBox>("WebSafeCheckBox")->isChecked());
    EXPECT_TRUE(dialog->Options().testFlag(cdpWebSafeChecked));
    // These are scattered points in the rectangle. Each click must round the channels to multiples
    // of 51 and make the web-safe swatch match the selected one. The marker must still sit at the
    // exact point clicked, not a rounded one.
    for (QPoint at : {QPoint(10, 10), QPoint(200, 37), QPoint(128, 250), QPoint(77, 140)}) {
        QTest::mouseClick(image("RectangleImage"), Qt::LeftButton, {}, at);
        const int r = field("RField")->Value(), g = field("GField")->Value(),
                  b = field("BField")->Value();
        EXPECT_TRUE(r % 51 == 0 && g % 51 == 0 && b % 51 == 0) << r << " " << g << " " << b;
        EXPECT_EQ(image("WebSafeSelectedColorImage")->fill(), image("SelectedColorImage")->fill());
        EXPECT_EQ(rectangleMarker(), at - QPoint(7, 7));
    }
    EXPECT_TRUE(AllWebSafe(image("SpectrumImage")->image().pixel(5, 100)));
}

TEST_F(ColorDialogTest, ModeKeyCyclesAndTheModeOutlivesTheDialog)
{
    open(0x0000FF);
    const char* radios[]
        = {"RModeRadioButton", "GModeRadioButton", "BModeRadioButton", "HModeRadioButton"};
    // Starting in hue mode, each M press steps to red, green, blue and back to hue.
    for (const char* radio : radios) {
        QTest::keyClick(dialog.get(), Qt::Key_M);
        EXPECT_TRUE(child<QRadioButton>(radio)->isChecked()) << radio;
    }
    // The preview mode is read without a dialog, so it lives in class-wide state.
    EXPECT_EQ(TKivoColorSelectForm::CurrentPreviewMode(), PreviewMode::HSV);

    // Green mode, for pure red: the strip is at full green's opposite end.
    QTest::keyClick(dialog.get(), Qt::Key_M);
    // From hue mode two presses reach green mode. Pure red has zero green, and the strip shows
    // that at its last row, 255.
    QTest::keyClick(dialog.get(), Qt::Key_M);
    EXPECT_EQ(stripMarkerTop(), 255 - 4);
    QTest::mouseClick(child<QPushButton>("CancelButton"), Qt::LeftButton);

    open(0x00FF00);
    EXPECT_TRUE(child<QRadioButton>("GModeRadioButton")->isChecked());
    EXPECT_EQ(TKivoColorSelectForm::CurrentPreviewMode(), PreviewMode::Green);
    // Destroying the dialog here shows that the saved mode does not depend on any one dialog.
    dialog.reset();

    // Opening with web-safe rounding starts from HSV.
    open(0x00FF00, cdpWebSafeChecked);
    EXPECT_TRUE(child<QRadioButton>("HModeRadioButton")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("WebSafeCheckBox")->isChecked());
}

TEST_F(ColorDialogTest, LetterKeys)
{
    struct Case
    {
        const char* name;
        const char* focusFirst; // a field clicked before the key, or null
        Qt::Key key;
        const char* focused; // the widget that has the focus afterwards
        const char* webText; // the web field's text afterwards
    };
    // Every case opens on 0x996633, whose web text is "336699". H, S, V, R, G and B move the focus
    // to the matching field, and another letter such as X moves it to the web field; none of them
    // changes the colour. Inside the web field B is a hex digit, so the text becomes "00000B". A 7
    // typed over the blue field sets blue to 7, which gives "336607".
    const Case cases[] = {
        {"H", nullptr, Qt::Key_H, "HField", "336699"},
        {"S", nullptr, Qt::Key_S, "SField", "336699"},
        {"V", "RField", Qt::Key_V, "VField", "336699"},
        {"R", nullptr, Qt::Key_R, "RField", "336699"},
        {"G", "HField", Qt::Key_G, "GField", "336699"},
        {"B elsewhere focuses blue", "RField", Qt::Key_B, "BField", "336699"},
        {"B in the web field is a digit", "WebField", Qt::Key_B, "WebField", "00000B"},
        {"X", nullptr, Qt::Key_X, "WebField", "336699"},
        {"a digit passes on into a field", "BField", Qt::Key_7, "BField", "336607"},
    };
    for (const Case& c : cases) {
        open(0x996633);
        // Selecting the field's text makes the next key replace the whole value.
        if (c.focusFirst) {
            QWidget* w = child(c.focusFirst);
            QTest::mouseClick(w, Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        }
        // The key goes to whichever widget holds focus, because focus decides whether a letter
        // acts as a digit. With no focused widget the dialog takes it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
        QTest::keyClick(target, c.key);
        EXPECT_EQ(QApplication::focusWidget(), child(c.focused)) << c.name;
        EXPECT_EQ(web()->text(), QString::fromLatin1(c.webText)) << c.name;
    }
}

TEST_F(ColorDialogTest, SwatchesAndTheirKeys)
{
    open(0x2080E0);
    clickAndType(web(), "123456");
    QTest::keyClick(dialog.get(), Qt::Key_I);
    EXPECT_EQ(web()->text(), "E08020") << "I selects the initial colour";
    // The nearest web-safe level of each channel E0, 80 and 20, that is 224, 128 and 32, is 204,
    // 153 and 51. That gives CC 99 33, as a palette-relative colour.
    QTest::keyClick(dialog.get(), Qt::Key_N);
    EXPECT_EQ(web()->text(), "CC9933") << "N selects the nearest web-safe colour";
    EXPECT_EQ(dialog->CurrentColor(), MakePaletteRGB(0xCC, 0x99, 0x33));

    clickAndType(web(), "123456");
    QTest::mouseClick(image("InitialColorImage"), Qt::LeftButton);
    EXPECT_EQ(web()->text(), "E08020");
    // Clicking the web-safe swatch selects the same rounded colour as the N key.
    QTest::mouseClick(image("WebSafeSelectedColorImage"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(web()->text(), "CC9933");

    // W toggles the web-safe check box on and off.
    QTest::keyClick(dialog.get(), Qt::Key_W);
    EXPECT_TRUE(child<QCheckBox>("WebSafeCheckBox")->isChecked());
    QTest::keyClick(dialog.get(), Qt::Key_W);
    EXPECT_FALSE(child<QCheckBox>("WebSafeCheckBox")->isChecked());
}

TEST_F(ColorDialogTest, CancelRestoresTheInitialColourAndThePreview)
{
    struct Case
    {
        const char* name;
        bool escape;
    };
    // Cancel button and Escape must both reject the dialog. Clearing the previews each time makes
    // the checks see only this run's calls.
    for (const Case& c : {Case {"Cancel button", false}, Case {"Escape", true}}) {
        previews.clear();
        open(0x00FF00, cdpColorPreview);
        clickAndType(web(), "0000ff");
        ASSERT_FALSE(previews.empty()) << c.name;
        // "0000ff" is blue, so the preview carries it in the high byte as 0xFF0000.
        EXPECT_EQ(previews.back(), 0xFF0000) << c.name;
        if (c.escape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QTest::mouseClick(child<QPushButton>("CancelButton"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << c.name;
        EXPECT_EQ(dialog->Color(), 0x00FF00) << c.name;
        // Rejecting the dialog sends one last preview with the initial colour.
        EXPECT_EQ(previews.back(), 0x00FF00) << c.name;
    }
}

TEST_F(ColorDialogTest, NoPreviewCallsWithoutTheOption)
{
    open(0x00FF00);
    clickAndType(web(), "0000ff");
    QTest::mouseClick(child<QPushButton>("CancelButton"), Qt::LeftButton);
    EXPECT_TRUE(previews.empty());
}

TEST_F(ColorDialogTest, OkReturnsTheSelectedColour)
{
    open(0x00FF00);
    clickAndType(field("BField"), "128");
    // Return in a field accepts the dialog. The blue came from a number field, so the result is
    // palette-relative.
    QTest::keyClick(field("BField"), Qt::Key_Return);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Color(), MakePaletteRGB(0, 255, 128));
}

TEST_F(ColorDialogTest, StripDragRedrawsTheRectangle)
{
    open(0x0000FF);
    ColorImage* strip = image("SpectrumImage");
    const QImage stripBefore = strip->image();
    // Press at row 0, then drag along the strip to row 43 and on to row 170.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 0));
    QTest::mouseMove(strip, QPoint(10, 43));
    EXPECT_EQ(stripMarkerTop(), 43 - 4);
    QTest::mouseMove(strip, QPoint(10, 170));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(10, 170));
    EXPECT_EQ(stripMarkerTop(), 170 - 4);
    // Row 170 of 255 is hue 240: the top right of the rectangle is blue,
    // and the point there (still the top right) is the selected colour.
    EXPECT_EQ(rectanglePixel(255, 0), qRgb(0, 0, 255));
    EXPECT_EQ(fields(), "240 100 100 0 0 255");
    EXPECT_EQ(strip->image(), stripBefore) << "the strip is not redrawn while dragged";

    // A drag past the strip's end is held at its last row.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 250));
    QTest::mouseMove(strip, QPoint(10, 400));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(10, 400));
    EXPECT_EQ(stripMarkerTop(), 255 - 4);
}

TEST_F(ColorDialogTest, RectangleDragRedrawsTheStrip)
{
    open(0x0000FF);
    ColorImage* rect = image("RectangleImage");
    QTest::mousePress(rect, Qt::LeftButton, {}, QPoint(255, 0));
    // The drag leaves the rectangle at (−30, 300) and is held at (0, 255), the point with zero
    // saturation and zero value, which is black.
    QTest::mouseMove(rect, QPoint(128, 128));
    QTest::mouseMove(rect, QPoint(-30, 300));
    QTest::mouseRelease(rect, Qt::LeftButton, {}, QPoint(-30, 300));
    EXPECT_EQ(rectangleMarker(), QPoint(-7, 255 - 7)) << "held inside the rectangle";
    EXPECT_EQ(fields().section(' ', 3), "0 0 0");
    // At the bottom left the strip is black at every hue.
    EXPECT_EQ(image("SpectrumImage")->image().pixel(5, 128), qRgb(0, 0, 0));

    // A press on the marker drags the point below it.
    ColorImage* marker = image("ColorCursorImage");
    // (7, 7) is the marker's centre in its own coordinates, which here is the rectangle point (0,
    // 255). Moving 100 right and 155 up lands on (100, 100). The release at (7, 7) is counted from
    // the marker's new place, so the point stays put.
    QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(7, 7));
    QTest::mouseMove(marker, QPoint(7 + 100, 7 - 155));
    QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_EQ(rectangleMarker(), QPoint(100 - 7, 100 - 7));
    // The expected channels are read from the painted pixel, so the test checks that the fields
    // agree with the drawing without hard-coding them.
    const QRgb drawn = rectanglePixel(100, 100);
    EXPECT_EQ(fields().section(' ', 3),
        QString("%1 %2 %3").arg(qRed(drawn)).arg(qGreen(drawn)).arg(qBlue(drawn)));
}
