/*
 * Checks DisplayLineIndex against a plain vector of each text line's display-line count, with
 * every random edit applied to both. Each step sets one line's count or replaces a run of lines
 * with new lines of count 2. It then compares the line count and the total, and for every seventh
 * line the first display line and the reverse lookup.
 */
#include "textengine/DisplayLineIndex.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>

TEST(DisplayLineIndex, FindsLinesLikeASimpleScanThroughRandomEdits)
{
    std::mt19937 rng(17);
    std::vector<quint32> model(3000);
    for (auto& c : model)
        c = std::uniform_int_distribution<quint32>(1, 9)(rng);
    DisplayLineIndex index;
    index.Assign(model);
    for (int step = 0; step < 300; ++step) {
        const auto lines = qsizetype(model.size());
        const qsizetype first = std::uniform_int_distribution<qsizetype>(0, lines)(rng);
        const int what = std::uniform_int_distribution<int>(0, 2)(rng);
        // Set needs an existing line, so when first equals the line count the step becomes a
        // replacement at the end.
        if (what == 0 && first < lines) {
            const auto count = std::uniform_int_distribution<quint32>(1, 40)(rng);
            index.Set(first, count);
            model[std::size_t(first)] = count;
        } else {
            const qsizetype removed = std::uniform_int_distribution<qsizetype>(
                0, qMin<qsizetype>(600, lines - first))(rng);
            const qsizetype inserted
                = std::uniform_int_distribution<qsizetype>(what == 1 ? 0 : 1, 700)(rng);
            index.LinesReplaced(first, removed, inserted, 2);
            model.erase(model.begin() + first, model.begin() + first + removed);
            model.insert(model.begin() + first, std::size_t(inserted), 2);
            // The index is expected to keep one line of count 1 when every line is removed, so the
            // model gets that line back.
            if (model.empty())
                model.push_back(1);
        }
        ASSERT_EQ(index.LineCount(), qsizetype(model.size()));
        ASSERT_EQ(index.Total(), std::accumulate(model.begin(), model.end(), qsizetype(0)));
        // Every text line's first display line, and each display line back.
        qsizetype display = 0;
        for (qsizetype line = 0; line < qsizetype(model.size());
             display += model[std::size_t(line++)]) {
            if (line % 7)
                continue;
            ASSERT_EQ(index.FirstDisplayLine(line), display) << "line " << line;
            qsizetype within = -1;
            const quint32 count = model[std::size_t(line)];
            ASSERT_EQ(index.LineAt(display + count - 1, &within), line);
            ASSERT_EQ(within, qsizetype(count) - 1);
        }
    }
    qsizetype within = -1;
    EXPECT_EQ(index.LineAt(index.Total() + 5, &within), index.LineCount() - 1) << "past the end";
    EXPECT_EQ(within, qsizetype(model.back()) - 1);
}
