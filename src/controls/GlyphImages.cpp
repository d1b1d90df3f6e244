/*
 * Splits a glyph bitmap into per-state images and turns them into drawable pictures.
 * GlyphImageIndex picks the slice for a state, KeyedGlyph clears the key colour, and DisabledGlyph
 * embosses the first slice when no disabled image exists.
 */
#include "controls/GlyphImages.h"

#include <algorithm>

void GlyphImages::setBitmap(const QImage& bitmap, int count)
{
    // Held as ARGB32 so that pixel() values compare exactly with the key read from this same
    // bitmap.
    m_bitmap = bitmap.convertToFormat(QImage::Format_ARGB32);
    m_count = std::clamp(count, 1, kMaxImages);
}

QSize GlyphImages::imageSize() const
{
    if (m_bitmap.isNull())
        return QSize(0, 0);
    return QSize(m_bitmap.width() / m_count, m_bitmap.height());
}

QImage GlyphImages::image(ButtonState state, const QColor& highlight, const QColor& shadow) const
{
    const QSize size = imageSize();
    if (size.isEmpty())
        return QImage();
    // The key is the whole bitmap's bottom-left pixel, which also belongs to the first image, and
    // it applies to every slice.
    const QRgb key = m_bitmap.pixel(0, m_bitmap.height() - 1);
    const int index = GlyphImageIndex(state, m_count);
    if (index < 0)
        return DisabledGlyph(m_bitmap.copy(QRect(QPoint(0, 0), size)), key, highlight, shadow);
    return KeyedGlyph(m_bitmap.copy(QRect(QPoint(index * size.width(), 0), size)), key);
}

int GlyphImageIndex(ButtonState state, int count)
{
    int wanted = 0;
    switch (state) {
    case ButtonState::Up:
        wanted = 0;
        break;
    case ButtonState::Disabled:
        if (count == 1)
            return -1;
        wanted = 1;
        break;
    case ButtonState::Pressed:
        wanted = 2;
        break;
    case ButtonState::Down:
        wanted = 3;
        break;
    }
    // A slot beyond the images falls back to the first: with two images, Pressed (2) and Down (3)
    // both draw image 0.
    return wanted < count ? wanted : 0;
}

QImage KeyedGlyph(const QImage& image, QRgb key)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return out;
}

QImage DisabledGlyph(const QImage& image, QRgb key, const QColor& highlight, const QColor& shadow)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb light = highlight.rgb();
    const QRgb dark = shadow.rgb();
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            if (src.pixel(x, y) == key)
                continue;
            // The light copy is drawn first and the dark pass overwrites it, so highlight shows
            // only where the shifted shape leaves the original; the shifted copy's last row and
            // column fall outside and are dropped.
            if (x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, light);
        }
    }
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            if (src.pixel(x, y) != key)
                out.setPixel(x, y, dark);
        }
    }
    return out;
}
