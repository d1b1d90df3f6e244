/*
 * Tests how TKivoMenuLabel draws its shape and caption, sizes itself and reacts to accelerators
 * and clicks. The fixture gives an 84 x 17 label, inside a host that is not shown, the colours of
 * an active caption label: kFrame fill and kCaptionText text. Most tests render the label alone on
 * the sentinel colour and find the text as ink that is neither frame nor sentinel. CountColour
 * allows for smoothed text, and some checks allow a pixel or two for font side bearings.
 */
#include "controls/KivoMenuLabel.h"

#include "RenderHelpers.h"

#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// kFrame and kInactiveText hold the same value, (100, 100, 100).
const QColor kFrame(100, 100, 100);
const QColor kCaptionText(255, 255, 255);
const QColor kStrip(214, 214, 214);
const QColor kInactiveText(100, 100, 100);

std::string Name(const QColor& colour)
{
    return colour.name().toStdString();
}

std::string Px(const QImage& image, int x, int y)
{
    return Name(image.pixelColor(x, y));
}

// Counts the pixels in `area` within a few steps of `colour` in every
// channel (text edges are smoothed, strokes nearly reach the pen colour).
int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each boolean adds 0 or 1. The limit of 8 per channel accepts smoothed pixels close
            // to the pen colour.
            count += std::abs(qRed(p) - colour.red()) <= 8
                && std::abs(qGreen(p) - colour.green()) <= 8
                && std::abs(qBlue(p) - colour.blue()) <= 8;
        }
    }
    return count;
}

class KivoMenuLabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setGeometry(100, 100, 600, 200);
        label = new TKivoMenuLabel(&host);
        // Because the label is 17 high, its slant starts at x 84 - 17 = 67 on the top row.
        label->setGeometry(0, 0, 84, 17);
        // The colours the main window gives every caption label.
        label->setColor(kStrip);
        label->setFontColor(kInactiveText);
        label->setActiveColor(kFrame);
        label->setActiveFontColor(kCaptionText);
        label->setActive(true);
    }

    QImage render() { return RenderOnSentinel(label); }

    QWidget host;
    TKivoMenuLabel* label = nullptr;
};

} // namespace

TEST_F(KivoMenuLabelTest, ShapeEndsInASlant)
{
    const QImage image = render();
    // Each row is filled up to the slant, which runs from x = W - H at the
    // top to the bottom-right corner.
    for (int y = 0; y < 17; ++y) {
        EXPECT_EQ(Px(image, 0, y), Name(kFrame)) << "row " << y;
        // On row y the last filled column is 66 + y and the next one is unpainted. Row 0 fills
        // 0..66 and row 16 fills 0..82, matching LabelShapeRowWidth's 67 and 83.
        EXPECT_EQ(Px(image, 84 - 17 + y - 1, y), Name(kFrame)) << "row " << y;
        EXPECT_EQ(Px(image, 84 - 17 + y, y), Name(kSentinel)) << "row " << y;
    }
}

TEST_F(KivoMenuLabelTest, CentredCaptionClippedBeforeTheSlant)
{
    const QString caption = QStringLiteral("エディタ");
    label->setCaption(caption);
    label->setAlignment(LabelAlignment::Center);
    const QFontMetrics fm = label->fontMetrics();
    const int w = fm.horizontalAdvance(caption);
    // Centres the text in the width left after the slant (the height) and 2 more pixels. For w =
    // 40: (84 - 17 - 40 - 2) / 2 = 12, the same as the LinePositions "centre" case.
    const int x = (84 - 17 - w - 2) / 2;

    const QImage image = render();
    // Pixels that are neither frame nor sentinel belong to the caption text.
    const QRect ink = InkBounds(image, image.rect(), {kFrame, kSentinel});
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), x - 1);
    EXPECT_LE(ink.left(), x + 2);
    EXPECT_LE(ink.right(), x + w);
    EXPECT_GT(CountColour(image, ink, kCaptionText), 0) << "drawn in the active font colour";

    // A longer caption is cut at the clipping rectangle (1, 1) - (66, 16).
    label->setCaption(QStringLiteral("エディタエディタエディタ"));
    const QImage wide = render();
    // The ink bounds equal their intersection with the clip, so no text pixel lies outside it.
    EXPECT_EQ(InkBounds(wide, wide.rect(), {kFrame, kSentinel}) & QRect(1, 1, 65, 15),
        InkBounds(wide, wide.rect(), {kFrame, kSentinel}));
    // Reaching at least x 60 shows the long text runs right up to the clip rather than being
    // dropped.
    EXPECT_GE(InkBounds(wide, wide.rect(), {kFrame, kSentinel}).right(), 60);
}

TEST_F(KivoMenuLabelTest, LeftAlignedCaptionLosesItsFirstColumn)
{
    label->setCaption("WWWWW");
    label->setAlignment(LabelAlignment::Left);
    const QImage clipped = render();
    // With left alignment the text would start at x 0, but column 0 shows only frame colour
    // because of the clip.
    EXPECT_TRUE(InkBounds(clipped, QRect(0, 0, 1, 17), {kFrame}).isEmpty());

    // Without the clip the same text would reach column 0: the first "W"
    // touches it in the unclipped text drawn by hand.
    QImage plain(84, 17, QImage::Format_ARGB32);
    plain.fill(kFrame);
    QPainter p(&plain);
    p.setFont(label->font());
    p.setPen(kCaptionText);
    // The baseline is the vertically centred line top plus the ascent.
    p.drawText(QPoint(0, (17 - label->fontMetrics().height()) / 2 + label->fontMetrics().ascent()),
        "WWWWW");
    p.end();
    EXPECT_FALSE(InkBounds(plain, QRect(0, 0, 1, 17), {kFrame}).isEmpty());
}

TEST_F(KivoMenuLabelTest, LinesCentredAsABlock)
{
    label->setGeometry(0, 0, 84, 40);
    label->setCaption("Ab\r\nCd");
    const int lh = label->fontMetrics().height();
    // With a line height of 13 this gives y0 = (40 - 26) / 2 = 7, matching the LinePositions
    // two-line case.
    const int y0 = (40 - 2 * lh) / 2;

    const QImage image = render();
    const QRect all = InkBounds(image, image.rect(), {kFrame, kSentinel});
    EXPECT_GE(all.top(), y0);
    EXPECT_LT(all.bottom(), y0 + 2 * lh);
    // Each of the two line bands must hold some ink, so the text really is on two lines.
    EXPECT_FALSE(InkBounds(image, QRect(0, y0, 84, lh), {kFrame, kSentinel}).isEmpty());
    EXPECT_FALSE(InkBounds(image, QRect(0, y0 + lh, 84, lh), {kFrame, kSentinel}).isEmpty());

    label->setCaption("Ab\nCd");
    const QImage one = render();
    const QRect single = InkBounds(one, one.rect(), {kFrame, kSentinel});
    // The text fits in less than one line height, so it was drawn as one line.
    EXPECT_LT(single.height(), lh) << "a line feed alone does not break the line";
}

TEST_F(KivoMenuLabelTest, TransparentLabelDrawsOnlyItsText)
{
    const QColor parentColour(0, 160, 0);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, parentColour);
    host.setPalette(pal);
    host.setAutoFillBackground(true);
    label->setCaption("A");
    label->setTransparent(true);

    QImage image(host.size(), QImage::Format_ARGB32);
    // Renders the host, so the parent's green background takes part and shows wherever the label
    // draws nothing.
    host.render(&image);
    EXPECT_EQ(Px(image, 2, 2), Name(parentColour));
    EXPECT_EQ(Px(image, 80, 15), Name(parentColour)) << "under the slant";
    EXPECT_GT(CountColour(image, QRect(0, 0, 84, 17), kCaptionText), 0);
    // A transparent label draws none of its active fill.
    EXPECT_EQ(CountColour(image, QRect(0, 0, 84, 17), kFrame), 0);
}

TEST_F(KivoMenuLabelTest, InactiveLookUsesColorAndFontColour)
{
    label->setCaption("エディタ");
    label->setActive(false);
    const QImage image = render();
    EXPECT_EQ(Px(image, 0, 0), Name(kStrip));
    EXPECT_GT(CountColour(image, image.rect(), kInactiveText), 0);
    // The inactive look draws no pixels in the active caption colour.
    EXPECT_EQ(CountColour(image, image.rect(), kCaptionText), 0);

    // The colours apply to a disabled label as well.
    label->setEnabled(false);
    // Disabling changes nothing: the render is identical to the enabled inactive one.
    EXPECT_EQ(render(), image);
}

TEST_F(KivoMenuLabelTest, AutoSizeFollowsTheCaption)
{
    struct Case
    {
        const char* name;
        QString caption;
        bool showAccelChar;
        QString measured; // what the width is measured on
        LabelAlignment alignment;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("エディタ"), true, QStringLiteral("エディタ"),
            LabelAlignment::Center},
        {"accelerator mark", "&Files", true, "Files", LabelAlignment::Left},
        {"mark shown as text", "&Files", false, "&Files", LabelAlignment::Left},
        {"empty", "", true, " ", LabelAlignment::Left},
        {"only the mark", "&", true, " ", LabelAlignment::Left},
        {"right alignment keeps the right edge", "Options", true, "Options", LabelAlignment::Right},
        {"widest line", "a\r\nlonger line", true, "longer line", LabelAlignment::Left},
    };
    for (const Case& c : cases) {
        // Auto size is turned off before the geometry is reset, so each case starts at 65 x 17 and
        // the resize only happens when it is turned back on.
        label->setAutoSize(false);
        label->setGeometry(100, 20, 65, 17);
        label->setCaption(c.caption);
        label->setAlignment(c.alignment);
        label->setShowAccelChar(c.showAccelChar);
        label->setAutoSize(true);

        const int width = label->fontMetrics().horizontalAdvance(c.measured);
        // The expected width is the text advance plus twice the height; for 50 pixels of text that
        // is 50 + 34 = 84. An empty caption, or one that is only the mark, is measured as a single
        // space.
        EXPECT_NEAR(label->width(), width + 2 * 17, 1) << c.name;
        EXPECT_EQ(label->height(), 17) << c.name;
        if (c.alignment == LabelAlignment::Right)
            EXPECT_EQ(label->geometry().right(), 164) << c.name;
        else
            EXPECT_EQ(label->x(), 100) << c.name;
    }

    // Caption and font changes resize it.
    label->setCaption("x");
    const int narrow = label->width();
    QFont big = label->font();
    big.setPixelSize(40);
    label->setFont(big);
    EXPECT_GT(label->width(), narrow);
}

TEST_F(KivoMenuLabelTest, AcceleratorFocusesTheFocusControl)
{
    auto* edit = new QLineEdit(&host);
    edit->setGeometry(0, 30, 100, 20);
    auto* other = new QLineEdit(&host);
    other->setGeometry(0, 60, 100, 20);
    label->setCaption("&Name");
    label->setFocusControl(edit);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    other->setFocus();

    QTest::keyClick(&host, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(edit->hasFocus());
    // The label takes the key, so no "n" is typed into the edit.
    EXPECT_TRUE(edit->text().isEmpty()) << "the key is consumed";

    other->setFocus();
    label->setShowAccelChar(false);
    QTest::keyClick(&host, Qt::Key_N, Qt::AltModifier);
    // With showAccelChar off, Alt+N does not move the focus.
    EXPECT_TRUE(other->hasFocus());

    delete edit;
    // Deleting the focus control clears the label's pointer to it.
    EXPECT_EQ(label->focusControl(), nullptr);
}

TEST_F(KivoMenuLabelTest, DefaultsAndClick)
{
    TKivoMenuLabel fresh;
    EXPECT_EQ(fresh.size(), QSize(65, 17));
    EXPECT_FALSE(fresh.isActive());
    EXPECT_EQ(fresh.activeColor(), QColor(Qt::black));
    EXPECT_EQ(fresh.focusPolicy(), Qt::NoFocus);

    QSignalSpy clicks(label, &TKivoMenuLabel::clicked);
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // A press followed by a release at x 200, off the label, does not add a click, so the count
    // stays at the one from mouseClick.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(KivoMenuLabelTest, AmpersandIsDrawnAsText)
{
    label->setGeometry(0, 0, 200, 17);
    label->setCaption("A&B");
    const QImage marked = render();
    label->setCaption("AB");
    const QImage plain = render();
    const int markedWidth = InkBounds(marked, marked.rect(), {kFrame, kSentinel}).width();
    const int plainWidth = InkBounds(plain, plain.rect(), {kFrame, kSentinel}).width();
    // With an ampersand in the caption, the marked text is wider by about one ampersand's advance,
    // so "&" is drawn rather than taken as a mark.
    EXPECT_GE(markedWidth - plainWidth, label->fontMetrics().horizontalAdvance("&") - 1);
}
