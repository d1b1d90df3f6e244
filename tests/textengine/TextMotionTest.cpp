/*
 * Checks TextMotion's caret steps on small texts where '|' marks the caret. Steps must land on
 * whole characters, never splitting a surrogate pair or a letter from its mark, and word steps
 * must pass spaces and line breaks. WordAt must find the word around a position, and steps in a
 * line of over 200,000 units must behave as in a short one.
 */
#include "textengine/TextMotion.h"
#include "textengine/TextStore.h"

#include <gtest/gtest.h>

namespace {

// Positions are marked in the text by '|', which is taken out.
struct Marked
{
    QString text;
    qsizetype at = 0;
};

// Mark finds the first '|' and removes it, so the position is the caret's unit index in the text
// without it: "a|b" gives "ab" and 1.
Marked Mark(const QString& marked)
{
    Marked m;
    m.at = marked.indexOf(u'|');
    m.text = marked;
    m.text.remove(m.at, 1);
    return m;
}

using Motion = qsizetype (*)(const TextStore&, qsizetype);

TEST(TextMotion, StepsLandOnWholeCharactersAndWords)
{
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString eAcute = QStringLiteral("e\u0301");
    struct Case
    {
        const char* name;
        Motion motion;
        QString from; // '|' marks the position
        QString to;
    };
    // The backspace cases use PreviousCodePoint, which steps back one code point: it takes the
    // mark off e plus U+0301 alone but still takes a surrogate pair whole.
    const Case cases[] = {
        {"right over a pair", TextMotion::NextCharacter, "a|" + face + "b", "a" + face + "|b"},
        {"left over a pair", TextMotion::PreviousCharacter, "a" + face + "|b", "a|" + face + "b"},
        {"right over a mark", TextMotion::NextCharacter, "|" + eAcute + "x", eAcute + "|x"},
        {"left over a mark", TextMotion::PreviousCharacter, eAcute + "|x", "|" + eAcute + "x"},
        {"right over a break", TextMotion::NextCharacter, "ab|\ncd", "ab\n|cd"},
        {"left over a break", TextMotion::PreviousCharacter, "ab\n|cd", "ab|\ncd"},
        {"right at the end", TextMotion::NextCharacter, "ab|", "ab|"},
        {"left at the start", TextMotion::PreviousCharacter, "|ab", "|ab"},
        {"backspace takes one mark", TextMotion::PreviousCodePoint, eAcute + "|", "e|\u0301"},
        {"backspace takes a whole pair", TextMotion::PreviousCodePoint, "a" + face + "|",
            "a|" + face},
        {"word right passes spaces", TextMotion::NextWordStart, "|one two", "one |two"},
        {"word right from inside", TextMotion::NextWordStart, "o|ne  two", "one  |two"},
        {"word right over a break", TextMotion::NextWordStart, "one|\ntwo", "one\n|two"},
        {"word right at the end", TextMotion::NextWordStart, "one|", "one|"},
        {"word left to its start", TextMotion::PreviousWordStart, "one tw|o", "one |two"},
        {"word left passes spaces", TextMotion::PreviousWordStart, "one  |two", "|one  two"},
        {"word left over a break", TextMotion::PreviousWordStart, "one\n|two", "one|\ntwo"},
        {"word left at the start", TextMotion::PreviousWordStart, "|one", "|one"},
    };
    for (const Case& c : cases) {
        const Marked from = Mark(c.from);
        const Marked to = Mark(c.to);
        // Both markings must describe the same text, so the two sides of a case differ only in
        // where the caret stands.
        ASSERT_EQ(from.text, to.text) << c.name;
        const TextStore text(from.text);
        EXPECT_EQ(c.motion(text, from.at), to.at) << c.name;
    }
}

TEST(TextMotion, WordAtSelectsTheWordUnderThePointer)
{
    struct Case
    {
        QString at; // '|' marks the position
        QString word;
    };
    const Case cases[] = {
        {"say he|llo now", "hello"},
        {"say |hello now", "hello"},
        {"<p cl|ass=\"x\">", "class"},
        {"last wor|d", "word"},
    };
    for (const Case& c : cases) {
        const Marked m = Mark(c.at);
        const TextStore text(m.text);
        qsizetype start = -1;
        qsizetype end = -1;
        // The word comes back as a half-open range [start, end). A position at the word's start
        // gives the word just as one inside it does, and '=' ends a word as a space does.
        TextMotion::WordAt(text, m.at, &start, &end);
        EXPECT_EQ(m.text.mid(start, end - start), c.word) << c.at.toStdString();
    }
}

// A step in a very long line reads only the text around the caret, and
// still never stops inside a pair.
TEST(TextMotion, LongLinesStepLikeShortOnes)
{
    const QString face = QString::fromUcs4(U"\U0001F600");
    const QString line = QString(100000, u'x') + face + QString(100000, u'y');
    const TextStore text(line);
    // The face's pair sits at units 100000 and 100001. A step right from before it lands at
    // 100002, a step left from there comes back to 100000, and a step from 99999 passes just one
    // x.
    EXPECT_EQ(TextMotion::NextCharacter(text, 100000), 100002);
    EXPECT_EQ(TextMotion::PreviousCharacter(text, 100002), 100000);
    EXPECT_EQ(TextMotion::NextCharacter(text, 99999), 100000);
}

} // namespace
