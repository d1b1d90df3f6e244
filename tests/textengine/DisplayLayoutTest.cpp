// A long line without wrap is laid out in windows around what is on screen:
// its x positions must agree with the whole line laid out at once, and the
// window must follow the screen.
#include "textengine/DisplayLayout.h"
#include "RandomText.h"
#include "textengine/TextStore.h"

#include <QTextLayout>
#include <gtest/gtest.h>
#include <random>

namespace {

TEST(DisplayLayout, ALongLineWithoutWrapIsLaidOutInWindowsThatAgreeWithTheWholeLine)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    std::mt19937 rng(5);
    QString line;
    while (line.size() < 40000)
        line += RandomText(rng, 50, false); // words, Japanese, pairs
    line.replace(u'\t', u' ');
    const TextStore text(line);
    DisplayLayout layout(text);
    layout.SetFont(font);
    ASSERT_FALSE(layout.Wrapping());

    QTextLayout whole(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(DisplayLayout::kTabStop);
    whole.setTextOption(option);
    whole.beginLayout();
    QTextLine all = whole.createLine();
    all.setLineWidth(1e9);
    whole.endLayout();

    qreal worst = 0;
    for (int c = 0; c <= line.size(); c += 373) {
        if (c < line.size() && line[c].isLowSurrogate())
            continue;
        const qreal x = layout.XOf(0, c);
        worst = qMax(worst, qAbs(x - all.cursorToX(c)));
        EXPECT_EQ(layout.ColumnAt(0, 0, x), c) << "x " << x;
    }
    EXPECT_LE(worst, 2.0) << "the windows drift from the whole line";
    std::printf("windows vs the whole line: at most %.2f px apart\n", double(worst));

    const qreal width = all.naturalTextWidth();
    for (const qreal left : {0.0, 5000.0, width / 2, width - 800}) {
        layout.SetVisibleX(left, left + 800);
        QTextLayout& row = layout.Row(0, 0);
        const QTextLine l = row.lineAt(0);
        EXPECT_LE(l.x(), left) << left;
        EXPECT_GE(l.x() + l.naturalTextWidth(), qMin(left + 800, width) - 1) << left;
        EXPECT_LT(row.text().size(), line.size() / 2) << "a window, not the whole line";
        EXPECT_EQ(row.text(), line.mid(layout.RowTextStart(0, 0), row.text().size()));
    }
}

// Tab stops count from the start of the whole line: a long line with tabs
// is laid out whole, however long.
TEST(DisplayLayout, ALongLineWithTabsIsLaidOutWhole)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const QString line = QStringLiteral("a\tword 日本語\t").repeated(2000);
    const TextStore text(line);
    DisplayLayout layout(text);
    layout.SetFont(font);
    layout.SetVisibleX(20000, 20800);
    EXPECT_EQ(layout.Row(0, 0).text(), line);
    EXPECT_EQ(layout.RowTextStart(0, 0), 0);
}

} // namespace
