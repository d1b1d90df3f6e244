/*
 * Checks the window's colour scheme. StripColorFor derives a strip colour from a button face, and
 * LayoutColours::FromButtonFace combines that strip with fixed frame and caption colours. The
 * window then applies the set to its panels, strips and menu labels. The first two tests check
 * plain values; the third uses WindowFixture's form and compares palettes, label colours and
 * rendered pixels against form->Colours(). Each table-driven loop names its failing case, either
 * with the streamed colour name or with SCOPED_TRACE.
 */
#include "WindowFixture.h"

#include "window/LayoutColours.h"
#include "window/SidePanel.h"
#include "controls/ButtonColors.h"
#include "controls/KivoMenuLabel.h"

#include <QLabel>

TEST(StripColor, TwentyFiveDarkerPerChannelWrappingBelowZero)
{
    struct Case
    {
        QColor face;
        QColor strip;
    };
    // Each channel drops by 25 modulo 256, so 24,25,26 becomes 255,0,1 and 0,10,240 becomes
    // 231,241,215.
    const Case cases[] = {
        {QColor(212, 208, 200), QColor(187, 183, 175)},
        {QColor(24, 25, 26), QColor(255, 0, 1)},
        {QColor(0, 10, 240), QColor(231, 241, 215)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripColorFor(c.face), c.strip) << c.face.name().toStdString();
}

TEST(LayoutColours, FixedFramesAndCaptions)
{
    const LayoutColours c = LayoutColours::FromButtonFace(QColor(212, 208, 200));
    // The frame and inactive caption colours stay fixed whatever the face; only the strip follows
    // it, here 212,208,200 minus 25 each.
    EXPECT_EQ(c.FrameColor, QColor(100, 100, 100));
    EXPECT_EQ(c.StripColor, QColor(187, 183, 175));
    EXPECT_EQ(c.CaptionTextColor, QColor(Qt::white));
    EXPECT_EQ(c.InactiveCaptionTextColor, QColor(100, 100, 100));
}

using WindowColours = WindowFixture;

TEST_F(WindowColours, FramesStripsAndCaptionLabels)
{
    const WindowTree& t = form->ui();
    const LayoutColours& c = form->Colours();
    struct Case
    {
        QWidget* widget;
        QColor colour;
    };
    // PnlIESub is the one widget that takes the system button shadow rather than FrameColor.
    const Case cases[] = {
        {t.pnlView, c.FrameColor},
        {t.lblView, c.StripColor},
        {t.lbl4, c.StripColor},
        {t.memoStatus, c.StripColor},
        {t.pnlEditorSub, c.FrameColor},
        {t.PnlFLSub, c.FrameColor},
        {t.PnlFRSub, c.FrameColor},
        {t.pnlOpSub, c.FrameColor},
        {t.PnlIESub, SystemButtonShadow()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.widget->objectName().toStdString());
        // Qt paints the palette's Window colour only when autoFillBackground is on, so both are
        // checked.
        EXPECT_TRUE(k.widget->autoFillBackground());
        EXPECT_EQ(k.widget->palette().color(QPalette::Window), k.colour);
    }
    const auto labels = form->findChildren<TKivoMenuLabel*>();
    EXPECT_EQ(labels.size(), 7) << "five side panels' captions, the Options panel's two headings";
    for (const TKivoMenuLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->color(), c.StripColor);
        EXPECT_EQ(label->fontColor(), c.InactiveCaptionTextColor);
        EXPECT_EQ(label->activeColor(), c.FrameColor);
        EXPECT_EQ(label->activeFontColor(), c.CaptionTextColor);
    }
    // Rendered: white text on the frame colour, the frame around the body.
    const QImage shot = t.pnlEditor->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), c.FrameColor);
    EXPECT_EQ(QColor(shot.pixel(0, t.pnlEditor->height() - 1)), c.FrameColor);
}
