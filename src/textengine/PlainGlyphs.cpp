#include "textengine/PlainGlyphs.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace {

bool NeedsShaping(QChar c)
{
    if (c.isSurrogate() || c.isNonCharacter() || c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    switch (c.direction()) {
    case QChar::DirL: // left to right, or neutral among such text
    case QChar::DirON:
    case QChar::DirWS:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
        break;
    default:
        return true;
    }
    switch (c.script()) {
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Common:
        return false;
    default:
        return true;
    }
}

// Lays the layout's text out on one unbounded line, as a row is.
void LayOutLine(QTextLayout& layout)
{
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e9);
    layout.endLayout();
}

} // namespace

PlainGlyphs::PlainGlyphs(const QFont& font)
    : m_font(font)
    , m_glyphs(0x10000)
{
    // Pairs that kern or join in fonts that do either, beside Japanese.
    m_usable = PlacesGlyphByGlyph(u"AVATAWAYTo Ty Yo LT P. V, fi fl ffi ff -> => != == <= >= www ||"
                                  u" 日本語のテキスト、「かな」。ＡＢＣ・ｶﾀｶﾅ");
}

void PlainGlyphs::Look(char16_t c, Glyph& glyph)
{
    glyph.font = kNotPlain;
    const QChar ch(c);
    if (NeedsShaping(ch))
        return;
    QTextLayout layout(QString(ch), m_font);
    LayOutLine(layout);
    const QTextLine line = layout.lineAt(0);
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
        return;
    const QRawFont raw = runs[0].rawFont();
    // A character the font itself lacks is drawn from a fallback font that
    // Qt picks by the script around it; a neighbourless "common" character
    // might get another one than it gets in a row, so it is left to layout.
    if (!m_fonts.empty() && !(raw == m_fonts[0]) && ch.script() == QChar::Script_Common)
        return;
    int index = 0;
    while (index < int(m_fonts.size()) && !(m_fonts[std::size_t(index)] == raw))
        ++index;
    if (index == int(m_fonts.size()))
        m_fonts.push_back(raw);
    glyph.index = runs[0].glyphIndexes()[0];
    glyph.advance = line.cursorToX(1);
    glyph.font = index;
}

bool PlainGlyphs::PlacesGlyphByGlyph(QStringView sample)
{
    // The font of an ASCII letter comes first: the font itself.
    if (!Plain(u'x'))
        return false;
    // Only what would be drawn glyph by glyph is compared.
    QString plain;
    for (const QChar c : sample) {
        if (Plain(c.unicode()))
            plain += c;
    }
    sample = plain;
    QTextLayout layout(plain, m_font);
    LayOutLine(layout);
    const QTextLine line = layout.lineAt(0);
    qreal x = 0;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        if (!qFuzzyCompare(1 + line.cursorToX(int(i)), 1 + x))
            return false;
        x += Plain(sample[i].unicode())->advance;
    }
    return qFuzzyCompare(1 + line.cursorToX(int(sample.size())), 1 + x);
}
