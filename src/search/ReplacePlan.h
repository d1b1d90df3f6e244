#pragma once

#include "search/PatternMatcher.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <span>
#include <vector>

// A replacement run over a range of a text, worked out from one search of
// the unchanged text instead of a search after every replaced occurrence.
//
// The run steps right from the range start: each step selects the first
// occurrence that starts at or after the caret and replaces it when it
// ends inside the range; the caret then lies after the inserted text, so
// an inserted replacement is never searched again. The run stops at the
// first occurrence that ends past the range, after the text's last
// occurrence, or when the caret reaches the range end. An occurrence that
// starts before the range is never replaced, even when it ends inside it.
struct ReplaceRun
{
    // Occurrences replaced: hits[first] .. hits[first + count - 1].
    int first = 0;
    int count = 0;
    // How many of them were replaced when the run's last step searched: a
    // step follows the last replacement unless that replacement reached the
    // text's last occurrence or the range end. Without any hit there is no
    // step that found something, and this is 0.
    int replacedBeforeLastStep = 0;
};

// `hits` are every occurrence in the unchanged text; the range is
// start .. end.
ReplaceRun PlanReplaceRun(const MatchList& hits, int start, int end);

// The text with the first `count` occurrences of the run replaced, each by
// `replacement`, or by texts[i - first] when `texts` are given.
QString ApplyReplacements(QStringView text, const MatchList& hits, int first, int count,
    QStringView replacement, std::span<const QString> texts = {});

// A whole run over start .. end of `text`, as the steps would leave it:
// SearchHits holds what the last step's search found, `stepIndex` is the
// hit that step selected, and the text changes by replacing the occurrence
// at each of `starts`.
struct ReplaceOutcome
{
    bool found = false; // the last step found something
    int stepIndex = 0;
    int replaced = 0;
    std::vector<int> starts; // the replaced occurrences' starts (0-based)
    std::vector<int> lengths; // and their lengths
    // What replaces each of them when it differs from occurrence to
    // occurrence (a regular expression's groups); empty: the replacement.
    std::vector<QString> texts;
    // Why nothing could be searched or replaced ("! bad pattern: ..."),
    // empty when the run went ahead.
    QString problem;
    int end = 0; // the range end in the changed text
};

ReplaceOutcome RunReplace(QStringView text, QStringView searchText, QStringView replacement,
    SearchOptions options, int start, int end);
