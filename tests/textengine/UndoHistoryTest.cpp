/*
 * Tests UndoHistory over a TextStore by replaying keystroke scripts through a Keyboard driver,
 * then undoing back to the start and comparing the text after each undo. Keyboard tracks its own
 * caret and anchor, because the history only changes text and never moves them, and sends each key
 * as a Replace tagged Typing or Deleting. The other tests cover the save point behind Modified,
 * BeginGroup/EndGroup groups, ReplaceEach as one compact step, and a seeded random run that checks
 * undo and redo against a plain QString.
 */
#include "textengine/UndoHistory.h"
#include "RandomText.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Plays keys the way the editor view will hand them to the history:
// "t:abc" types characters, E Enter, B Backspace, D Delete, L Left, H Home,
// S2 selects two characters to the left (the next typing replaces them).
struct Keyboard
{
    TextStore text;
    // text is declared above history, so it is initialized first and history is built on an
    // existing store.
    UndoHistory history {text};
    // The selection runs between anchor and caret; when they are equal nothing is selected and
    // typing inserts at the caret.
    qsizetype caret = 0;
    qsizetype anchor = 0;

    void Play(const QString& script)
    {
        // Each character of a "t:" token goes to Type on its own, so how keystrokes join into
        // steps is left entirely to the history.
        for (const QString& token : script.split(u'|')) {
            if (token.startsWith(QStringLiteral("t:"))) {
                for (const QChar c : token.mid(2))
                    Type(QString(c));
            } else if (token == u"E") {
                Type(QStringLiteral("\n"));
            } else if (token == u"B") {
                // Backspace removes the character before the caret and collapses the selection
                // onto the new caret.
                history.Replace(caret - 1, 1, {}, EditKind::Deleting);
                anchor = --caret;
            } else if (token == u"D") {
                // Delete removes the character at the caret and leaves the caret where it is.
                history.Replace(caret, 1, {}, EditKind::Deleting);
            } else if (token == u"L") {
                anchor = --caret;
            } else if (token == u"H") {
                // Home moves both ends to the start of the caret's line; for "abcdef" with the
                // caret at 6 both become 0.
                anchor = caret = text.LineStart(text.LineOf(caret));
            } else if (token == u"S2") {
                // Only the caret moves, so the anchor stays. For "abcdef" the caret goes to 4 and
                // the anchor stays at 6, so typing x calls Replace(4, 2, "x"), then y calls
                // Replace(5, 0, "y"), giving "abcdxy".
                caret -= 2;
            }
        }
    }
    void Type(const QString& s)
    {
        const qsizetype from = qMin(anchor, caret);
        // Replaces the selection, or inserts when it is empty. For caret 3 and anchor 3 the call
        // is Replace(3, 0, s) and both ends move to 3 + s.size().
        history.Replace(from, qAbs(caret - anchor), s, EditKind::Typing);
        anchor = caret = from + s.size();
    }
    // The text after each undo, starting with the text now.
    QStringList UndoAll()
    {
        // The current text comes first, so the list holds one more entry than there are steps.
        QStringList texts {text.Text()};
        while (history.CanUndo()) {
            history.Undo();
            texts << text.Text();
        }
        return texts;
    }
};

} // namespace

TEST(UndoHistory, TypingAndDeletingJoinIntoStepsAsInTheEditorBefore)
{
    const struct
    {
        const char* keys;
        QStringList afterEachUndo;
    } cases[] = {
        {"t:abc def", {"abc def", ""}},
        {"t:ab\tcd", {"ab\tcd", ""}},
        {"t:abc|E|t:def", {"abc\ndef", "abc\n", "abc", ""}},
        // Each Enter is one step (the old editor left an empty step after
        // the second).
        {"t:abc|E|E", {"abc\n\n", "abc\n", "abc", ""}},
        {"t:abcdef|B|B|B", {"abc", "abcdef", ""}},
        {"t:abcdef|B|B|B|t:xy", {"abcxy", "abc", "abcdef", ""}},
        {"t:abc|L|t:x", {"abxc", "abc", ""}},
        {"t:abcdef|H|D|D|D", {"def", "abcdef", ""}},
        {"t:abcdef|L|L|L|D|B", {"abef", "abcdef", ""}},
        {"t:abcdef|S2|t:xy", {"abcdxy", "abcdef", ""}},
        // Backspaces in a row are one step even across text typed in
        // different steps (the old editor split them there).
        {"t:abc|B|t:x|B|B", {"a", "abx", "ab", "abc", ""}},
        {"t:ab|E|B|B", {"a", "ab", "ab\n", "ab", ""}},
    };
    // Each case gets a fresh Keyboard, so the history starts empty and the last expected text is
    // "".
    for (const auto& c : cases) {
        Keyboard k;
        k.Play(QString::fromLatin1(c.keys));
        EXPECT_EQ(k.UndoAll(), c.afterEachUndo) << c.keys;
    }
}

TEST(UndoHistory, TheSavePointDecidesModified)
{
    Keyboard k;
    EXPECT_FALSE(k.history.Modified());
    k.Play(QStringLiteral("t:abc"));
    EXPECT_TRUE(k.history.Modified());
    // Marks the current text, "abc", as the saved one.
    k.history.SetModified(false);
    k.Play(QStringLiteral("t:de"));
    EXPECT_TRUE(k.history.Modified());
    k.history.Undo();
    EXPECT_EQ(k.text.Text(), QStringLiteral("abc")) << "typing after a save is a step of its own";
    EXPECT_FALSE(k.history.Modified());
    k.history.Undo();
    EXPECT_TRUE(k.history.Modified()) << "before the saved text";
    k.history.Redo();
    EXPECT_FALSE(k.history.Modified());

    // A new edit after undoing past the save point leaves the saved text
    // out of reach: modified until saved again.
    k.history.Undo();
    // The undos left the text empty while the Keyboard caret still sits past its end, so both ends
    // are reset before typing.
    k.caret = k.anchor = 0;
    k.Play(QStringLiteral("t:z"));
    k.history.Undo();
    EXPECT_TRUE(k.history.Modified());
    k.history.SetModified(true);
    EXPECT_TRUE(k.history.Modified());
}

TEST(UndoHistory, AGroupIsOneStepAndRedoRepeatsIt)
{
    Keyboard k;
    k.Play(QStringLiteral("t:<b>"));
    k.history.BeginGroup();
    k.history.Replace(0, 0, QStringLiteral("<i>"));
    k.history.Replace(k.text.Length(), 0, QStringLiteral("</i>\n"));
    k.history.EndGroup();
    EXPECT_EQ(k.text.Text(), QStringLiteral("<i><b></i>\n"));
    k.history.Undo();
    EXPECT_EQ(k.text.Text(), QStringLiteral("<b>"));
    k.history.Redo();
    EXPECT_EQ(k.text.Text(), QStringLiteral("<i><b></i>\n"));
    // After this empty group, the next Undo reaches the tag group and gives "<b>".
    k.history.BeginGroup();
    k.history.EndGroup();
    k.history.Undo();
    EXPECT_EQ(k.text.Text(), QStringLiteral("<b>")) << "an empty group leaves no step";
}

TEST(UndoHistory, ReplaceEachIsOneCompactStep)
{
    const QString unit = QStringLiteral("word other 語\n");
    // unit is 13 UTF-16 units long, so the word starts are 0, 13, 26 and so on.
    const QString original = unit.repeated(100'000);
    TextStore text(original);
    UndoHistory history(text);
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < 100'000; ++i)
        starts.push_back(i * unit.size());
    history.ReplaceEach(starts, 4, QStringLiteral("W"));
    QString replaced = original;
    replaced.replace(QStringLiteral("word"), QStringLiteral("W"));
    EXPECT_EQ(text.Text(), replaced);
    EXPECT_EQ(history.StepCount(), 1u);
    // Gaps of one byte each, the replaced words and a little more.
    EXPECT_LT(history.Bytes(), 100'000u * (1 + 4 * 2) + 4096);
    const auto undone = history.Undo();
    EXPECT_EQ(text.Text(), original);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->position, 0);
    // The undone range runs from the first word to the end of the last replaced word: the last
    // start is 99,999 * 13 = 1,299,987, plus 4 gives 1,299,991.
    EXPECT_EQ(undone->length, original.size() - unit.size() + 4);
    history.Redo();
    EXPECT_EQ(text.Text(), replaced);
}

TEST(UndoHistory, RandomEditsUndoAndRedoMatchAPlainString)
{
    std::mt19937 rng(99);
    // Size 0 runs the same edits on an empty starting text.
    for (const int size : {0, 200'000}) {
        const QString original = RandomText(rng, size);
        QString model = original;
        TextStore text(model);
        UndoHistory history(text);
        // texts[k]: the text after k steps.
        std::vector<QString> texts {original};
        for (int step = 0; step < 600; ++step) {
            // kind 0–1 undoes and kind 2 redoes. Either falls through to an edit when the history
            // cannot undo or redo. Kind 3 replaces every match, 4–6 type, 7–8 delete, and 9 is a
            // Command.
            const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
            const qsizetype pos = std::uniform_int_distribution<qsizetype>(0, model.size())(rng);
            if (kind <= 1 && history.CanUndo()) {
                history.Undo();
                // After an undo, StepIndex selects the expected text recorded for that step.
                model = texts[history.StepIndex()];
                ASSERT_EQ(text.Text(), model) << "undo at step " << step;
                continue;
            }
            if (kind == 2 && history.CanRedo()) {
                history.Redo();
                model = texts[history.StepIndex()];
                ASSERT_EQ(text.Text(), model) << "redo at step " << step;
                continue;
            }
            // If the version does not change, the call made no edit, and texts is left as it was.
            const quint64 version = text.Version();
            if (kind == 3) {
                const QString word = QStringLiteral("日本");
                std::vector<qsizetype> starts;
                for (qsizetype at = model.indexOf(word); at >= 0;
                     at = model.indexOf(word, at + word.size()))
                    starts.push_back(at);
                if (starts.empty())
                    continue;
                history.ReplaceEach(starts, word.size(), QStringLiteral("にっぽん\n"));
                model.replace(word, QStringLiteral("にっぽん\n"));
            } else {
                const EditKind how = kind < 7 ? EditKind::Typing
                                              : (kind < 9 ? EditKind::Deleting : EditKind::Command);
                // Typing only inserts. The other kinds remove up to 30 units, capped by what lies
                // after pos.
                const qsizetype len = how == EditKind::Typing
                    ? 0
                    : std::uniform_int_distribution<qsizetype>(
                        0, qMin<qsizetype>(30, model.size() - pos))(rng);
                const QString put = how == EditKind::Deleting ? QString() : RandomText(rng, 1);
                history.Replace(pos, len, put, how);
                model.replace(pos, len, put);
            }
            // An edit drops what could be redone; a joined edit changes the
            // last step's text.
            if (text.Version() != version) {
                // Keeps the entries up to the new step's predecessor, then stores the model as
                // that step's text. This drops redoable entries and replaces the previous text of
                // a step the edit joined.
                texts.resize(history.StepIndex());
                texts.push_back(model);
            }
            ASSERT_EQ(text.Text(), model) << "step " << step;
            ASSERT_TRUE(text.CheckInvariants());
        }
        while (history.CanUndo())
            history.Undo();
        EXPECT_EQ(text.Text(), original);
        // No SetModified call was made, so the original text counts as the save point once every
        // step is undone.
        EXPECT_FALSE(history.Modified());
        while (history.CanRedo())
            history.Redo();
        EXPECT_EQ(text.Text(), texts.back()) << "every step redone";
    }
}
