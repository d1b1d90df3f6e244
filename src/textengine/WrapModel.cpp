#include "textengine/WrapModel.h"

#include "textengine/LineBreakOpportunities.h"
#include "textengine/TextStore.h"

#include <algorithm>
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
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    // No white space lies between U+00A0 and U+1680, nor after U+3000:
    // kana and kanji are answered without a table.
    if (c < 0x1680)
        return c == 0x85 || c == 0xA0;
    return c <= 0x3000 && QChar::isSpace(char32_t(c));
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
{
    // Printable ASCII is the narrowest text most lines hold: a line longer
    // than the room holds of its narrowest character hardly ever fits.
    float narrowest = m_widths->Width(u' ');
    for (char16_t c = 0x21; c < 0x7F; ++c)
        narrowest = qMin(narrowest, m_widths->Width(c));
    m_mostThatFits = narrowest > 0 ? qsizetype(m_room / narrowest) + 1 : -1;
}

inline qreal WrapModel::Advance(QStringView text, qsizetype i, qreal x) const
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

inline qreal WrapModel::Overhang(QStringView text, qsizetype i) const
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

qreal WrapModel::Pieces(
    QStringView line, qsizetype units, std::vector<int>& starts, std::vector<qreal>& xs) const
{
    starts.assign(1, 0);
    xs.assign(1, 0);
    qreal x = 0;
    qsizetype next = units;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (i >= next && CanSplitBefore(line, i)) {
            starts.push_back(int(i));
            xs.push_back(x);
            next = i + units;
        }
        x += Advance(line, i, x);
    }
    return x;
}

qreal WrapModel::BreakAnywhere(QStringView line, qsizetype from, qsizetype to, qreal x,
    const std::function<bool(qsizetype, bool)>& onBreak) const
{
    qsizetype pieceStart = x > 0 ? -1 : from;
    for (qsizetype i = from; i < to; ++i) {
        const qreal a = Advance(line, i, x);
        if (x + a + Overhang(line, i) > m_room && i > pieceStart && CanSplitBefore(line, i)) {
            if (!onBreak(i, false))
                return -1;
            pieceStart = i;
            x = 0;
            x += Advance(line, i, x);
            continue;
        }
        x += a;
    }
    return x;
}

bool WrapModel::Fits(QStringView line) const
{
    // One pass of table look-ups, stopped by the first ink past the edge:
    // advances and overhangs are never negative, so no later character can
    // end the ink before it.
    qreal x = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        if (x > m_room && (c == u'\t' || (i > 0 && line[i - 1] == u'\t')))
            return false;
        x += Advance(line, i, x);
        if (!Hangs(c) && x + Overhang(line, i) > m_room)
            return false;
    }
    return true;
}

void WrapModel::Fill(QStringView line, qsizetype from, qsizetype to,
    const std::function<bool(qsizetype, bool)>& onBreak) const
{
    // Break opportunities within [from, to) only: a line's display lines
    // can be filled again from one of them without reading the whole line.
    const QStringView part = line.sliced(from, to - from);
    const qsizetype n = part.size();
    LineBreakOpportunities finder(part);
    qreal x = 0; // width of the current display line so far, spaces included
    bool inked = false; // whether it holds more than white space
    qsizetype segStart = 0;
    qsizetype next = finder.ToNextBoundary();
    while (segStart < n) {
        while (next >= 0 && next <= segStart)
            next = finder.ToNextBoundary();
        qsizetype segEnd = next < 0 || next > n ? n : next;
        // A line may also break after white space.
        for (qsizetype i = segStart + 1; i < segEnd; ++i) {
            if (Hangs(part[i - 1].unicode()) && !Hangs(part[i].unicode())) {
                segEnd = i;
                break;
            }
        }
        // The segment is letters, then white space (either may be empty).
        qsizetype lettersEnd = segEnd;
        while (lettersEnd > segStart && Hangs(part[lettersEnd - 1].unicode()))
            --lettersEnd;
        if (lettersEnd > segStart) {
            qreal letters = x;
            for (qsizetype i = segStart; i < lettersEnd; ++i)
                letters += Advance(part, i, letters);
            if (letters + Overhang(part, lettersEnd - 1) <= m_room) {
                x = letters;
            } else if (inked) {
                // The word goes to a display line of its own; measure it
                // again from the left edge (tabs depend on where they start).
                if (!onBreak(from + segStart, true))
                    return;
                x = 0;
                inked = false;
                continue;
            } else {
                // Wider than a whole line (after any spaces it follows):
                // break it between characters.
                x = BreakAnywhere(part, segStart, lettersEnd, x,
                    [&](qsizetype i, bool clean) { return onBreak(from + i, clean); });
                if (x < 0)
                    return;
            }
            inked = true;
        }
        // Spaces hang past the edge. A tab hangs too, but white space that
        // would start past the edge after a tab starts the next display
        // line instead; and a tab counts as content, so a word that does
        // not fit after it moves to the next line rather than breaking.
        for (qsizetype i = lettersEnd; i < segEnd; ++i) {
            const bool tab = part[i] == u'\t';
            if (x > m_room && (tab || (i > 0 && part[i - 1] == u'\t'))) {
                if (!onBreak(from + i, false))
                    return;
                x = 0;
                inked = false;
            }
            inked = inked || tab;
            x += Advance(part, i, x);
        }
        segStart = segEnd;
    }
}

void WrapModel::Breaks(QStringView line, std::vector<int>& starts, std::vector<char>* clean) const
{
    // Most lines fit. Filling finds no break in a line that fits either,
    // but costs more than asking; a line too long to fit is filled at once.
    if (line.isEmpty())
        return;
    if ((m_mostThatFits < 0 || line.size() <= m_mostThatFits) && Fits(line))
        return;
    Fill(line, 0, line.size(), [&](qsizetype at, bool isClean) {
        starts.push_back(int(at));
        if (clean)
            clean->push_back(isClean);
        return true;
    });
}

qsizetype WrapModel::Rebreak(QStringView line, qsizetype at, qsizetype removed, qsizetype inserted,
    std::vector<int>& starts, std::vector<char>& clean, qsizetype limit) const
{
    // Short lines, and breaks that came without their flags, are filled
    // anew.
    constexpr qsizetype kWhole = 8192;
    // Nothing past this many units before the end of a part filled on its
    // own is trusted: the last word there may go on past the part.
    constexpr qsizetype kLookAhead = 8192;
    const qsizetype n = line.size();
    const auto whole = [&] {
        starts.assign(1, 0);
        clean.assign(1, 1);
        Breaks(line, starts, &clean);
    };
    if (n <= kWhole || starts.empty() || clean.size() != starts.size() || starts[0] != 0) {
        whole();
        return n;
    }
    // Filling starts afresh at the second clean start before the display
    // line holding the edit: the word the edit is in, or joins, starts after
    // it, and so does the display line whose end that word decided.
    const qsizetype row
        = std::upper_bound(starts.begin(), starts.end(), int(at)) - starts.begin() - 1;
    qsizetype first = 0;
    int seen = 0;
    for (qsizetype r = row; r > 0; --r) {
        if (clean[std::size_t(r)] && ++seen == 2) {
            first = r;
            break;
        }
    }
    const qsizetype from = starts[std::size_t(first)];
    const qsizetype shift = inserted - removed;
    const qsizetype editEnd = at + inserted;
    std::vector<int> fresh;
    std::vector<char> freshClean;
    // The old breaks before the filled part, the first `keep` new ones, then
    // the old ones from `oldFrom` on, moved by the edit (unclean unless they
    // come after a meeting point).
    const auto splice = [&](std::size_t keep, std::size_t oldFrom, bool oldFlags) {
        std::vector<int> out(starts.begin(), starts.begin() + first + 1);
        std::vector<char> outClean(clean.begin(), clean.begin() + first + 1);
        out.insert(out.end(), fresh.begin(), fresh.begin() + qsizetype(keep));
        outClean.insert(outClean.end(), freshClean.begin(), freshClean.begin() + qsizetype(keep));
        for (std::size_t i = oldFrom; i < starts.size(); ++i) {
            out.push_back(int(starts[i] + shift));
            outClean.push_back(oldFlags ? clean[i] : 0);
        }
        starts.swap(out);
        clean.swap(outClean);
    };
    for (qsizetype to = qMin(n, editEnd + 2 * kLookAhead);; to = qMin(n, to + (to - from))) {
        fresh.clear();
        freshClean.clear();
        qsizetype meet = -1; // the old start where the new breaks meet the old ones
        const qsizetype trusted = to == n ? n : to - kLookAhead;
        Fill(line, from, to, [&](qsizetype b, bool isClean) {
            if (b >= trusted)
                return false;
            if (isClean && b > editEnd) {
                const qsizetype old = b - shift;
                const auto it = std::lower_bound(starts.begin(), starts.end(), int(old));
                if (it != starts.end() && *it == old && clean[std::size_t(it - starts.begin())]) {
                    meet = it - starts.begin();
                    return false;
                }
            }
            fresh.push_back(int(b));
            freshClean.push_back(isClean);
            return true;
        });
        if (meet >= 0 || to == n) {
            splice(fresh.size(), meet >= 0 ? std::size_t(meet) : starts.size(), true);
            return meet >= 0 ? -1 : n;
        }
        if (limit < 0 || trusted - editEnd < limit)
            continue; // not met yet, nor filled to the limit: a longer part
        // Far enough: the display lines after the last fresh clean start
        // keep their old starts, moved by the edit and marked unclean, until
        // they are filled again from there.
        std::size_t keep = fresh.size();
        while (keep > 0 && !(freshClean[keep - 1] && fresh[keep - 1] > editEnd))
            --keep;
        if (keep == 0)
            continue; // one word all the way: a longer part
        const int resume = fresh[keep - 1];
        const auto oldFrom = std::find_if(starts.begin(), starts.end(),
            [&](int old) { return old >= at + removed && old + shift > resume; });
        splice(keep, std::size_t(oldFrom - starts.begin()), false);
        return resume;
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
    return CountLines(text, 0, text.LineCount(), cancel);
}

std::vector<quint32> WrapModel::CountLines(
    const TextStore& text, qsizetype first, qsizetype end, const std::atomic<bool>* cancel) const
{
    std::vector<quint32> counts;
    counts.reserve(std::size_t(end - first));
    QString scratch;
    for (qsizetype line = first; line < end; ++line) {
        if (cancel && (line & 255) == 0 && cancel->load(std::memory_order_relaxed))
            break;
        counts.push_back(quint32(DisplayLineCount(text.LineView(line, scratch))));
    }
    return counts;
}
