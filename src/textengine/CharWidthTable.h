#pragma once

#include <QMutex>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>
#include <unordered_map>

// What a character needs on a line, in pixels.
struct CharMetrics
{
    qreal advance = 0;
    // How far the glyph's ink reaches past its advance (0 for most).
    qreal overhang = 0;
};

// The advance width of every character of one font, measured the first
// time a character is met and then read from a table: one float per BMP
// character and a small map for the rest. Readers on several threads may
// share a table; measuring is serialised.
class CharWidthTable
{
public:
    using Metrics = CharMetrics;
    // Measures one character (a code point) alone, in pixels.
    using Measure = std::function<Metrics(char32_t)>;

    explicit CharWidthTable(Measure measure);

    float Width(char16_t c) const
    {
        const float w = m_bmp[c].load(std::memory_order_acquire);
        return w >= 0 ? w : MeasureBmp(c);
    }
    // The ink past the advance of a BMP character, which must still fit
    // when it ends a display line.
    float Overhang(char16_t c) const
    {
        if (m_bmp[c].load(std::memory_order_acquire) < 0)
            MeasureBmp(c);
        return m_overhang[c].load(std::memory_order_relaxed);
    }
    // A character outside the BMP (a surrogate pair).
    float WidthOf(char32_t c) const;

    // Characters measured so far (for tests and measurements).
    qsizetype MeasuredCount() const { return m_measured.load(std::memory_order_relaxed); }

private:
    float MeasureBmp(char16_t c) const;
    Metrics MeasureOne(char32_t c) const; // under m_lock

    Measure m_measure;
    std::unique_ptr<std::atomic<float>[]> m_bmp; // -1: not measured yet
    std::unique_ptr<std::atomic<float>[]> m_overhang;
    mutable QMutex m_lock;
    mutable std::unordered_map<char32_t, float> m_astral;
    mutable std::atomic<qsizetype> m_measured {0};
};
