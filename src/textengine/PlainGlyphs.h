#pragma once

#include <QFont>
#include <QRawFont>
#include <QStringView>
#include <vector>

// The glyph Qt's own layout gives each character of a font when the
// character needs no shaping, fallback fonts included, so that a row of
// such characters can be drawn glyph by glyph without laying it out. A
// character needs shaping when it is a mark, a control or format character,
// half of a surrogate pair, written right to left, or of a script that
// joins its letters; such rows are laid out as usual.
class PlainGlyphs
{
public:
    struct Glyph
    {
        quint32 index = 0;
        float advance = 0; // a multiple of 1/64 pixel, kept exactly
        int font = kUnknown; // into Font(); kUnknown or kNotPlain otherwise
    };
    static constexpr int kUnknown = -1;
    static constexpr int kNotPlain = -2;

    explicit PlainGlyphs(const QFont& font);

    // Whether glyph by glyph is how this font's layout places plain text:
    // false for a font that kerns or joins letters into ligatures.
    bool Usable() const { return m_usable; }
    // The glyph of `c`, or nullptr when it needs shaping.
    const Glyph* Plain(char16_t c)
    {
        Glyph& g = m_glyphs[c];
        if (g.font == kUnknown)
            Look(c, g);
        return g.font >= 0 ? &g : nullptr;
    }
    const QRawFont& Font(int index) const { return m_fonts[std::size_t(index)]; }

private:
    void Look(char16_t c, Glyph& glyph);
    bool PlacesGlyphByGlyph(QStringView sample);

    QFont m_font;
    std::vector<Glyph> m_glyphs;
    std::vector<QRawFont> m_fonts;
    bool m_usable = false;
};
