#include "textengine/WrapModel.h"
#include "RandomText.h"
#include "textengine/FontWidths.h"
#include "textengine/TextStore.h"

#include <QFont>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

constexpr qreal kTabStop = 80;

// Where QTextLayout wraps a line, as the old editor wrapped it.
std::vector<int> LayoutBreaks(const QString& line, const QFont& font, qreal width)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<int> starts;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(width);
        if (l.textStart() > 0)
            starts.push_back(l.textStart());
    }
    layout.endLayout();
    return starts;
}

// The painted width of one display line, laid out on its own as the view
// will paint it; spaces at its end hang and are not counted.
qreal PaintedWidth(QStringView piece, const QFont& font)
{
    while (!piece.isEmpty()
        && (piece.back() == u' ' || piece.back() == u'\t' || piece.back() == QChar(0x3000)))
        piece.chop(1);
    QTextLayout layout(piece.toString(), font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    l.setLineWidth(1e6);
    layout.endLayout();
    return l.naturalTextWidth();
}

QString Repeat(std::mt19937& rng, std::initializer_list<const char16_t*> words, int length)
{
    const std::vector<const char16_t*> w(words);
    QString out;
    while (out.size() < length)
        out += QString::fromUtf16(
            w[std::uniform_int_distribution<std::size_t>(0, w.size() - 1)(rng)]);
    return out;
}

struct TextKind
{
    const char* name;
    std::function<QString(std::mt19937&)> make;
};

const TextKind kKinds[] = {
    {"ascii",
        [](std::mt19937& r) {
            return Repeat(r,
                {u"The ", u"quick ", u"brown ", u"fox ", u"jumps, ", u"over ", u"lazy ", u"dogs. ",
                    u"(x) ", u"AVATAR ", u"Toyota "},
                60 + int(r() % 400));
        }},
    {"japanese",
        [](std::mt19937& r) {
            return Repeat(r,
                {u"これは", u"日本語の", u"文章です。", u"「かぎ括弧」", u"、", u"漢字と",
                    u"カタカナ", u"ー"},
                30 + int(r() % 300));
        }},
    {"mixed",
        [](std::mt19937& r) {
            return Repeat(r,
                {u"<p>", u"日本語", u" text ", u"と", u"ASCII", u"。", u"<a href=\"x.html\">",
                    u"リンク", u"</a> ", u"　", u"\t"},
                40 + int(r() % 400));
        }},
    {"tabs",
        [](std::mt19937& r) {
            return Repeat(
                r, {u"\t", u"word ", u"日本語", u"x", u"\t\t", u"<td>"}, 20 + int(r() % 200));
        }},
    {"long words",
        [](std::mt19937& r) {
            return Repeat(r,
                {u"https://example.com/a/very/long/path/without/any/spaces/at/all/"
                 u"index.html?query=",
                    u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", u" ", u"x"},
                100 + int(r() % 600));
        }},
    {"surrogates",
        [](std::mt19937& r) {
            return Repeat(r,
                {u"\U0001F600", u"\U00020B9F", u"𠀋", u"a", u"漢", u" ",
                    u"\U0001F600\U0001F600\U0001F600"},
                40 + int(r() % 300));
        }},
};

} // namespace

// Our breaks against QTextLayout's on a table of fonts, widths and kinds of
// text. The view paints with kerning off, so that a line is exactly as wide
// as the sum of its characters (the ink of its last glyph included), and
// wraps 1 pixel inside its width; here QTextLayout wraps at that same inner
// width. Allowed disagreement: with kerning off, at most 1 line of the 40
// of any one case and 0.5% of all lines (none differ with the fonts here).
// With kerning on (DejaVu Sans, whose Latin pairs kern) text is narrower
// than its characters' sum and the model may break a word earlier, on at
// most 30 of 40 long Latin lines. Every display line must fit the full
// width when painted.
TEST(WrapModel, BreaksAgreeWithQTextLayoutAndNeverOverflow)
{
    const struct
    {
        const char* family;
        int pixels;
        bool kerning;
        int allowedLines; // of 40 in one case
    } fonts[] = {
        {"IPAGothic", 13, false, 1},
        {"IPAPGothic", 16, false, 1},
        {"DejaVu Sans", 12, false, 1},
        {"DejaVu Sans Mono", 14, false, 1},
        {"DejaVu Sans", 15, true, 30},
    };
    const qreal widths[] = {120, 333, 780};
    std::mt19937 rng(2026);
    qsizetype lines = 0;
    qsizetype differing = 0;
    qsizetype kernedLines = 0;
    qsizetype kernedDiffering = 0;
    qreal worstOverflow = -1e9;
    for (const auto& f : fonts) {
        QFont font(QString::fromLatin1(f.family));
        font.setPixelSize(f.pixels);
        font.setKerning(f.kerning);
        const auto table = WidthTableFor(font);
        for (const qreal width : widths) {
            const WrapModel model(table, width, kTabStop);
            for (const TextKind& kind : kKinds) {
                qsizetype caseLines = 0;
                qsizetype caseDiffering = 0;
                for (int i = 0; i < 40; ++i) {
                    const QString line = kind.make(rng);
                    std::vector<int> ours;
                    model.Breaks(line, ours);
                    const std::vector<int> theirs = LayoutBreaks(line, font, width - 1);
                    ++caseLines;
                    caseDiffering += ours != theirs;
                    // Paint each display line at our breaks.
                    for (std::size_t k = 0; k <= ours.size(); ++k) {
                        const int from = k == 0 ? 0 : ours[k - 1];
                        const int to = k == ours.size() ? int(line.size()) : ours[k];
                        ASSERT_LT(from, to) << "an empty display line";
                        ASSERT_FALSE(line[from].isLowSurrogate()) << "a pair was split";
                        const qreal painted
                            = PaintedWidth(QStringView(line).mid(from, to - from), font);
                        worstOverflow = qMax(worstOverflow, painted - width);
                        ASSERT_LE(painted, width) << f.family << " " << width << " " << kind.name
                                                  << ": " << qPrintable(line.mid(from, to - from));
                    }
                }
                EXPECT_LE(caseDiffering, f.allowedLines)
                    << f.family << " " << f.pixels << "px, kerning " << f.kerning << ", width "
                    << width << ", " << kind.name << ": " << caseDiffering << " of " << caseLines
                    << " lines differ";
                (f.kerning ? kernedLines : lines) += caseLines;
                (f.kerning ? kernedDiffering : differing) += caseDiffering;
            }
        }
    }
    EXPECT_LE(differing * 200, lines) << differing << " of " << lines << " lines differ";
    std::printf("break model vs QTextLayout: kerning off %lld of %lld lines differ, kerning on "
                "%lld of %lld; the widest painted line ends %.2f px from the edge\n",
        qlonglong(differing), qlonglong(lines), qlonglong(kernedDiffering), qlonglong(kernedLines),
        double(-worstOverflow));
}

TEST(WrapModel, AWordWiderThanTheLineBreaksAnywhereButNeverInsideAPair)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const WrapModel model(WidthTableFor(font), 60, kTabStop);
    const QString emoji = QString::fromUcs4(U"\U0001F600").repeated(40);
    std::vector<int> starts;
    model.Breaks(emoji, starts);
    ASSERT_GT(starts.size(), 3u);
    for (const int s : starts)
        EXPECT_EQ(s % 2, 0) << "breaks fall between pairs";

    // Trailing spaces hang: a line that fits but for its spaces stays one.
    starts.clear();
    const QString word = QStringLiteral("abcd");
    const qreal w = model.TextWidth(word);
    const WrapModel tight(WidthTableFor(font), w + 1.5, kTabStop);
    tight.Breaks(word + QStringLiteral("      "), starts);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(tight.DisplayLineCount(word + QStringLiteral("      x")), 2);
    // A combining mark stays with its letter.
    starts.clear();
    const QString marks = QStringLiteral("e\u0301").repeated(60);
    model.Breaks(marks, starts);
    for (const int s : starts)
        EXPECT_NE(marks[s], QChar(0x301));
}

// A line with more characters than the narrowest ASCII letter would fit
// can still fit when most of them take no room (combining marks, zero-width
// spaces): it must stay one display line, and one that does not fit must
// break as before.
TEST(WrapModel, ALongLineOfCharactersThatTakeNoRoomStillFits)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const WrapModel model(WidthTableFor(font), 200, kTabStop);
    for (const char16_t c : {u'\u200B', u'\u0301'}) {
        SCOPED_TRACE(int(c));
        const QString line = QStringLiteral("ab") + QString(QChar(c)).repeated(500);
        ASSERT_LE(model.TextWidth(line), 200);
        EXPECT_EQ(model.DisplayLineCount(line), 1);
        const QString longer = line + QStringLiteral(" word").repeated(40);
        std::vector<int> starts;
        model.Breaks(longer, starts);
        EXPECT_FALSE(starts.empty());
    }
}

TEST(WrapModel, CountsEveryLineOfASnapshot)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const WrapModel model(WidthTableFor(font), 200, kTabStop);
    std::mt19937 rng(8);
    const TextStore text(RandomText(rng, 300'000));
    const std::vector<quint32> counts = model.CountAll(text);
    ASSERT_EQ(qsizetype(counts.size()), text.LineCount());
    for (qsizetype line = 0; line < text.LineCount(); line += 97)
        EXPECT_EQ(counts[std::size_t(line)], quint32(model.DisplayLineCount(text.Line(line))));
    std::atomic<bool> cancel {true};
    EXPECT_LT(model.CountAll(text, &cancel).size(), counts.size()) << "a cancelled count stops";
}

TEST(WrapModel, CountsASnapshotOnAnotherThreadWhileTheTextIsEdited)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const WrapModel model(WidthTableFor(font), 300, kTabStop);
    std::mt19937 rng(21);
    TextStore text(RandomText(rng, 400'000));
    const TextStore snapshot = text;
    const std::vector<quint32> expected = model.CountAll(snapshot);
    std::vector<quint32> counted;
    std::thread worker([&] { counted = model.CountAll(snapshot); });
    // Typing goes on in the original meanwhile; the snapshot is untouched.
    for (int i = 0; i < 2000; ++i)
        text.Replace(std::uniform_int_distribution<qsizetype>(0, text.Length())(rng), i % 3,
            QStringLiteral("打鍵 key\n"));
    worker.join();
    EXPECT_EQ(counted, expected);
    EXPECT_NE(text.Version(), snapshot.Version());
}

// A long line edited here and there: filling again only around the edit
// must give the breaks of the whole line filled afresh, for every kind of
// text (words too wide for a line and tabs included) and width.
TEST(WrapModel, RebreakingAroundAnEditEqualsBreakingTheWholeLine)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    font.setKerning(false);
    const auto table = WidthTableFor(font);
    std::mt19937 rng(31);
    const auto pick = [&rng](qsizetype low, qsizetype high) {
        return std::uniform_int_distribution<qsizetype>(low, high)(rng);
    };
    for (const TextKind& kind : kKinds) {
        for (const qreal width : {90.0, 400.0, 1500.0}) {
            const WrapModel model(table, width, kTabStop);
            QString line;
            while (line.size() < 40000)
                line += kind.make(rng);
            std::vector<int> starts {0};
            std::vector<char> clean {1};
            model.Breaks(line, starts, &clean);
            for (int edit = 0; edit < 40; ++edit) {
                qsizetype at = pick(0, line.size());
                qsizetype removed
                    = pick(0, qMin<qsizetype>(edit % 5 == 0 ? 3000 : 6, line.size() - at));
                // Never between the halves of a pair.
                if (at > 0 && at < line.size() && line[at].isLowSurrogate())
                    --at, ++removed;
                if (at + removed < line.size() && line[at + removed].isLowSurrogate())
                    ++removed;
                removed = qMin(removed, line.size() - at);
                const QString text
                    = edit % 7 == 0 ? kind.make(rng) : RandomText(rng, int(pick(0, 4)), false);
                line.replace(at, removed, text);
                model.Rebreak(line, at, removed, text.size(), starts, clean);
                std::vector<int> whole {0};
                std::vector<char> wholeClean {1};
                model.Breaks(line, whole, &wholeClean);
                ASSERT_EQ(starts, whole) << kind.name << " width " << width << " edit " << edit;
                ASSERT_EQ(clean, wholeClean) << kind.name << " width " << width << " edit " << edit;
            }
        }
    }
}

// In a long line of repeating text, a word pushed to the next display line
// moves every display line after it: filling stops a limit past the edit and
// goes on later. Meanwhile the display lines up to where it stopped are
// exact and the rest keep valid starts; going on to the end, with more
// edits made before and after that point, gives the whole line's breaks.
TEST(WrapModel, RebreakingWithALimitGoesOnLaterToTheWholeLinesBreaks)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(13);
    const WrapModel model(WidthTableFor(font), 300, kTabStop);
    std::mt19937 rng(5);
    QString line = QStringLiteral("<p>同じ文 the same words again, </p>").repeated(3000);
    std::vector<int> starts {0};
    std::vector<char> clean {1};
    model.Breaks(line, starts, &clean);
    constexpr qsizetype kLimit = 2000;
    qsizetype unsettled = -1;
    int deferred = 0;
    const auto check = [&](int edit) {
        std::vector<int> whole {0};
        std::vector<char> wholeClean {1};
        model.Breaks(line, whole, &wholeClean);
        ASSERT_TRUE(std::is_sorted(starts.begin(), starts.end()));
        ASSERT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end());
        ASSERT_LT(starts.back(), line.size());
        const qsizetype exact = unsettled < 0 ? line.size() + 1 : unsettled;
        for (std::size_t row = 0; row < whole.size() && whole[row] <= exact; ++row)
            ASSERT_EQ(starts.at(row), whole[row]) << "edit " << edit << " row " << row;
        if (unsettled < 0) {
            ASSERT_EQ(starts, whole) << "edit " << edit;
            ASSERT_EQ(clean, wholeClean) << "edit " << edit;
        }
    };
    for (int edit = 0; edit < 60; ++edit) {
        // Near the start, or past the point still to be filled.
        const qsizetype at = unsettled >= 0 && edit % 3 == 0
            ? std::uniform_int_distribution<qsizetype>(unsettled, line.size())(rng)
            : std::uniform_int_distribution<qsizetype>(0, 3000)(rng);
        const QString text = edit % 2 ? QStringLiteral("longerword") : QStringLiteral("x");
        line.insert(at, text);
        if (unsettled > at)
            unsettled += text.size();
        const qsizetype filled = model.Rebreak(line, at, 0, text.size(), starts, clean, kLimit);
        unsettled = filled < 0 ? unsettled : (filled < line.size() ? filled : -1);
        deferred += filled >= 0 && filled < line.size();
        check(edit);
        if (edit % 4 == 3) { // a pause: the rest is filled
            while (unsettled >= 0) {
                const qsizetype more = model.Rebreak(line, unsettled, 0, 0, starts, clean, kLimit);
                unsettled = more >= 0 && more < line.size() ? more : -1;
            }
            check(edit);
        }
    }
    EXPECT_GT(deferred, 10) << "the limit was met";
}
