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

// White space: it hangs past the right edge at the end of a display line,
// and a line may break after it even where the line-breaking rules alone
// would not (before a closing bracket after an ideographic space), as
// QTextLayout breaks.
bool Hangs(char16_t c)
{
    return c == u' ' || c == u'\t' || (c >= 0x80 && QChar::isSpace(char32_t(c)));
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
        if (c == u'\t') {
            // A tab stop closer than this is passed over for the next one,
            // as QTextLayout does when it paints the line.
            constexpr qreal kNearest = 0.63;
            const qreal next = (std::floor(x / m_tabStop) + 1) * m_tabStop;
            return next - x < kNearest ? next + m_tabStop - x : next - x;
        }
        return m_widths->Width(c);
    }
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1].unicode()))
        return m_widths->WidthOf(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
    if (IsLowSurrogate(c) && i > 0 && IsHighSurrogate(text[i - 1].unicode()))
        return 0; // counted with its first half
    return m_widths->Width(c); // a lone half
}

qreal WrapModel::Overhang(QStringView text, qsizetype i) const
{
    const char16_t c = text[i].unicode();
    return c < 0xD800 || c >= 0xE000 ? m_widths->Overhang(c) : 0;
}

qreal WrapModel::TextWidth(QStringView text) const
{
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        x += Advance(text, i, x);
    return x;
}

qreal WrapModel::BreakAnywhere(
    QStringView line, qsizetype from, qsizetype to, qreal x, std::vector<int>& starts) const
{
    qsizetype pieceStart = x > 0 ? -1 : from;
    for (qsizetype i = from; i < to; ++i) {
        const qreal a = Advance(line, i, x);
        if (x + a + Overhang(line, i) > m_room && i > pieceStart && CanSplitBefore(line, i)) {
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
        bool tabPastEdge = false;
        qreal ink = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = line[i].unicode();
            tabPastEdge
                = tabPastEdge || (x > m_room && (c == u'\t' || (i > 0 && line[i - 1] == u'\t')));
            x += Advance(line, i, x);
            if (!Hangs(c))
                ink = x + Overhang(line, i);
        }
        if (ink <= m_room && !tabPastEdge)
            return;
    }
    // Greedy filling between break opportunities.
    thread_local std::vector<unsigned char> buffer;
    if (buffer.size() < std::size_t(n + 1) * 4)
        buffer.resize(std::size_t(n + 1) * 4);
    QTextBoundaryFinder finder(
        QTextBoundaryFinder::Line, line.data(), n, buffer.data(), qsizetype(buffer.size()));
    qreal x = 0; // width of the current display line so far, spaces included
    bool inked = false; // whether it holds more than white space
    qsizetype segStart = 0;
    qsizetype next = finder.toNextBoundary();
    while (segStart < n) {
        while (next >= 0 && next <= segStart)
            next = finder.toNextBoundary();
        qsizetype segEnd = next < 0 || next > n ? n : next;
        // A line may also break after white space.
        for (qsizetype i = segStart + 1; i < segEnd; ++i) {
            if (Hangs(line[i - 1].unicode()) && !Hangs(line[i].unicode())) {
                segEnd = i;
                break;
            }
        }
        // The segment is letters, then white space (either may be empty).
        qsizetype lettersEnd = segEnd;
        while (lettersEnd > segStart && Hangs(line[lettersEnd - 1].unicode()))
            --lettersEnd;
        if (lettersEnd > segStart) {
            qreal letters = x;
            for (qsizetype i = segStart; i < lettersEnd; ++i)
                letters += Advance(line, i, letters);
            if (letters + Overhang(line, lettersEnd - 1) <= m_room) {
                x = letters;
            } else if (inked) {
                // The word goes to a display line of its own; measure it
                // again from the left edge (tabs depend on where they start).
                starts.push_back(int(segStart));
                x = 0;
                inked = false;
                continue;
            } else {
                // Wider than a whole line (after any spaces it follows):
                // break it between characters.
                x = BreakAnywhere(line, segStart, lettersEnd, x, starts);
            }
            inked = true;
        }
        // Spaces hang past the edge. A tab hangs too, but white space that
        // would start past the edge after a tab starts the next display
        // line instead; and a tab counts as content, so a word that does
        // not fit after it moves to the next line rather than breaking.
        for (qsizetype i = lettersEnd; i < segEnd; ++i) {
            const bool tab = line[i] == u'\t';
            if (x > m_room && (tab || (i > 0 && line[i - 1] == u'\t'))) {
                starts.push_back(int(i));
                x = 0;
                inked = false;
            }
            inked = inked || tab;
            x += Advance(line, i, x);
        }
        segStart = segEnd;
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
