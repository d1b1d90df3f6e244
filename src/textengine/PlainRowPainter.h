#pragma once

#include "textengine/PlainGlyphs.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QTextCharFormat>
#include <memory>
#include <vector>

class QPainter;

// What a colour scheme's style does to characters drawn glyph by glyph: a
// pen, a solid background and a bold or italic face at most. Any other
// property needs the row laid out (`plain` false).
struct PlainLook
{
    static constexpr int kBold = 1;
    static constexpr int kItalic = 2;

    bool plain = true;
    int face = 0; // kBold | kItalic
    bool ownPen = true; // the painter's pen
    QRgb pen = 0;
    bool hasBackground = false;
    QRgb background = 0;

    static PlainLook Of(const QTextCharFormat& format);
};

// One row's glyphs, gathered character by character and drawn as the
// row's layout would draw them: each background is painted over what comes
// before it (glyphs reaching into it included), so the glyphs gathered so
// far are drawn first; the rest go in one run per face, font and pen.
class PlainRowPainter
{
public:
    // `faces` holds the glyph tables of each face (PlainLook::face);
    // `characters`, how many the row has.
    PlainRowPainter(
        const std::unique_ptr<PlainGlyphs> (&faces)[4], QRgb ownPen, qsizetype characters);

    // The next character's glyph in `look`; `span` names the colour span it
    // is in (a new one starts a new stretch of background).
    void Add(const PlainGlyphs::Glyph& glyph, bool blank, const PlainLook& look, int span);
    void Draw(QPainter& painter, QPointF at);

private:
    struct Run
    {
        int face;
        int font;
        QRgb pen;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Background
    {
        qreal from;
        qreal to;
        QRgb colour;
        std::vector<qsizetype> drawnBefore; // each run's glyphs before it
    };
    void UseFont(const QRawFont& font);
    // Draws each run's glyphs up to `upTo` (all when null).
    void DrawRuns(QPainter& painter, QPointF baseline, const std::vector<qsizetype>* upTo,
        std::vector<qsizetype>& drawn);

    const std::unique_ptr<PlainGlyphs> (&m_faces)[4];
    QRgb m_ownPen;
    std::vector<Run> m_runs;
    std::vector<Background> m_backgrounds;
    qreal m_x = 0;
    qreal m_ascent = 0;
    qreal m_descent = 0;
    int m_lastSpan = -2;
    int m_lastFontKey = -1;
    std::size_t m_lastRun = 0;
    qsizetype m_expected;
};
