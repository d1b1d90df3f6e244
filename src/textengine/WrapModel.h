#pragma once

#include "textengine/CharWidthTable.h"

#include <QStringView>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TextStore;

// Where word wrap breaks a line into display lines, computed without laying
// the text out: break opportunities are QTextBoundaryFinder's (the Unicode
// line-breaking rules, found faster for common text by
// LineBreakOpportunities), widths come from a per-font CharWidthTable.
// Spaces at the end of a display line hang past the edge; a word wider than
// the whole line breaks between characters (never inside a surrogate pair
// or before a combining mark). The view paints each display line at exactly
// these breaks, so line numbers, scrolling and pixels agree.
//
// A WrapModel is immutable and may be used from several threads at once.
class WrapModel
{
public:
    // `margin` pixels are kept free at the right edge, because shaping
    // (kerning) can make a line a little wider than its characters' sum.
    WrapModel(std::shared_ptr<const CharWidthTable> widths, qreal width, qreal tabStop,
        qreal margin = 1.0);

    qreal Width() const { return m_width; }
    qreal TabStop() const { return m_tabStop; }
    const CharWidthTable& Widths() const { return *m_widths; }

    // The offsets where display lines 2, 3, ... of `line` start (none when
    // it fits), appended to `starts`.
    // `clean`, when given, gets one flag per start appended: whether the
    // display line starts a word (filling there starts afresh), rather than
    // inside a word too wide for a line or at white space after a tab.
    void Breaks(
        QStringView line, std::vector<int>& starts, std::vector<char>* clean = nullptr) const;
    int DisplayLineCount(QStringView line) const;

    // The breaks of `line` after an edit put `inserted` units in place of
    // `removed` at `at`, from the breaks it had before (`starts` from 0 and
    // their `clean` flags, both replaced): only the display lines around
    // the edit are filled again, until they meet the old breaks. The result
    // equals Breaks() of the whole line.
    //
    // With a `limit` (units past the edit), filling stops there when it has
    // not met the old breaks yet (in a long line of repeating text it may
    // never meet them): the display lines after the last clean start it
    // filled keep their old starts, moved by the edit and unclean. Returns
    // that start (call again with `at` there, nothing removed or inserted,
    // to go on), -1 when the old breaks were met, or the line's length when
    // every break was filled afresh. Old unclean starts are never met, so a
    // line already left part-filled is finished only by going on.
    qsizetype Rebreak(QStringView line, qsizetype at, qsizetype removed, qsizetype inserted,
        std::vector<int>& starts, std::vector<char>& clean, qsizetype limit = -1) const;

    // The display-line count of every line of `text` (a snapshot; this runs
    // on any thread). Stops early, returning what it has, when `cancel`
    // becomes true.
    std::vector<quint32> CountAll(
        const TextStore& text, const std::atomic<bool>* cancel = nullptr) const;
    // The same for lines [first, end) of `text`.
    std::vector<quint32> CountLines(const TextStore& text, qsizetype first, qsizetype end,
        const std::atomic<bool>* cancel = nullptr) const;

    // The width of `text` from x = 0 as this model measures it.
    qreal TextWidth(QStringView text) const;

    // Cuts a long line into pieces of about `units` (never inside a pair or
    // before a combining mark): where each starts and the x it starts at.
    // Returns the line's width.
    qreal Pieces(
        QStringView line, qsizetype units, std::vector<int>& starts, std::vector<qreal>& xs) const;

private:
    // The advance of the character at `i` (a pair counts at its first unit,
    // its second unit adds nothing) when it starts at `x`.
    qreal Advance(QStringView text, qsizetype i, qreal x) const;
    // How far the ink of the character at `i` reaches past its advance.
    qreal Overhang(QStringView text, qsizetype i) const;
    // Breaks inside one word that is wider than a whole display line, from
    // `from` to `to`, the display line holding `x` pixels of white space
    // before it; returns the width of the last piece.
    qreal BreakAnywhere(QStringView line, qsizetype from, qsizetype to, qreal x,
        const std::function<bool(qsizetype, bool)>& onBreak) const;
    // Greedy filling of [from, to) of `line`, from a display line start
    // where nothing is on the line yet. Each new display line start goes to
    // `onBreak(start, clean)`; filling stops when it returns false.
    void Fill(QStringView line, qsizetype from, qsizetype to,
        const std::function<bool(qsizetype, bool)>& onBreak) const;
    // Whether the whole line fits on one display line.
    bool Fits(QStringView line) const;

    std::shared_ptr<const CharWidthTable> m_widths;
    qreal m_width = 0;
    qreal m_tabStop = 80;
    qreal m_room = 0; // width less the margin
    // Lines longer than this many units go straight to filling (-1: none).
    qsizetype m_mostThatFits = -1;
};
