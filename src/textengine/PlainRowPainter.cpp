/*
 * Turns a character format into a PlainLook, then gathers one row's glyphs with their x positions
 * into per-face, per-font, per-pen runs and coloured background stretches. Draw interleaves them:
 * for each background, the glyphs gathered before it are drawn first, then it is filled. Add must
 * be called for every character in row order before Draw, since positions and backgrounds come
 * from the running x.
 */
#include "textengine/PlainRowPainter.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The colour of a solid brush; false for any other.
bool SolidColour(const QBrush& brush, QRgb* colour)
{
    *colour = brush.color().rgba();
    // The colour is written even for a non-solid brush; callers give up on false, so it is then
    // unused.
    return brush.style() == Qt::SolidPattern;
}

} // namespace

// Counts each property it can handle; the look is plain only if that count equals every property
// the format sets. For example, a solid foreground plus bold gives 2 of 2, so it is plain. A
// weight of 600, a gradient brush or any other property leaves it not plain.
PlainLook PlainLook::Of(const QTextCharFormat& format)
{
    PlainLook look;
    look.plain = false;
    int understood = 0;
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        if (!SolidColour(format.foreground(), &look.pen))
            return look;
        look.ownPen = false;
        ++understood;
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        if (!SolidColour(format.background(), &look.background))
            return look;
        look.hasBackground = true;
        ++understood;
    }
    if (format.hasProperty(QTextFormat::FontWeight)) {
        const int weight = format.fontWeight();
        if (weight != QFont::Normal && weight != QFont::Bold)
            return look;
        if (weight == QFont::Bold)
            look.face |= kBold;
        ++understood;
    }
    if (format.hasProperty(QTextFormat::FontItalic)) {
        if (format.fontItalic())
            look.face |= kItalic;
        ++understood;
    }
    look.plain = understood == format.propertyCount();
    return look;
}

PlainRowPainter::PlainRowPainter(
    const std::unique_ptr<PlainGlyphs> (&faces)[4], QRgb ownPen, qsizetype characters)
    : m_faces(faces)
    , m_ownPen(ownPen)
    , m_expected(characters)
{ }

void PlainRowPainter::UseFont(const QRawFont& font)
{
    m_ascent = qMax(m_ascent, font.ascent());
    m_descent = qMax(m_descent, font.descent());
}

void PlainRowPainter::Add(
    const PlainGlyphs::Glyph& glyph, bool blank, const PlainLook& look, int span)
{
    // face is below 4, so each (font, face) pair gets its own key: font 1 in italic (2) gives 6.
    const int fontKey = glyph.font * 4 + look.face;
    if (fontKey != m_lastFontKey) {
        UseFont(m_faces[look.face]->Font(glyph.font));
        m_lastFontKey = fontKey;
    }
    if (look.hasBackground) {
        // A character in the same span continues the last background. A new span records how many
        // glyphs each run holds now, so Draw can paint those glyphs before this background.
        if (span == m_lastSpan && !m_backgrounds.empty()) {
            m_backgrounds.back().to = m_x + glyph.advance;
        } else {
            std::vector<qsizetype> before;
            before.reserve(m_runs.size());
            for (const Run& r : m_runs)
                before.push_back(r.glyphs.size());
            m_backgrounds.push_back({m_x, m_x + glyph.advance, look.background, std::move(before)});
        }
    }
    m_lastSpan = span;
    // Blank characters still move x but add no glyph, so a background can cover them.
    if (!blank) {
        const QRgb pen = look.ownPen ? m_ownPen : look.pen;
        const auto same = [&](const Run& r) {
            return r.face == look.face && r.font == glyph.font && r.pen == pen;
        };
        // Characters mostly come in stretches of one look.
        if (m_lastRun >= m_runs.size() || !same(m_runs[m_lastRun])) {
            const auto run = std::find_if(m_runs.begin(), m_runs.end(), same);
            m_lastRun = std::size_t(run - m_runs.begin());
            if (run == m_runs.end()) {
                m_runs.push_back(Run {look.face, glyph.font, pen, {}, {}});
                m_runs.back().glyphs.reserve(m_expected);
                m_runs.back().positions.reserve(m_expected);
            }
        }
        Run& run = m_runs[m_lastRun];
        run.glyphs.append(glyph.index);
        run.positions.append(QPointF(m_x, 0));
    }
    m_x += glyph.advance;
}

void PlainRowPainter::DrawRuns(QPainter& painter, QPointF baseline,
    const std::vector<qsizetype>* upTo, std::vector<qsizetype>& drawn)
{
    for (std::size_t r = 0; r < m_runs.size(); ++r) {
        const Run& run = m_runs[r];
        // Runs created after the background was recorded have no entry and draw nothing yet;
        // drawn[r] keeps each glyph from being drawn twice.
        const qsizetype to = upTo ? (r < upTo->size() ? (*upTo)[r] : 0) : run.glyphs.size();
        if (to <= drawn[r])
            continue;
        // The run's own arrays, viewed in place (they outlive the draw).
        QGlyphRun glyphs;
        glyphs.setRawFont(m_faces[run.face]->Font(run.font));
        glyphs.setRawData(run.glyphs.constData() + drawn[r], run.positions.constData() + drawn[r],
            int(to - drawn[r]));
        painter.setPen(QColor::fromRgba(run.pen));
        painter.drawGlyphRun(baseline, glyphs);
        drawn[r] = to;
    }
}

void PlainRowPainter::Draw(QPainter& painter, QPointF at)
{
    if (m_ascent == 0 && m_descent == 0)
        UseFont(m_faces[0]->Font(0)); // an empty row is as high as the font
    // Each run sets its own pen, so the caller's pen is put back at the end.
    const QPen pen = painter.pen();
    const QPointF baseline(at.x(), at.y() + m_ascent);
    // A background fills the row's height as its layout gives it (the
    // ascent and descent, rounded up to whole pixels) and every pixel its
    // characters touch.
    const qreal height = std::ceil(m_ascent + m_descent);
    std::vector<qsizetype> drawn(m_runs.size(), 0);
    for (const Background& b : m_backgrounds) {
        DrawRuns(painter, baseline, &b.drawnBefore, drawn);
        // toAlignedRect rounds outward, so every pixel the stretch touches is filled.
        painter.fillRect(QRectF(at.x() + b.from, at.y(), b.to - b.from, height).toAlignedRect(),
            QColor::fromRgba(b.colour));
    }
    DrawRuns(painter, baseline, nullptr, drawn);
    painter.setPen(pen);
}
