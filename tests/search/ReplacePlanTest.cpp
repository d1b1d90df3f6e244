// A replacement run worked out from one search, against the run done step
// by step: search the whole text, select the next occurrence, overwrite it.
#include "search/ReplacePlan.h"
#include "ReferenceSearch.h"
#include "search/KivoSearchUnit.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Compared as a whole, including the hits of the last search, so both runs must end on the same
// search state.
struct RunResult
{
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
    QString status;
    bool lastHitReached = false;
    std::vector<int> hits; // what the last search found
    bool operator==(const RunResult&) const = default;
};

void PrintTo(const RunResult& r, std::ostream* os)
{
    *os << "text '" << r.text.toStdString() << "' selection " << r.selectionStart << "/"
        << r.selectionLength << " status '" << r.status.toStdString() << "' last "
        << r.lastHitReached << " hits " << r.hits.size();
}

// start and end bound a 0-based UTF-16 range, end excluded.
struct Input
{
    QString text;
    QString search;
    QString replacement;
    bool caseSensitive = true;
    bool wildcard = false;
    int start = 0;
    int end = 0;
};

// Step by step: each pass searches the whole changed text and selects the
// first occurrence at or after the caret, or the last one when none is.
// An occurrence that starts before the range is never replaced.
RunResult StepByStep(const Input& in)
{
    RunResult r;
    r.text = in.text;
    int end = in.end;
    int caret = in.start;
    // Stops once the caret leaves [start, end - 1]; end moves as replacements change the text's
    // length.
    while (end > caret && caret >= in.start && caret <= end - 1) {
        std::vector<int> lengths;
        // Searches the whole changed text each pass, as a user's repeated Find would.
        r.hits = ReferenceHits(in.search, r.text, in.caseSensitive, in.wildcard, &lengths);
        const int count = int(r.hits.size());
        r.status = u"Search - 0 : "_s + QString::number(count);
        if (count == 0)
            break;
        int c = 0;
        // Finds the first hit whose 0-based start is at or after the caret (hits are 1-based);
        // with none, it clamps to the last hit.
        while (c < count && r.hits[c] <= caret)
            ++c;
        c = std::min(c, count - 1);
        const int hitStart = r.hits[c] - 1;
        const int m = lengths[c];
        const int d = int(in.replacement.size()) - m;
        r.status = u"Search - %1 : %2"_s.arg(c + 1).arg(count);
        r.lastHitReached = c + 1 == count;
        // A hit that runs past the range end or starts before the range start ends the run
        // unreplaced. Example "occurrence starting before the range": "bc" at 0-based 1 with start
        // 2, so the text stays "abcd".
        if (hitStart + m > end || hitStart < in.start)
            break;
        r.text = r.text.left(hitStart) + in.replacement + r.text.mid(hitStart + m);
        // Resumes after the inserted text, so an occurrence inside the replacement is never taken.
        // In "aa" for "a", the next hit is the original second a.
        caret = hitStart + int(in.replacement.size());
        end += d;
        if (r.lastHitReached)
            break;
    }
    // The result is a backward selection from the shifted end to start. In "whole text", each X
    // becomes "--", end goes from 5 to 7, and the length is -7.
    r.selectionStart = end;
    r.selectionLength = in.start - end;
    return r;
}

// In one go, as the panel runs it.
RunResult InOneGo(const Input& in, bool* lastStepReported = nullptr)
{
    RunResult r;
    // Regex is off, so RunReplace must match ReferenceHits' plain and wildcard rules.
    const ReplaceOutcome out = RunReplace(in.text, in.search, in.replacement,
        {in.caseSensitive, in.wildcard, false}, in.start, in.end);
    r.text = in.text;
    for (std::size_t i = out.starts.size(); i-- > 0;)
        r.text.replace(out.starts[i], out.lengths[i], in.replacement);
    r.selectionStart = out.end;
    r.selectionLength = in.start - out.end;
    // HitCount and SearchHits are left in KivoSearchUnit by RunReplace's own search, so they must
    // be read before any other search runs.
    const int count = KivoSearchUnit::HitCount();
    r.status
        = out.found ? u"Search - %1 : %2"_s.arg(out.stepIndex + 1).arg(count) : u"Search - 0 : 0"_s;
    r.lastHitReached = out.found && out.stepIndex + 1 == count;
    const auto hits = KivoSearchUnit::SearchHits();
    r.hits.assign(hits.begin(), hits.end());
    if (lastStepReported)
        *lastStepReported = out.found;
    return r;
}

} // namespace

TEST(ReplacePlan, RunsLikeTheStepsOnTheEdgeCases)
{
    struct Case
    {
        const char* name;
        Input in;
        QString text;
        int selectionStart;
        int selectionLength;
        QString status;
    };
    // In "kana by a longer word keeps the range end", あ at 0 becomes abc, making end 5. The next
    // あ, at 4, ends exactly at 5 and is replaced, making end 7. The third あ lies past the range,
    // so the status is hit 1 of the two remaining.
    const Case cases[] = {
        {"whole text", {u"aXbXc"_s, u"X"_s, u"--"_s, true, false, 0, 5}, u"a--b--c"_s, 7, -7,
            u"Search - 1 : 1"_s},
        {"replacement holds the search text", {u"a a"_s, u"a"_s, u"aa"_s, true, false, 0, 3},
            u"aa aa"_s, 5, -5, u"Search - 3 : 3"_s},
        {"empty replacement", {u"abab"_s, u"ab"_s, QString(), true, false, 0, 4}, QString(), 0, 0,
            u"Search - 1 : 1"_s},
        {"inside a selection", {u"x1x1x1"_s, u"x"_s, u"yy"_s, true, false, 2, 4}, u"x1yy1x1"_s, 5,
            -3, u"Search - 2 : 2"_s},
        {"occurrence past the range end", {u"abab"_s, u"ab"_s, u"Z"_s, true, false, 0, 3}, u"Zab"_s,
            2, -2, u"Search - 1 : 1"_s},
        {"occurrence starting before the range", {u"abcd"_s, u"bc"_s, u"Z"_s, true, false, 2, 4},
            u"abcd"_s, 4, -2, u"Search - 1 : 1"_s},
        {"nothing found", {u"abc"_s, u"x"_s, u"y"_s, true, false, 0, 3}, u"abc"_s, 3, -3,
            u"Search - 0 : 0"_s},
        {"empty search text", {u"abc"_s, QString(), u"y"_s, true, false, 0, 3}, u"abc"_s, 3, -3,
            u"Search - 0 : 0"_s},
        {"kana by a longer word keeps the range end",
            {u"あxあxあ"_s, u"あ"_s, u"abc"_s, true, false, 0, 3}, u"abcxabcxあ"_s, 7, -7,
            u"Search - 1 : 2"_s},
        {"wildcard and case ignored", {u"aXc AYC"_s, u"a*c"_s, u"-"_s, false, true, 0, 7}, u"- -"_s,
            3, -3, u"Search - 1 : 1"_s},
        {"range ends where an occurrence ends", {u"ab-ab-ab"_s, u"ab"_s, u"Q"_s, true, false, 0, 5},
            u"Q-Q-ab"_s, 3, -3, u"Search - 1 : 2"_s},
        {"a wildcard takes a whole pair",
            {u"𠮷野家 𠮷野家"_s, u"*野家"_s, u"吉野家"_s, true, true, 0, 9}, u"吉野家 吉野家"_s, 7,
            -7, u"Search - 2 : 2"_s},
        {"a pair between letters, another left alone",
            {u"a😀b-x😀"_s, u"a*b"_s, u"Z"_s, true, true, 0, 8}, u"Z-x😀"_s, 5, -5,
            u"Search - 1 : 1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hand-written values pin the reference run first; the one-go run must then equal it
        // in every field.
        const RunResult expected = StepByStep(c.in);
        EXPECT_EQ(expected.text, c.text);
        EXPECT_EQ(expected.selectionStart, c.selectionStart);
        EXPECT_EQ(expected.selectionLength, c.selectionLength);
        EXPECT_EQ(expected.status, c.status);
        EXPECT_EQ(InOneGo(c.in), expected);
    }
}

// Random runs where an inserted replacement cannot take part in an
// occurrence (its characters never occur in the search text), so that the
// step-by-step run's extra searches see the same occurrences as one search.
TEST(ReplacePlan, AgreesWithTheStepsOnRandomRuns)
{
    // A fixed seed makes every round repeatable.
    QRandomGenerator random(7);
    const auto pick = [&](const QString& from, int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += from[random.bounded(int(from.size()))];
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        Input in;
        // Wildcard stays off; texts run up to 39 characters, with "-" as a separator that never
        // matches.
        in.text = pick(u"aAbB-"_s, random.bounded(40));
        in.search = pick(u"aAbB"_s, 1 + random.bounded(3));
        // x, y and z never occur in the search text, so inserted text cannot create or join an
        // occurrence.
        in.replacement = pick(u"xyz"_s, random.bounded(4));
        in.caseSensitive = random.bounded(2);
        const int n = int(in.text.size());
        in.start = random.bounded(n + 1);
        // end falls in start..n; empty ranges, including every empty text, are skipped.
        in.end = in.start + random.bounded(n - in.start + 1);
        if (in.end <= in.start)
            continue;
        ASSERT_EQ(InOneGo(in), StepByStep(in))
            << "text " << in.text.toStdString() << " search " << in.search.toStdString()
            << " replacement " << in.replacement.toStdString() << " range " << in.start << ".."
            << in.end << " cs " << in.caseSensitive;
    }
}
