// The control repaints only the rows a key changed. Whatever it skips must
// already be right: after each key, what the window shows has to equal a
// painting of the whole control from scratch.
#include "documents/MemoEditor.h"
#include "documents/SteadyScrollBar.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/SchemeDefinitions.h"

#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct KeyStep
{
    const char* what;
    std::function<void(MemoEditor&)> keys;
};

QImage Shown(MemoEditor& memo)
{
    QCoreApplication::processEvents();
    return memo.screen()->grabWindow(memo.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage PaintedAfresh(MemoEditor& memo)
{
    return memo.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Type(MemoEditor& memo, const char* text)
{
    QTest::keyClicks(memo.viewport(), QString::fromLatin1(text));
}

// Presses `key` a screenful of rows and two more.
void PressPastTheView(MemoEditor& memo, Qt::Key key)
{
    const int rows = memo.viewport()->height() / memo.fontMetrics().lineSpacing();
    for (int i = 0; i < rows + 2; ++i)
        QTest::keyClick(memo.viewport(), key);
}

struct Case
{
    bool wrap;
    bool coloured;
};

class MemoRepaint : public ::testing::TestWithParam<Case>
{
};

TEST_P(MemoRepaint, WhatIsShownAfterEachKeyEqualsAFreshPainting)
{
    // A steady caret, so that both pictures show it alike.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    HtmlHighlighter html;
    ConfigureHtmlScheme(html, HtmlColours());
    MemoEditor memo;
    // Wide enough that the first keys scroll nothing sideways.
    memo.resize(700, 300);
    memo.SetWordWrap(GetParam().wrap);
    if (GetParam().coloured)
        memo.SetHighlighter(&html);
    QString page;
    for (int i = 0; i < 40; ++i)
        page += QStringLiteral("<p class=\"c%1\">line %1 with some words</p>\n").arg(i);
    memo.SetText(page);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    memo.activateWindow();
    memo.setFocus();
    QTest::keyClick(memo.viewport(), Qt::Key_Down);
    QTest::keyClick(memo.viewport(), Qt::Key_Down);
    QTest::keyClick(memo.viewport(), Qt::Key_End);

    const std::vector<KeyStep> steps {
        {"typing at a line end", [](MemoEditor& m) { Type(m, "abc"); }},
        {"Enter splits the line",
            [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Return); }},
        {"Backspace joins the lines",
            [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Backspace); }},
        {"Backspace", [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Backspace); }},
        {"the caret goes down and up",
            [](MemoEditor& m) {
                QTest::keyClick(m.viewport(), Qt::Key_Down);
                QTest::keyClick(m.viewport(), Qt::Key_Down);
                QTest::keyClick(m.viewport(), Qt::Key_Up);
            }},
        {"Shift+Down selects",
            [](MemoEditor& m) {
                QTest::keyClick(m.viewport(), Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(m.viewport(), Qt::Key_Down, Qt::ShiftModifier);
            }},
        {"Shift+Up takes some back",
            [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Up, Qt::ShiftModifier); }},
        {"Left drops the selection",
            [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Left); }},
        {"a comment opened recolours the lines below", [](MemoEditor& m) { Type(m, "<!--"); }},
        {"and closed again", [](MemoEditor& m) { Type(m, "-->"); }},
        {"Ctrl+Z",
            [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Z, Qt::ControlModifier); }},
        {"Ctrl+Y",
            [](MemoEditor& m) { QTest::keyClick(m.viewport(), Qt::Key_Y, Qt::ControlModifier); }},
        {"typing until the line takes another row",
            [](MemoEditor& m) {
                Type(m,
                    " more words that make this line longer than it was before, and longer still");
            }},
        {"Ctrl+End and typing",
            [](MemoEditor& m) {
                QTest::keyClick(m.viewport(), Qt::Key_End, Qt::ControlModifier);
                Type(m, "end");
            }},
        {"Ctrl+Home",
            [](MemoEditor& m) {
                QTest::keyClick(m.viewport(), Qt::Key_Home, Qt::ControlModifier);
            }},
        // A view that moves a few rows moves the pixels it had drawn.
        {"Down past the last row", [](MemoEditor& m) { PressPastTheView(m, Qt::Key_Down); }},
        {"typing on the last row until it takes another row",
            [](MemoEditor& m) {
                QTest::keyClick(m.viewport(), Qt::Key_End);
                Type(m, " and on and on, a line that grows past the right edge of the view");
            }},
        {"Enter on the last row",
            [](MemoEditor& m) {
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(m.viewport(), Qt::Key_Return);
            }},
        {"Up past the first row", [](MemoEditor& m) { PressPastTheView(m, Qt::Key_Up); }},
        {"the wheel, a notch down and up",
            [](MemoEditor& m) {
                for (int delta : {-120, -120, 120}) {
                    const QPointF at(50, 50);
                    QWheelEvent wheel(at, m.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QCoreApplication::sendEvent(m.viewport(), &wheel);
                }
            }},
    };
    for (const KeyStep& step : steps) {
        step.keys(memo);
        const QImage shown = Shown(memo);
        const QImage fresh = PaintedAfresh(memo);
        ASSERT_EQ(shown.size(), fresh.size()) << step.what;
        EXPECT_TRUE(shown == fresh) << "stale pixels after: " << step.what;
    }
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
}

INSTANTIATE_TEST_SUITE_P(Views, MemoRepaint,
    ::testing::Values(
        Case {false, false}, Case {true, false}, Case {false, true}, Case {true, true}),
    [](const auto& info) {
        return std::string(info.param.wrap ? "WordWrap" : "NoWrap")
            + (info.param.coloured ? "Coloured" : "Plain");
    });

} // namespace

namespace {

// A long coloured line edited in its middle is re-broken around the edit
// (or, without wrap, laid out only near the screen) and coloured from what
// the edit found: it must look exactly like the same text opened afresh.
class MemoRepaintLongLine : public ::testing::TestWithParam<bool>
{
};

TEST_P(MemoRepaintLongLine, AnEditedLongLineLooksLikeTheSameTextOpenedAfresh)
{
    const bool wrap = GetParam();
    HtmlHighlighter html;
    ConfigureHtmlScheme(html, HtmlColours());
    QString line;
    while (line.size() < 30000)
        line += QStringLiteral("<p class=\"a\">word 日本語</p> ");
    MemoEditor memo;
    memo.resize(500, 300);
    memo.SetWordWrap(wrap);
    memo.SetHighlighter(&html);
    memo.SetText(line);
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    memo.activateWindow();
    memo.setFocus();
    // Without wrap, far to the right: the view scrolls there.
    memo.SetSelectionStart(wrap ? 200 : 20000);
    // A steady caret, so that what is shown can be compared with a fresh
    // painting after each key: only the rows a key changed are repainted.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    for (const char* typed :
        {"<!--", "xyz", "-->", "a long word that moves the rows below", "&amp", ";"}) {
        QTest::keyClicks(memo.viewport(), QString::fromLatin1(typed));
        const QImage shown = Shown(memo);
        EXPECT_TRUE(shown == PaintedAfresh(memo)) << "stale pixels after typing " << typed;
    }
    QTest::keyClick(memo.viewport(), Qt::Key_Left);
    QTest::keyClick(memo.viewport(), Qt::Key_Left);
    EXPECT_TRUE(Shown(memo) == PaintedAfresh(memo)) << "stale pixels after the caret moved";
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
    QTest::keyClick(memo.viewport(), Qt::Key_Backspace);
    QTest::keyClicks(memo.viewport(), QStringLiteral("<!-- open to the end"));
    QCoreApplication::processEvents();
    if (!wrap) {
        EXPECT_GT(memo.HorizontalOffset(), 10000) << "the view followed the caret";
    }

    MemoEditor fresh;
    fresh.resize(500, 300);
    fresh.SetWordWrap(wrap);
    fresh.SetHighlighter(&html);
    fresh.SetText(memo.Text());
    fresh.move(600, 0);
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    fresh.SetHorizontalOffset(memo.HorizontalOffset());
    EXPECT_EQ(memo.DisplayLineCount(), fresh.DisplayLineCount());
    // Neither draws a caret.
    memo.SetReadOnly(true);
    fresh.SetReadOnly(true);
    EXPECT_TRUE(memo.grab().toImage() == fresh.grab().toImage())
        << "the edited line differs from the same text opened afresh";
    // The scroll range waits for the rows past the keys to settle, then
    // follows them.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return memo.verticalScrollBar()->maximum() == fresh.verticalScrollBar()->maximum();
    })) << memo.verticalScrollBar()->maximum()
        << " rows to scroll, not " << fresh.verticalScrollBar()->maximum();
}

INSTANTIATE_TEST_SUITE_P(Wrap, MemoRepaintLongLine, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "WordWrap" : "NoWrap"; });

} // namespace

namespace {

// Whether some pixel of `row` (a display row's top pixel line) is `colour`.
bool RowShows(const QImage& image, int row, QRgb colour)
{
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, row) == colour)
            return true;
    }
    return false;
}

// A style whose background is the paper's own colour paints nothing; once
// the paper changes colour, that background must show again, in rows drawn
// glyph by glyph and in the caret's row alike.
TEST(MemoPaperColour, AStyleBackgroundShowsWhenThePaperTurnsAnotherColour)
{
    HtmlHighlighter html;
    ConfigureHtmlScheme(html, HtmlColours()); // white behind every style
    MemoEditor memo;
    memo.resize(400, 200);
    memo.SetWordWrap(true);
    QPalette look = memo.palette();
    look.setColor(QPalette::Base, Qt::white);
    memo.setPalette(look);
    memo.SetHighlighter(&html);
    memo.SetText(QStringLiteral("<b>bold</b> text\n<i>the caret's line</i>"));
    memo.SetSelectionStart(memo.Text().size());
    memo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
    memo.setFocus();
    const int rowHeight = QFontMetrics(memo.font()).lineSpacing();

    const QColor paper(255, 255, 200);
    look.setColor(QPalette::Base, paper);
    memo.setPalette(look);
    const QImage shown = memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int row : {0, 1}) {
        const int y = row * rowHeight;
        EXPECT_TRUE(RowShows(shown, y, qRgb(255, 255, 255))) << "no white behind row " << row;
        EXPECT_EQ(shown.pixel(shown.width() - 2, y), paper.rgb()) << "row " << row << "'s paper";
    }
}

} // namespace

namespace {

struct PaintCount : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The scroll bar of a long text repaints when its slider or its ends
// change, not for a range one row longer that leaves it where it was.
TEST(SteadyScrollBar, RepaintsOnlyWhatChangesItsLook)
{
    SteadyScrollBar bar(Qt::Vertical);
    bar.resize(16, 300);
    bar.setRange(0, 100000);
    bar.setPageStep(40);
    bar.setValue(50000);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    PaintCount counter;
    bar.installEventFilter(&counter);
    const auto paintsAfter = [&](const std::function<void()>& change) {
        QCoreApplication::processEvents();
        counter.paints = 0;
        change();
        QCoreApplication::processEvents();
        return counter.paints;
    };
    EXPECT_EQ(paintsAfter([&] { bar.setMaximum(100001); }), 0) << "a row more moves no pixel";
    EXPECT_EQ(paintsAfter([&] { bar.setValue(50001); }), 0);
    EXPECT_GT(paintsAfter([&] { bar.setValue(90000); }), 0) << "the slider moved";
    EXPECT_GT(paintsAfter([&] { bar.setMaximum(200); }), 0) << "a short range, a long slider";
    EXPECT_GT(paintsAfter([&] { bar.setValue(0); }), 0) << "back at its start";
    EXPECT_EQ(bar.value(), 0);
}

} // namespace
