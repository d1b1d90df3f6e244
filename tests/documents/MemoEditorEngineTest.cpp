// The editor against a plain QString model: random edits through the
// public calls and real key events must leave the same text, the same line
// index and the same display-line counts as the text set afresh, and undo
// must lead back to the original.
#include "../textengine/RandomText.h"
#include "documents/MemoEditor.h"

#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {

class MemoEditorEngine : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        memo.resize(320, 240);
        memo.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&memo));
        memo.SetWordWrap(GetParam());
        fresh.resize(320, 240);
        fresh.SetWordWrap(GetParam());
        fresh.move(400, 0);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    }

    // Everything the editor says about its lines, compared with the model.
    void ExpectMatches(const QString& model, const char* after)
    {
        ASSERT_EQ(memo.Text(), model) << after;
        const QStringList lines = model.split(u'\n');
        ASSERT_EQ(memo.LineCount(), lines.size()) << after;
        int start = 0;
        for (int i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(memo.LineStart(i), start) << after << " line " << i;
            ASSERT_EQ(memo.Line(i), lines[i]) << after << " line " << i;
            start += int(lines[i].size()) + 1;
        }
        fresh.SetText(model);
        ASSERT_EQ(memo.DisplayLineCount(), fresh.DisplayLineCount())
            << after << ": counting edit by edit gives the count of the whole text";
    }

    MemoEditor memo;
    MemoEditor fresh;
};

TEST_P(MemoEditorEngine, RandomEditsMatchAStringModel)
{
    std::mt19937 rng(2026);
    const auto pick
        = [&rng](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    const QString original = RandomText(rng, 3000);
    memo.SetText(original);
    QString model = memo.Text(); // a final line break is dropped
    const QString start = model;
    memo.setFocus();

    for (int step = 0; step < 120; ++step) {
        const int length = int(model.size());
        // Positions between the halves of a pair are not caret positions.
        int at = pick(0, length);
        if (at < length && model[at].isLowSurrogate())
            --at;
        switch (pick(0, 5)) {
        case 0: { // replace a selection
            int len = pick(0, qMin(40, length - at));
            if (at + len < length && model[at + len].isLowSurrogate())
                ++len;
            const QString text = RandomText(rng, pick(0, 30));
            memo.SetSelectionStart(at);
            memo.SetSelectionLength(len);
            memo.SetSelectedText(text);
            model.replace(at, len, text);
            break;
        }
        case 1: { // typed characters
            memo.SetSelectionStart(at);
            QTest::keyClicks(&memo, QStringLiteral("ab c"));
            model.insert(at, QStringLiteral("ab c"));
            break;
        }
        case 2: { // Backspace and Delete keys, never splitting a pair
            memo.SetSelectionStart(at);
            QTest::keyClick(&memo, Qt::Key_Backspace);
            QTest::keyClick(&memo, Qt::Key_Delete);
            model = memo.Text();
            ASSERT_FALSE(model.isEmpty() && length > 2);
            for (int i = 0; i < model.size(); ++i) {
                ASSERT_FALSE(model[i].isHighSurrogate()
                    && (i + 1 == model.size() || !model[i + 1].isLowSurrogate()))
                    << "a pair was split at " << i;
            }
            break;
        }
        case 3: { // a replace at many places
            std::vector<int> starts;
            for (int p = pick(0, 5); p + 2 <= length && starts.size() < 20; p += pick(3, 200)) {
                if (model[p].isLowSurrogate() || model[p + 1].isHighSurrogate())
                    continue;
                starts.push_back(p);
            }
            if (starts.empty())
                break;
            const std::vector<int> lengths(starts.size(), 2);
            const QString texts[] = {step % 2 ? QStringLiteral("Z\nZ") : QString()};
            memo.ReplaceEach(starts, lengths, texts);
            for (std::size_t i = starts.size(); i-- > 0;)
                model.replace(starts[i], 2, texts[0]);
            break;
        }
        case 4: // undo and redo of the last step leave it done
            memo.Undo();
            memo.Redo();
            break;
        case 5: { // Enter splits a line
            memo.SetSelectionStart(at);
            QTest::keyClick(&memo, Qt::Key_Return);
            model.insert(at, u'\n');
            break;
        }
        }
        ExpectMatches(model, QByteArray::number(step).constData());
    }

    const QString last = model;
    for (int i = 0; i < 1000 && memo.Text() != start; ++i) {
        memo.Undo();
        ExpectMatches(memo.Text(), "undo");
    }
    EXPECT_EQ(memo.Text(), start) << "undo leads back to the original";
    EXPECT_FALSE(memo.Modified());
    for (int i = 0; i < 1000 && memo.Text() != last; ++i) {
        memo.Redo();
        ExpectMatches(memo.Text(), "redo");
    }
    EXPECT_EQ(memo.Text(), last) << "redo leads forward again";
    EXPECT_TRUE(memo.Modified());
}

INSTANTIATE_TEST_SUITE_P(Wrap, MemoEditorEngine, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "WordWrap" : "NoWrap"; });

} // namespace
