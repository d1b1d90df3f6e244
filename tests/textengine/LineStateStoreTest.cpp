/*
 * Tests LineStateStore against colouring every line from the first one down. Edits go to the
 * TextStore first and are then reported to the store, either as replaced lines or as an edit
 * inside one line. Advance colours onward within a line budget and moves a frontier below which
 * stored states must already be right. Long HTML lines are also coloured in parts, and each part
 * must match colouring the whole line at once.
 */
#include "textengine/LineStateStore.h"
#include "highlight/HtmlHighlighter.h"
#include "highlight/SchemeRender.h"
#include "textengine/TextStore.h"

#include <QFile>
#include <gtest/gtest.h>
#include <random>

namespace {

QString Golden(const char* name)
{
    QFile file(QStringLiteral(KIVO_HIGHLIGHT_GOLDEN_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Every line's end state, coloured from the first line down.
std::vector<HighlightState> FromScratch(const TextStore& text, const HighlightScheme& scheme)
{
    std::vector<HighlightState> states;
    HighlightState state;
    QString scratch;
    HighlightSpans spans;
    for (qsizetype line = 0; line < text.LineCount(); ++line) {
        spans.clear();
        // Each line starts in the state the line above ended in, so a line's state depends on
        // every line before it.
        state = scheme.highlightLine(text.LineView(line, scratch), state, spans);
        states.push_back(state);
    }
    return states;
}

// Replaces text and tells the store which lines changed, as the editor does.
void Edit(TextStore& text, LineStateStore& states, qsizetype pos, qsizetype len, const QString& put)
{
    const qsizetype first = text.LineOf(pos);
    const qsizetype removed = text.LineOf(pos + len) - first + 1;
    text.Replace(pos, len, put);
    // This is measured after Replace, from the end of the put text: putting "x\ny\n" inside one
    // line gives 3.
    const qsizetype inserted = text.LineOf(pos + put.size()) - first + 1;
    states.LinesReplaced(first, removed, inserted);
}

} // namespace

TEST(LineStateStore, StatesBelowTheFrontierMatchColouringFromScratchAfterRandomEdits)
{
    const struct
    {
        const char* file;
        const char* ext;
    } inputs[] = {{"page.html", "html"}, {"code.php", "php"}, {"script.pl", "pl"}};
    // Edits that open and close comments, strings, tags and script blocks.
    const QString snippets[] = {QStringLiteral("<!--"), QStringLiteral("-->"),
        QStringLiteral("<script>"), QStringLiteral("</script>"), QStringLiteral("\""),
        QStringLiteral("'"), QStringLiteral("/*"), QStringLiteral("*/"),
        QStringLiteral("<a href=\""), QStringLiteral(">"), QStringLiteral("\n"),
        QStringLiteral("x\ny\n"), QStringLiteral("<<EOT\n"), QStringLiteral("EOT\n"),
        QStringLiteral("# "), QStringLiteral("<?php "), QStringLiteral("?>")};
    std::mt19937 rng(1234);
    for (const auto& input : inputs) {
        const NamedScheme named = SchemeForExtension(QString::fromLatin1(input.ext));
        ASSERT_TRUE(named.scheme) << input.ext;
        const HighlightScheme& scheme = *named.scheme;
        TextStore text(Golden(input.file).repeated(40));
        ASSERT_GT(text.LineCount(), 400);
        LineStateStore states;
        states.Reset(text.LineCount());
        states.Advance(text, scheme, text.LineCount());
        ASSERT_TRUE(states.Complete());
        for (int step = 0; step < 250; ++step) {
            const qsizetype pos = std::uniform_int_distribution<qsizetype>(0, text.Length())(rng);
            // One edit in four also removes up to 400 units, clamped to the text's end when passed
            // to Edit.
            const qsizetype len = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                ? std::uniform_int_distribution<qsizetype>(0, 400)(rng)
                : 0;
            const QString put = snippets[std::uniform_int_distribution<int>(0, 16)(rng)];
            Edit(text, states, pos, qMin(len, text.Length() - pos), put);
            ASSERT_EQ(states.LineCount(), text.LineCount());
            // Idle slices of random length, sometimes none between edits.
            states.Advance(text, scheme, std::uniform_int_distribution<int>(0, 300)(rng));
            const auto expected = FromScratch(text, scheme);
            // Only lines below the frontier must already match; lines at or past it may still hold
            // stale states.
            for (qsizetype line = 0; line < states.Frontier(); ++line)
                ASSERT_EQ(states.StateAfter(line), expected[std::size_t(line)])
                    << input.file << " step " << step << " line " << line << " frontier "
                    << states.Frontier();
            if (step % 25 == 24) {
                states.Advance(text, scheme, text.LineCount() * 2);
                ASSERT_TRUE(states.Complete());
                for (qsizetype line = 0; line < text.LineCount(); ++line)
                    ASSERT_EQ(states.StateAfter(line), expected[std::size_t(line)])
                        << input.file << " step " << step << " line " << line;
            }
        }
        // States repeat across lines, so the store is expected to see few distinct ones and to
        // report an IdBytes of 2.
        EXPECT_LT(states.DistinctStates(), 100) << "a handful of distinct states";
        EXPECT_EQ(states.IdBytes(), 2);
    }
}

TEST(LineStateStore, AnEditThatChangesNoStateColoursOnlyALineOrTwo)
{
    const NamedScheme named = SchemeForExtension(QStringLiteral("html"));
    TextStore text(Golden("page.html").repeated(200));
    LineStateStore states;
    states.Reset(text.LineCount());
    states.Advance(text, *named.scheme, text.LineCount());
    const qsizetype middle = text.LineStart(text.LineCount() / 2);

    // A letter typed into plain text: the line and the one that settles.
    Edit(text, states, middle, 0, QStringLiteral("x"));
    // Advance returns how many lines it coloured; even with a budget of every line it must stop
    // after at most two, once a recoloured line's end state stays as it was.
    EXPECT_LE(states.Advance(text, *named.scheme, text.LineCount()), 2);
    EXPECT_TRUE(states.Complete());

    // An unclosed comment colours everything after it differently.
    Edit(text, states, middle, 0, QStringLiteral("<!--"));
    const qsizetype coloured = states.Advance(text, *named.scheme, text.LineCount());
    EXPECT_GT(coloured, 1) << "the comment runs on";
    EXPECT_EQ(FromScratch(text, *named.scheme).back(), states.StateAfter(text.LineCount() - 1));

    // Slices stop at their bound and go on where they stopped.
    Edit(text, states, 0, 0, QStringLiteral("<!--"));
    EXPECT_EQ(states.Advance(text, *named.scheme, 10), 10);
    EXPECT_EQ(states.Frontier(), 10);
    states.Advance(text, *named.scheme, text.LineCount());
    EXPECT_TRUE(states.Complete());
    const auto expected = FromScratch(text, *named.scheme);
    for (qsizetype line = 0; line < text.LineCount(); ++line)
        ASSERT_EQ(states.StateAfter(line), expected[std::size_t(line)]) << line;
}

namespace {

// The style of each column of `length` columns, from spans.
std::vector<int> StylePerColumn(const HighlightSpans& spans, qsizetype length)
{
    // Columns that no span covers stay -1; each span is clipped to [0, length), and where spans
    // overlap the later one wins.
    std::vector<int> styles(std::size_t(length), -1);
    for (const HighlightSpan& s : spans) {
        for (qsizetype c = qMax(0, s.start); c < qMin<qsizetype>(length, s.start + s.length); ++c)
            styles[std::size_t(c)] = s.style;
    }
    return styles;
}

} // namespace

// A long HTML line is coloured in parts from checkpoints: after any edit,
// its end state and the colours of any part of it must be those of the
// whole line coloured at once.
TEST(LineStateStore, ALongLineColouredInPartsMatchesTheWholeLineAfterRandomEdits)
{
    HtmlHighlighter html;
    QString page = Golden("page.html");
    ASSERT_FALSE(page.isEmpty());
    // Line breaks become spaces so that the sample, repeated to at least three times kPartsFrom
    // units, forms a single long line.
    page.replace(u'\n', u' ');
    QString longLine;
    while (longLine.size() < 3 * LineStateStore::kPartsFrom)
        longLine += page;
    TextStore text(
        QStringLiteral("<div class=\"open\n") + longLine + QStringLiteral("\nafter <b>x</b>"));
    LineStateStore states;
    states.Reset(text.LineCount());
    states.Advance(text, html, text.LineCount());
    ASSERT_TRUE(html.StopsInsideLines());

    std::mt19937 rng(26);
    const auto pick
        = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const QString pieces[] = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<!--"),
        QStringLiteral("-->"), QStringLiteral("&amp"), QStringLiteral(";"), QStringLiteral("\""),
        QStringLiteral("<script>"), QStringLiteral("</script>"), QStringLiteral("x y"),
        QStringLiteral("<p a='"), QString()};
    QString scratch;
    for (int step = 0; step < 120; ++step) {
        if (step % 10 == 9) {
            // The line above changes the state the long line starts in.
            const QString put
                = step % 20 == 9 ? QStringLiteral("<div>") : QStringLiteral("<div a=\"");
            const qsizetype length = text.LineLength(0);
            text.Replace(0, length, put);
            states.LinesReplaced(0, 1, 1);
        } else {
            const qsizetype start = text.LineStart(1);
            const qsizetype length = text.LineLength(1);
            // Edits cluster around a few places, as typing does.
            const qsizetype column
                = step % 3 ? pick(0, int(length)) : qMin<qsizetype>(length, 40000 + step);
            const qsizetype removed = qMin<qsizetype>(pick(0, 6), length - column);
            const QString& put = pieces[pick(0, std::size(pieces) - 1)];
            text.Replace(start + column, removed, put);
            states.LineEdited(1, column, removed, put.size());
        }
        states.Advance(text, html, text.LineCount());
        ASSERT_TRUE(states.Complete());
        const std::vector<HighlightState> expected = FromScratch(text, html);
        for (qsizetype line = 0; line < text.LineCount(); ++line)
            ASSERT_TRUE(states.StateAfter(line) == expected[std::size_t(line)])
                << "step " << step << " line " << line;

        const QStringView line = text.LineView(1, scratch);
        HighlightSpans whole;
        // The whole line, coloured at once from its stored start state, is the reference for every
        // part.
        html.highlightLine(line, states.StateBefore(1), whole);
        const std::vector<int> wholeStyles = StylePerColumn(whole, line.size());
        for (int window = 0; window < 3; ++window) {
            // Three random windows of 1 to 3000 columns, clamped to the line's end; PartSpans must
            // give each column in [from, to) the style the whole line gives it.
            const qsizetype from = pick(0, int(line.size()) - 1);
            const qsizetype to = qMin<qsizetype>(line.size(), from + pick(1, 3000));
            HighlightSpans part;
            ASSERT_TRUE(states.PartSpans(text, html, 1, from, to, part));
            const std::vector<int> partStyles = StylePerColumn(part, line.size());
            for (qsizetype c = from; c < to; ++c)
                ASSERT_EQ(partStyles[std::size_t(c)], wholeStyles[std::size_t(c)])
                    << "step " << step << " column " << c;
        }
    }
}
