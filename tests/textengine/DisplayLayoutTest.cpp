// A long line without wrap is laid out in windows around what is on screen:
// its x positions must agree with the whole line laid out at once, and the
// window must follow the screen.
#include "textengine/DisplayLayout.h"
#include "RandomText.h"
#include "textengine/TextStore.h"

#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <thread>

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

// A big text's rows are counted on worker threads over a snapshot while the
// text goes on changing: what they count, with the edits made meanwhile
// carried over, must equal a count of the text as it ends up.
TEST(DisplayLayout, ACountOnWorkersCarriesOverTheEditsMadeMeanwhile)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    std::mt19937 rng(11);
    const auto pick
        = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (const qreal width : {300.0, 0.0}) {
        SCOPED_TRACE(width);
        TextStore text(RandomText(rng, 1500000));
        DisplayLayout layout(text);
        layout.SetFont(font);
        layout.SetWrapWidth(width);
        std::atomic<bool> done {false};
        layout.CountInBackground(text, [&done] { done = true; });
        ASSERT_TRUE(layout.CountingInBackground());

        for (int step = 0; step < 60; ++step) {
            qsizetype at = pick(0, int(text.Length()));
            const qsizetype length = qMin<qsizetype>(pick(0, 300), text.Length() - at);
            const QString insert = RandomText(rng, pick(0, 120));
            const qsizetype first = text.LineOf(at);
            const qsizetype removed = text.LineOf(at + length) - first + 1;
            const qsizetype linesBefore = text.LineCount();
            if (step % 3 == 0 && !insert.contains(u'\n') && removed == 1) {
                // An edit inside one line that the layout has broken already.
                layout.RowCount(first);
                const qsizetype column = at - text.LineStart(first);
                text.Replace(at, length, insert);
                layout.LineEdited(first, column, length, insert.size());
            } else {
                text.Replace(at, length, insert);
                layout.LinesReplaced(first, removed, removed + text.LineCount() - linesBefore);
            }
        }
        for (int i = 0; i < 6000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(done);
        EXPECT_TRUE(layout.AdoptCount());
        EXPECT_FALSE(layout.CountingInBackground());

        DisplayLayout fresh(text);
        fresh.SetFont(font);
        fresh.SetWrapWidth(width);
        fresh.CountAll();
        ASSERT_EQ(layout.Total(), fresh.Total());
        for (qsizetype line = 0; line < text.LineCount(); ++line)
            ASSERT_EQ(layout.FirstRowOf(line), fresh.FirstRowOf(line)) << "line " << line;
        EXPECT_EQ(layout.WidestLine(), fresh.WidestLine());
    }
}

// Changing the width while workers count stops them; nothing they counted
// for the old width is taken.
// The caret sent far down a big text just opened needs its row at once:
// the layout waits for the workers' count (with the edits made meanwhile)
// rather than count the same lines on its own thread.
TEST(DisplayLayout, ARowFarPastTheCountWaitsForTheWorkers)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    std::mt19937 rng(5);
    TextStore text(RandomText(rng, 3000000));
    ASSERT_GT(text.LineCount(), 2 * DisplayLayout::kWaitForWorkersFrom);
    DisplayLayout layout(text);
    layout.SetFont(font);
    layout.SetWrapWidth(300);
    layout.CountInBackground(text, [] {});
    const qsizetype line = text.LineCount() / 2;
    text.Insert(text.LineStart(line), QStringLiteral("typed\nwhile counting "));
    layout.LinesReplaced(line, 1, 2);
    layout.CountThrough(text.LineCount() - 1);
    EXPECT_FALSE(layout.CountingInBackground());
    EXPECT_TRUE(layout.AllCounted());
    DisplayLayout fresh(text);
    fresh.SetFont(font);
    fresh.SetWrapWidth(300);
    fresh.CountAll();
    EXPECT_EQ(layout.Total(), fresh.Total());
    EXPECT_EQ(layout.FirstRowOf(line + 1), fresh.FirstRowOf(line + 1));
}

TEST(DisplayLayout, ANewWidthCancelsTheWorkersCount)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    std::mt19937 rng(12);
    TextStore text(RandomText(rng, 400000));
    DisplayLayout layout(text);
    layout.SetFont(font);
    layout.SetWrapWidth(200);
    layout.CountInBackground(text, [] {});
    layout.SetWrapWidth(500);
    EXPECT_FALSE(layout.CountingInBackground());
    EXPECT_FALSE(layout.AllCounted());
    layout.CountAll();
    DisplayLayout fresh(text);
    fresh.SetFont(font);
    fresh.SetWrapWidth(500);
    fresh.CountAll();
    EXPECT_EQ(layout.Total(), fresh.Total());
}

// Keys in a long line of repeating text leave its rows past the screen to
// be filled again when idle. Settling them, or dropping the line's breaks
// before that, must leave the same rows and counts as a fresh layout.
// A key in a long line of repeating text moves every display line after
// it. The rows a screen past the key are filled at once and must be exact;
// rows laid out before the key keep their layouts only where their text is
// unchanged.
TEST(DisplayLayout, AKeyLeavesTheRowsOnAScreenPastItExact)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const QString line = QStringLiteral("<p>同じ文 the same words again, </p>").repeated(3000);
    TextStore text(QStringLiteral("first\n") + line);
    DisplayLayout layout(text);
    layout.SetFont(font);
    layout.SetWrapWidth(300);
    constexpr int kScreen = 300; // more than a key fills past it anyway
    layout.SetRowsOnScreen(kScreen);
    layout.CountAll();
    int provisional = 0;
    for (int key = 0; key < 40; ++key) {
        const qsizetype column = 5000 + key * 37;
        const int editRow = layout.RowOf(1, column);
        for (int row = qMax(0, editRow - 3); row < editRow + kScreen; ++row)
            layout.Row(1, row); // on screen: laid out
        const qsizetype at = text.LineStart(1) + column;
        if (key % 3 == 2) {
            text.Remove(at, 1);
            layout.LineEdited(1, column, 1, 0);
        } else {
            text.Insert(at, QStringLiteral("w"));
            layout.LineEdited(1, column, 0, 1);
        }
        provisional += layout.Unsettled();
        DisplayLayout fresh(text);
        fresh.SetFont(font);
        fresh.SetWrapWidth(300);
        const std::vector<int>& want = fresh.RowStarts(1);
        const std::vector<int>& got = layout.RowStarts(1);
        const QString now = text.Line(1);
        for (int row = 0; row <= editRow + kScreen; ++row) {
            ASSERT_EQ(got[std::size_t(row)], want[std::size_t(row)]) << "key " << key;
            const int end = row + 1 < int(want.size()) ? want[std::size_t(row) + 1] : now.size();
            ASSERT_EQ(layout.Row(1, row).text(),
                now.mid(want[std::size_t(row)], end - want[std::size_t(row)]))
                << "key " << key << " row " << row;
        }
    }
    EXPECT_GT(provisional, 0) << "some keys left rows past the screen to fill later";
}

TEST(DisplayLayout, RowsLeftToFillAfterKeysSettleToAFreshLayout)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const QString line = QStringLiteral("<p>同じ文 the same words again, </p>").repeated(6000);
    for (const bool trimBeforeSettling : {false, true}) {
        SCOPED_TRACE(trimBeforeSettling ? "trimmed" : "settled");
        TextStore text(QStringLiteral("first\n") + line + QStringLiteral("\nlast"));
        DisplayLayout layout(text);
        layout.SetFont(font);
        layout.SetWrapWidth(300);
        layout.CountAll();
        ASSERT_GT(layout.RowCount(1), 100);
        int left = 0;
        for (int key = 0; key < 30; ++key) {
            const qsizetype at = text.LineStart(1) + 3 + key;
            text.Insert(at, QStringLiteral("w"));
            layout.LineEdited(1, at - text.LineStart(1), 0, 1);
            left += layout.Unsettled();
        }
        EXPECT_GT(left, 0) << "some keys left rows to fill";
        if (trimBeforeSettling) {
            layout.Trim(0);
        } else {
            while (layout.Unsettled())
                layout.SettleSome(QDeadlineTimer(5));
        }
        DisplayLayout fresh(text);
        fresh.SetFont(font);
        fresh.SetWrapWidth(300);
        fresh.CountAll();
        EXPECT_EQ(layout.Total(), fresh.Total());
        EXPECT_EQ(layout.RowCount(1), fresh.RowCount(1));
        for (int row = 0; row < fresh.RowCount(1); row += 97)
            ASSERT_EQ(layout.RowTextStart(1, row), fresh.RowTextStart(1, row)) << row;
    }
}

// A row drawn glyph by glyph must show the very pixels its layout draws, in
// every colour; rows that need shaping are left to the layout.
TEST(DisplayLayout, PlainRowsDrawTheSamePixelsAsTheirLayouts)
{
    // Colours, backgrounds, bold and italic as the schemes set them;
    // underline needs the row laid out.
    std::vector<QTextCharFormat> formats(5);
    formats[0].setForeground(QColor(0, 0, 200));
    formats[0].setFontWeight(QFont::Bold);
    formats[1].setForeground(QColor(180, 0, 0));
    formats[1].setBackground(QColor(250, 250, 200));
    formats[2].setFontUnderline(true);
    formats[3].setBackground(QColor(200, 250, 250));
    formats[4].setFontItalic(true);
    formats[4].setForeground(QColor(0, 128, 128));
    formats[4].setBackground(Qt::white);
    const auto colourer = [](qsizetype, QStringView text, DisplayLayout::ColourRange& range,
                              HighlightSpans& spans) {
        // Tags in one colour, their names in another, words in others, the
        // rest plain; spans one after another, as the engines give them.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto add = [&](int length, int style) {
                spans.push_back({int(i), length, style});
                i += length - 1;
            };
            if (text[i] == u'<')
                add(1, 0);
            else if (text[i] == u'p' && i > 0 && text[i - 1] == u'<')
                add(1, 1);
            else if (text[i] == u'!')
                add(1, 2);
            else if (text[i] == u'w' && i + 4 < text.size())
                add(4, 3);
            else if (text[i] == u'a' && i + 3 < text.size())
                add(3, 4);
        }
        range = {0, text.size()};
    };
    const struct
    {
        const char* family;
        QString text;
        bool allPlain; // every row can be drawn glyph by glyph
    } cases[] = {
        {"IPAGothic", QStringLiteral("<p>同じ文 the same words、「かな」 again,</p> ").repeated(40),
            true},
        {"DejaVu Sans Mono", QStringLiteral("<p>plain ASCII text, (1 + 2) * 3;</p> ").repeated(40),
            true},
        {"IPAGothic", QStringLiteral("<p>a bold! word and e\u0301 a mark</p> ").repeated(20),
            false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        QFont font(QString::fromLatin1(c.family));
        font.setPixelSize(15);
        const TextStore text(c.text + QStringLiteral("\nshort\n\n") + c.text);
        DisplayLayout layout(text);
        layout.SetFont(font);
        layout.SetWrapWidth(310);
        layout.SetColourer(colourer, &formats);
        const QSize size(340, 30);
        int plainRows = 0, laidOutRows = 0;
        for (qsizetype line = 0; line < text.LineCount(); ++line) {
            for (int row = 0; row < layout.RowCount(line); ++row) {
                QImage drawn(size, QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::white);
                QPainter glyphs(&drawn);
                glyphs.setFont(font);
                glyphs.setPen(Qt::black);
                const bool plain = layout.DrawPlainRow(glyphs, line, row, QPointF(3, 4));
                glyphs.end();
                QImage want(size, QImage::Format_ARGB32_Premultiplied);
                want.fill(Qt::white);
                QPainter laidOut(&want);
                laidOut.setFont(font);
                laidOut.setPen(Qt::black);
                layout.Row(line, row).draw(&laidOut, QPointF(3, 4));
                laidOut.end();
                if (!plain) {
                    ++laidOutRows;
                    QImage blank(size, QImage::Format_ARGB32_Premultiplied);
                    blank.fill(Qt::white);
                    EXPECT_TRUE(drawn == blank) << "line " << line << " row " << row;
                    continue;
                }
                ++plainRows;
                ASSERT_TRUE(drawn == want) << "line " << line << " row " << row;
            }
        }
        if (c.allPlain)
            EXPECT_EQ(laidOutRows, 0);
        else
            EXPECT_GT(laidOutRows, 0);
        EXPECT_GT(plainRows, 0);
    }
}
