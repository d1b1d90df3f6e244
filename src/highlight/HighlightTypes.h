#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

// The vocabulary every colouring engine shares: how a class of text looks,
// which part of a line it covers, and what a line hands on to the next.

// Font style bits of a class.
enum HighlightFontStyle : quint8 {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// Colours are 0x00BBGGRR values; kNoColour leaves the editor's own colour.
using HighlightColour = qint64;
inline constexpr HighlightColour kNoColour = -1;

// The mouse pointer over a class.
enum HighlightCursor : int {
    crDefault = 0,
    crHandPoint = -21,
};

// How one class of text is drawn.
struct HighlightInfo
{
    bool AltFont = false; // the editor's alternative font
    quint8 Style = 0; // HighlightFontStyle bits
    HighlightColour Background = kNoColour;
    HighlightColour Foreground = kNoColour;
    int Cursor = crDefault;

    bool operator==(const HighlightInfo&) const = default;
};

// A run of a line drawn in one class: `style` indexes the engine's Styles().
struct HighlightSpan
{
    int start = 0;
    int length = 0;
    int style = 0;

    bool operator==(const HighlightSpan&) const = default;
};
using HighlightSpans = std::vector<HighlightSpan>;

// What a line leaves open for the next one (a comment, a string, a tag, a
// stack of ranges). Opaque outside the engine that made it; two states are
// equal exactly when the next line would be coloured the same way.
class HighlightState
{
public:
    static constexpr int kCapacity = 8;

    bool operator==(const HighlightState&) const = default;

    int Size() const { return m_size; }
    bool IsEmpty() const { return m_size == 0; }
    qint32 At(int i) const { return m_values[i]; }
    qint32 Top() const { return m_values[m_size - 1]; }
    bool Push(qint32 value)
    {
        if (m_size == kCapacity)
            return false;
        m_values[m_size++] = value;
        return true;
    }
    void Pop() { m_values[--m_size] = 0; }
    void Truncate(int size)
    {
        while (m_size > size)
            Pop();
    }
    void Clear() { Truncate(0); }

private:
    // Unused slots stay 0 so that the defaulted comparison is exact.
    std::array<qint32, kCapacity> m_values {};
    int m_size = 0;
};

// Builds a line's spans, joining neighbours of the same class.
class SpanWriter
{
public:
    explicit SpanWriter(HighlightSpans& out)
        : m_out(out)
    { }
    // Characters [start, start + length) in `style`; a style < 0 is left
    // uncoloured.
    void Add(int start, int length, int style)
    {
        if (length <= 0 || style < 0)
            return;
        if (!m_out.empty()) {
            HighlightSpan& last = m_out.back();
            if (last.style == style && last.start + last.length == start) {
                last.length += length;
                return;
            }
        }
        m_out.push_back({start, length, style});
    }

private:
    HighlightSpans& m_out;
};
