/*
 * Drives TKivoColorButton and TKivoColorSelect through their real colour dialog. Each test gives
 * WhenDialogOpens an action that works the dialog's named children and then closes it, so the
 * click or Execute call that opens the modal dialog can return. The test asserts waitForIt before
 * checking anything else. QSignalSpy counts the button's OnChange and the selector's OnShow and
 * OnClose signals. Grabbed images of the button check what it paints.
 */
#include "colour/ColorImage.h"
#include "colour/IntEdit.h"
#include "colour/KivoColorButton.h"
#include "colour/KivoColorSelect.h"
#include "colour/WebEdit.h"
#include "support/WhenDialogOpens.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Finds a dialog child by its object name. findChild returns null when no child of type T has that
// name.
template <class T> T* Find(TKivoColorSelectForm* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

void ClickOk(TKivoColorSelectForm* dialog)
{
    QTest::mouseClick(Find<QPushButton>(dialog, "OKButton"), Qt::LeftButton);
}

// The click focuses the field and Ctrl+A selects its text, so the typed keys replace the old value
// instead of adding to it.
void TypeInto(QWidget* field, const char* keys)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(keys));
}

class ColorButtonTest : public ::testing::Test
{
protected:
    // The mouse clicks in the tests need a window that is shown on screen, so SetUp waits until
    // the window is exposed. The button is 80 by 24 here, and later pixel checks depend on that
    // height.
    void SetUp() override
    {
        window.setGeometry(60, 50, 700, 300);
        button = new TKivoColorButton(QStringLiteral("FG"), &window);
        button->setGeometry(10, 10, 80, 24);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    TKivoColorButton* button = nullptr;
};

} // namespace

TEST_F(ColorButtonTest, ClickOpensTheDialogOnTheButtonsColourBelowTheWindowTop)
{
    button->SetColor(0xFFFFFF);
    QSignalSpy changes(button, &TKivoColorButton::OnChange);
    TColor initial = -1;
    // The action records the colour the dialog opened with and presses OK, so the mouse click two
    // lines down can return from the modal dialog.
    WhenDialogOpens dialog([&](TKivoColorSelectForm* d) {
        initial = d->InitialColor();
        ClickOk(d);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(dialog.waitForIt());
    EXPECT_EQ(initial, 0xFFFFFF);
    EXPECT_EQ(dialog.dialogGeometry().top(), window.frameGeometry().top() + 100);
    EXPECT_EQ(dialog.dialogGeometry().left(), (window.frameGeometry().width() - 432) / 2);
    EXPECT_EQ(changes.count(), 1) << "OK without a change still assigns once";
    EXPECT_EQ(button->Color(), 0xFFFFFF);
}

TEST_F(ColorButtonTest, ChosenColourKindDependsOnWhereItCameFrom)
{
    struct Case
    {
        const char* name;
        DialogAction choose;
        TColor want;
    };
    // Each case starts from black. The number fields and the web-safe swatch give palette-relative
    // colours, built with MakePaletteRGB. The web field and the rectangle give plain ones. For
    // example, "3380fe" reads as red 0x33, green 0x80 and blue 0xFE, stored low byte first as
    // 0xFE8033. Its web-safe swatch rounds each channel to a multiple of 51, which gives 51, 153
    // and 255.
    const Case cases[] = {
        {"number field: palette-relative",
            [](TKivoColorSelectForm* d) { TypeInto(Find<TIntEdit>(d, "GField"), "128"); },
            MakePaletteRGB(0, 128, 0)},
        {"web-safe swatch: palette-relative",
            [](TKivoColorSelectForm* d) {
                TypeInto(Find<TWebEdit>(d, "WebField"), "3380fe");
                QTest::mouseClick(Find<ColorImage>(d, "WebSafeSelectedColorImage"), Qt::LeftButton);
            },
            MakePaletteRGB(51, 153, 255)},
        {"web field: plain",
            [](TKivoColorSelectForm* d) { TypeInto(Find<TWebEdit>(d, "WebField"), "3380fe"); },
            0xFE8033},
        {"rectangle: plain",
            [](TKivoColorSelectForm* d) {
                // Black opens with the red hue: the top right is pure red.
                QTest::mouseClick(
                    Find<ColorImage>(d, "RectangleImage"), Qt::LeftButton, {}, QPoint(255, 0));
            },
            0x0000FF},
    };
    for (const Case& c : cases) {
        button->SetColor(0);
        // A new spy for each case makes each count start from zero.
        QSignalSpy changes(button, &TKivoColorButton::OnChange);
        WhenDialogOpens dialog([&](TKivoColorSelectForm* d) {
            c.choose(d);
            ClickOk(d);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(dialog.waitForIt()) << c.name;
        EXPECT_EQ(button->Color(), c.want) << c.name;
        EXPECT_EQ(changes.count(), 1) << c.name;
    }
}

TEST_F(ColorButtonTest, CancelAfterBrowsingLeavesTheSwatch)
{
    button->SetColor(0x00FF00);
    // The painted face is captured before the dialog opens, so the test can show pixel for pixel
    // that cancelling repaints nothing new.
    const QImage before = button->grab().toImage();
    QSignalSpy changes(button, &TKivoColorButton::OnChange);
    WhenDialogOpens dialog([](TKivoColorSelectForm* d) {
        TypeInto(Find<TWebEdit>(d, "WebField"), "123456");
        // Escape in the web field rejects the dialog after the colour was edited.
        QTest::keyClick(Find<TWebEdit>(d, "WebField"), Qt::Key_Escape);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(dialog.waitForIt());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(button->Color(), 0x00FF00);
    EXPECT_EQ(button->grab().toImage(), before);
}

TEST_F(ColorButtonTest, SettingColourAlwaysRaisesOnChangeAndPaintsTheSwatch)
{
    TKivoColorButton fresh;
    EXPECT_EQ(fresh.Color(), clBtnFace);
    QSignalSpy changes(button, &TKivoColorButton::OnChange);
    button->SetColor(0x0000FF);
    // Setting the same colour a second time is still counted, so SetColor does not compare against
    // the old colour.
    button->SetColor(0x0000FF);
    EXPECT_EQ(changes.count(), 2);

    const QImage face = button->grab().toImage();
    const int h = button->height();
    // 0x0000FF holds red in its low byte, so the swatch centre paints pure red. On a 24-high
    // button the centre is at (12, 12).
    EXPECT_EQ(face.pixelColor(h / 2, h / 2), QColor(255, 0, 0)) << "swatch inside";
    EXPECT_EQ(face.pixelColor(5, 5), QColor(Qt::black)) << "swatch outline";
    // The outline spans pixels 5 to h − 6, which is 5 to 18 for h = 24. Pixel 19 already lies
    // outside it.
    EXPECT_EQ(face.pixelColor(h - 6, h - 6), QColor(Qt::black)) << "14 x 14 for 24 high";
    EXPECT_NE(face.pixelColor(h - 5, h / 2), QColor(Qt::black));
    bool captionInk = false;
    // Scans columns from h to two short of the right edge, on rows 4 to h − 5. Any pixel there in
    // the palette's button-text colour counts as caption ink.
    for (int x = h; x < button->width() - 2 && !captionInk; ++x)
        for (int y = 4; y < h - 4; ++y)
            captionInk |= face.pixelColor(x, y) == button->palette().color(QPalette::ButtonText);
    EXPECT_TRUE(captionInk) << "the caption right of the swatch";
}

// With cdpColorPreview set, the preview callback runs while the colour is edited. The last call on
// Cancel carries the original colour back. OK with "0000ff" stores blue in the high byte, and
// ColorHex gives the typed digits in upper case.
TEST(KivoColorSelectTest, ExecuteReportsShowAndCloseAndKeepsColourOnCancel)
{
    TKivoColorSelect select;
    select.Color = 0x00FF00;
    select.Options = cdpColorPreview;
    std::vector<TColor> previews;
    select.OnColorPreview = [&](QObject*, TColor c) { previews.push_back(c); };
    QSignalSpy shows(&select, &TKivoColorSelect::OnShow);
    QSignalSpy closes(&select, &TKivoColorSelect::OnClose);
    WhenDialogOpens cancel([](TKivoColorSelectForm* d) {
        TypeInto(Find<TWebEdit>(d, "WebField"), "0000ff");
        QTest::mouseClick(Find<QPushButton>(d, "CancelButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(select.Execute());
    EXPECT_EQ(shows.count(), 1);
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(select.Color, 0x00FF00);
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back(), 0x00FF00);

    WhenDialogOpens ok([](TKivoColorSelectForm* d) {
        TypeInto(Find<TWebEdit>(d, "WebField"), "0000ff");
        ClickOk(d);
    });
    EXPECT_TRUE(select.Execute());
    EXPECT_EQ(select.Color, 0xFF0000);
    EXPECT_EQ(select.ColorHex, "0000FF");
}
