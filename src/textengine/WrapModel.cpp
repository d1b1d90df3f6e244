#include "textengine/WrapModel.h"

#include "textengine/TextStore.h"

#include <QTextBoundaryFinder>
#include <cmath>

namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

// Characters that hang past the right edge at the end of a display line.
bool Hangs(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x3000;
}

// Whether a display line may start at `i` inside a word.
bool CanSplitBefore(QStringView text, qsizetype i)
{
    if (i <= 0 || i >= text.size())
        return false;
    const char16_t c = text[i].unicode();
    if (IsLowSurrogate(c) && IsHighSurrogate(text[i - 1].unicode()))
        return false;
    if (c >= 0x300) {
        const auto cat = QChar::category(char32_t(c));
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining
            || cat == QChar::Mark_Enclosing)
            return false;
    }
    return true;
}

} // namespace

WrapModel::WrapModel(
    std::shared_ptr<const CharWidthTable> widths, qreal width, qreal tabStop, qreal margin)
    : m_widths(std::move(widths))
    , m_width(width)
    , m_tabStop(tabStop > 0 ? tabStop : 80)
    , m_room(width - margin)
{ }

qreal WrapModel::Advance(QStringView text, qsizetype i, qreal x) const
{
    const char16_t c = text[i].unicode();
    if (c < 0xD800 || c >= 0xE000) {
        if (c == u'\t')
            return (std::floor(x / m_tabStop) + 1) * m_tabStop - x;
        return m_widths->Width(c);
    }
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1].unicode()))
        return m_widths->WidthOf(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
    if (IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1].unicode()))
        return 0; // counted with its first half
    return m_widths->Width(c); // a lone half
}

qreal WrapModel::TextWidth(QStringView text) const
{
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        x += Advance(text, i, x);
    return x;
}

qreal WrapModel::BreakAnywhere(
    QStringView line, qsizetype from, qsizetype to, std::vector<int>& starts) const
{
    qreal x = 0;
    qsizetype pieceStart = from;
    for (qsizetype i = from; i < to; ++i) {
        const qreal a = Advance(line, i, x);
        if (x + a > m_room && i > pieceStart && CanSplitBefore(line, i)) {
            starts.push_back(int(i));
            pieceStart = i;
            x = 0;
            x += Advance(line, i, x);
            continue;
        }
        x += a;
    }
    return x;
}

void WrapModel::Breaks(QStringView line, std::vector<int>& starts) const
{
    const qsizetype n = line.size();
    if (n == 0)
        return;
    // Most lines fit: one pass of table look-ups tells.
    {
        qreal x = 0;
        qreal inked = 0;
        for (qsizetype i = 0; i < n; ++i) {
            x += Advance(line, i, x);
            if (!Hangs(line[i].unicode()))
                inked = x;
        }
        if (inked <= m_room)
            return;
    }
    // Greedy filling between break opportunities.
    thread_local std::vector<unsigned char> buffer;
    if (buffer.size() < std::size_t(n + 1) * 4)
        buffer.resize(std::size_t(n + 1) * 4);
    QTextBoundaryFinder finder(
        QTextBoundaryFinder::Line, line.data(), n, buffer.data(), qsizetype(buffer.size()));
    qreal x = 0; // width of the current display line so far, spaces included
    qsizetype segStart = 0;
    qsizetype next = finder.toNextBoundary();
    while (segStart < n) {
        qsizetype segEnd = next < 0 || next > n ? n : next;
        if (segEnd <= segStart) { // no progress from the finder: take the rest
            segEnd = n;
        }
        // The segment's width from x: its letters, then spaces that hang.
        qreal all = x;
        qreal inked = x;
        for (qsizetype i = segStart; i < segEnd; ++i) {
            all += Advance(line, i, all);
            if (!Hangs(line[i].unicode()))
                inked = all;
        }
        if (inked <= m_room || (x == 0 && inked == 0)) {
            x = all;
        } else if (x > 0) {
            // The word goes to a display line of its own; measure it again
            // from the left edge (tabs depend on where they start).
            starts.push_back(int(segStart));
            x = 0;
            continue;
        } else {
            // Wider than a whole line: break it between characters, and the
            // spaces after its last piece still hang.
            qsizetype letters = segEnd;
            while (letters > segStart && Hangs(line[letters - 1].unicode()))
                --letters;
            x = BreakAnywhere(line, segStart, letters, starts);
            for (qsizetype i = letters; i < segEnd; ++i)
                x += Advance(line, i, x);
        }
        segStart = segEnd;
        if (segStart < n)
            next = finder.toNextBoundary();
    }
}

int WrapModel::DisplayLineCount(QStringView line) const
{
    thread_local std::vector<int> starts;
    starts.clear();
    Breaks(line, starts);
    return int(starts.size()) + 1;
}

std::vector<quint32> WrapModel::CountAll(
    const TextStore& text, const std::atomic<bool>* cancel) const
{
    std::vector<quint32> counts;
    const qsizetype lines = text.LineCount();
    counts.reserve(std::size_t(lines));
    QString scratch;
    for (qsizetype line = 0; line < lines; ++line) {
        if (cancel && (line & 255) == 0 && cancel->load(std::memory_order_relaxed))
            break;
        counts.push_back(quint32(DisplayLineCount(text.LineView(line, scratch))));
    }
    return counts;
}
