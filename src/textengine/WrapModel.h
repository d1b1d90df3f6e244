#pragma once

#include "textengine/CharWidthTable.h"

#include <QStringView>
#include <atomic>
#include <memory>
#include <vector>

class TextStore;

// Where word wrap breaks a line into display lines, computed without laying
// the text out: break opportunities come from QTextBoundaryFinder (the
// Unicode line-breaking rules), widths from a per-font CharWidthTable.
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
    void Breaks(QStringView line, std::vector<int>& starts) const;
    int DisplayLineCount(QStringView line) const;

    // The display-line count of every line of `text` (a snapshot; this runs
    // on any thread). Stops early, returning what it has, when `cancel`
    // becomes true.
    std::vector<quint32> CountAll(
        const TextStore& text, const std::atomic<bool>* cancel = nullptr) const;

    // The width of `text` from x = 0 as this model measures it.
    qreal TextWidth(QStringView text) const;

private:
    // The advance of the character at `i` (a pair counts at its first unit,
    // its second unit adds nothing) when it starts at `x`.
    qreal Advance(QStringView text, qsizetype i, qreal x) const;
    // How far the ink of the character at `i` reaches past its advance.
    qreal Overhang(QStringView text, qsizetype i) const;
    // Breaks inside one word that is wider than a whole display line, from
    // `from` to `to`, the display line holding `x` pixels of white space
    // before it; returns the width of the last piece.
    qreal BreakAnywhere(
        QStringView line, qsizetype from, qsizetype to, qreal x, std::vector<int>& starts) const;

    std::shared_ptr<const CharWidthTable> m_widths;
    qreal m_width = 0;
    qreal m_tabStop = 80;
    qreal m_room = 0; // width less the margin
};
