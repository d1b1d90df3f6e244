/*
 * Fills the two 65536-entry arrays lazily: readers load a width with acquire and only fall into
 * MeasureBmp, which takes the mutex, while it is still -1. Characters beyond the BMP keep only
 * their advance, in a map used only under the same mutex.
 */
#include "textengine/CharWidthTable.h"

#include <QChar>

CharWidthTable::CharWidthTable(Measure measure)
    : m_measure(std::move(measure))
    , m_bmp(new std::atomic<float>[0x10000])
    , m_overhang(new std::atomic<float>[0x10000])
{
    for (int i = 0; i < 0x10000; ++i) {
        m_bmp[i].store(-1.0f, std::memory_order_relaxed);
        m_overhang[i].store(0.0f, std::memory_order_relaxed);
    }
}

CharWidthTable::Metrics CharWidthTable::MeasureOne(char32_t c) const
{
    // Marks and format characters take no room of their own: they join the
    // character before them (or are invisible).
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return {};
    default:
        break;
    }
    // Zero-width categories return early, so MeasuredCount counts only calls that reach the
    // measure function.
    m_measured.fetch_add(1, std::memory_order_relaxed);
    return m_measure(c);
}

float CharWidthTable::MeasureBmp(char16_t c) const
{
    QMutexLocker lock(&m_lock);
    float w = m_bmp[c].load(std::memory_order_relaxed);
    // Checked again under the lock: another thread may have measured c between the caller's
    // unlocked load and this one.
    if (w < 0) {
        const Metrics m = MeasureOne(c);
        w = float(m.advance);
        m_overhang[c].store(float(m.overhang), std::memory_order_relaxed);
        m_bmp[c].store(w, std::memory_order_release); // the overhang is there first
    }
    return w;
}

float CharWidthTable::WidthOf(char32_t c) const
{
    if (c < 0x10000)
        return Width(char16_t(c));
    QMutexLocker lock(&m_lock);
    const auto it = m_astral.find(c);
    if (it != m_astral.end())
        return it->second;
    const float w = float(MeasureOne(c).advance);
    m_astral.emplace(c, w);
    return w;
}
