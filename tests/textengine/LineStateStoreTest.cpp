#include "textengine/LineStateStore.h"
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
            const qsizetype len = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                ? std::uniform_int_distribution<qsizetype>(0, 400)(rng)
                : 0;
            const QString put = snippets[std::uniform_int_distribution<int>(0, 16)(rng)];
            Edit(text, states, pos, qMin(len, text.Length() - pos), put);
            ASSERT_EQ(states.LineCount(), text.LineCount());
            // Idle slices of random length, sometimes none between edits.
            states.Advance(text, scheme, std::uniform_int_distribution<int>(0, 300)(rng));
            const auto expected = FromScratch(text, scheme);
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
