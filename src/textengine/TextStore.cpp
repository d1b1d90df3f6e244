/*
 * Keeps a document's text as a list of shared chunks, each with its own index of LF offsets. Two
 * running totals over that list, one of lengths and one of break counts, map positions and lines
 * to chunks. Reads go through ChunkAt or the break totals into one chunk. Replace edits a single
 * chunk in place through Editable when it can, and otherwise rebuilds the chunks the edit spans;
 * ReplaceEach rebuilds only the runs of chunks that hold occurrences. Any change to the chunk list
 * is followed by Rebuild, and each edit takes a fresh version.
 */
#include "textengine/TextStore.h"

#include <QChar>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Versions are unique across every store, so that a copy changed on its own
// can never be mistaken for the original.
quint64 NextVersion()
{
    // One counter serves every thread's stores; the first version handed out is 1.
    static std::atomic<quint64> counter {0};
    return ++counter;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

} // namespace

TextStore::TextStore()
    : m_version(NextVersion())
{
    // An empty chunk list still needs Rebuild so the totals read zero.
    Rebuild();
}

TextStore::TextStore(QStringView text)
    : m_version(NextVersion())
{
    if (!text.isEmpty()) {
        // The whole text goes into one block and the chunks point into it, so WholeView holds
        // until an edit moves a chunk.
        auto arena = TextArena::Create(std::size_t(text.size()));
        std::memcpy(arena->Data(), text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
        AppendChunks(m_chunks, arena, arena->Data(), text.size());
    }
    Rebuild();
}

// ---------------------------------------------------------------- chunks

TextStore::ChunkPtr TextStore::MakeChunk(
    const std::shared_ptr<TextArena>& arena, const char16_t* data, qsizetype size)
{
    auto chunk = std::make_shared<Chunk>();
    chunk->arena = arena;
    chunk->data = data;
    chunk->size = size;
    IndexBreaks(*chunk);
    return chunk;
}

TextStore::ChunkPtr TextStore::MakeOwnChunk(std::u16string&& text)
{
    auto chunk = std::make_shared<Chunk>();
    chunk->own = std::move(text);
    chunk->data = chunk->own.data();
    chunk->size = qsizetype(chunk->own.size());
    IndexBreaks(*chunk);
    return chunk;
}

void TextStore::IndexBreaks(Chunk& chunk)
{
    // The offsets fit quint16 because a chunk holds at most kMaxChunk = 65536 units, so its last
    // offset is 65535.
    chunk.breaks.clear();
    const char16_t* p = chunk.data;
    for (qsizetype i = 0; i < chunk.size; ++i) {
        if (p[i] == u'\n')
            chunk.breaks.push_back(quint16(i));
    }
}

qsizetype TextStore::SplitPoint(const char16_t* data, qsizetype size)
{
    Q_ASSERT(size > kMaxChunk);
    // The last line break in [min, target], else the first in (target, max].
    for (qsizetype i = kTargetChunk - 1; i >= kMinChunk - 1; --i) {
        if (data[i] == u'\n')
            return i + 1;
    }
    // If no LF lies in either range, the cut falls at kTargetChunk. It moves one unit earlier when
    // that unit is a high surrogate.
    for (qsizetype i = kTargetChunk; i < kMaxChunk; ++i) {
        if (data[i] == u'\n')
            return i + 1;
    }
    // A long line runs on into the next chunk.
    return IsHighSurrogate(data[kTargetChunk - 1]) ? kTargetChunk - 1 : kTargetChunk;
}

void TextStore::AppendChunks(std::vector<ChunkPtr>& out, const std::shared_ptr<TextArena>& arena,
    const char16_t* data, qsizetype size)
{
    while (size > 0) {
        // A remainder of up to kMaxChunk is taken whole. With no LF in range, 70000 units become
        // 32768 and 37232, so a chunk shorter than kMinChunk can result.
        const qsizetype take = size > kMaxChunk ? SplitPoint(data, size) : size;
        if (arena)
            out.push_back(MakeChunk(arena, data, take));
        else
            out.push_back(MakeOwnChunk(std::u16string(data, std::size_t(take))));
        data += take;
        size -= take;
    }
}

void TextStore::Rebuild()
{
    // The totals are recomputed over every chunk, which costs time linear in the chunk count;
    // EditInPlace avoids this by adjusting one entry.
    m_lengths.Build(m_chunks.size(), [&](std::size_t i) { return m_chunks[i]->size; });
    m_breakCounts.Build(
        m_chunks.size(), [&](std::size_t i) { return qsizetype(m_chunks[i]->breaks.size()); });
    m_length = m_lengths.Prefix(m_chunks.size());
    m_breaks = m_breakCounts.Prefix(m_chunks.size());
}

qsizetype TextStore::ChunkAt(qsizetype position, qsizetype* chunkStart) const
{
    qsizetype before = 0;
    std::size_t index = m_lengths.CountNotAbove(position, &before);
    // A position at or past the end maps to the last chunk, whose start is derived from the total
    // length, so Length() lands at that chunk's end.
    if (index >= m_chunks.size() && !m_chunks.empty()) {
        index = m_chunks.size() - 1; // the end of the text
        before = m_length - m_chunks.back()->size;
    }
    if (chunkStart)
        *chunkStart = before;
    return qsizetype(index);
}

TextStore::Chunk& TextStore::Editable(qsizetype index)
{
    ChunkPtr& slot = m_chunks[std::size_t(index)];
    // A use count above one means another store, such as a reader's snapshot, still holds this
    // chunk.
    const bool sharedChunk = slot.use_count() > 1;
    if (!sharedChunk)
        std::atomic_thread_fence(std::memory_order_acquire); // a reader's last look is done
    // A chunk that views an arena is copied as well, because in-place edits work on the chunk's
    // own string; the arena block stays as other chunks see it.
    if (sharedChunk || slot->arena) {
        auto copy = std::make_shared<Chunk>();
        copy->own.assign(slot->data, std::size_t(slot->size));
        copy->data = copy->own.data();
        copy->size = slot->size;
        copy->breaks = slot->breaks;
        slot = std::move(copy);
    }
    return *slot;
}

qsizetype TextStore::UnsharedChunks() const
{
    return std::count_if(
        m_chunks.begin(), m_chunks.end(), [](const ChunkPtr& c) { return c.use_count() == 1; });
}

// ---------------------------------------------------------------- reading

qsizetype TextStore::LineStart(qsizetype line) const
{
    if (line <= 0)
        return 0;
    if (line > m_breaks)
        return m_length;
    // The chunk holding the line-th line break (counting from 1).
    qsizetype before = 0;
    const std::size_t index = m_breakCounts.CountNotAbove(line - 1, &before);
    const Chunk& c = *m_chunks[index];
    return ChunkStart(qsizetype(index)) + c.breaks[std::size_t(line - 1 - before)] + 1;
}

qsizetype TextStore::LineEnd(qsizetype line) const
{
    // The last line has no break and runs to the end. Any other line ends one unit before the next
    // starts, on its LF.
    if (line >= m_breaks)
        return m_length;
    return LineStart(line + 1) - 1;
}

qsizetype TextStore::LineOf(qsizetype position) const
{
    if (m_chunks.empty() || position <= 0)
        return 0;
    position = qMin(position, m_length);
    qsizetype start = 0;
    const qsizetype index = ChunkAt(position, &start);
    const Chunk& c = *m_chunks[std::size_t(index)];
    const auto offset = position - start;
    const auto inChunk
        = std::lower_bound(c.breaks.begin(), c.breaks.end(), offset) - c.breaks.begin();
    return m_breakCounts.Prefix(std::size_t(index)) + inChunk;
}

QChar TextStore::At(qsizetype position) const
{
    // Positions outside [0, Length()) give a null QChar instead of reading past a chunk.
    if (position < 0 || position >= m_length)
        return QChar();
    qsizetype start = 0;
    const qsizetype index = ChunkAt(position, &start);
    return QChar(m_chunks[std::size_t(index)]->data[position - start]);
}

bool TextStore::WholeView(QStringView* view) const
{
    *view = {};
    if (m_chunks.empty())
        return true;
    const char16_t* const start = m_chunks.front()->data;
    const char16_t* end = start;
    for (const ChunkPtr& chunk : m_chunks) {
        // Each chunk must begin exactly where the previous one ended in memory; a single chunk
        // moved into its own string breaks the run.
        if (chunk->data != end)
            return false;
        end += chunk->size;
    }
    *view = QStringView(start, end - start);
    return true;
}

QString TextStore::Text() const
{
    return Text(0, m_length);
}

QString TextStore::Text(qsizetype position, qsizetype length) const
{
    position = qBound<qsizetype>(0, position, m_length);
    length = qBound<qsizetype>(0, length, m_length - position);
    QString out;
    out.resize(length);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    ForEachPiece(position, length, [&](QStringView piece) {
        std::memcpy(dst, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
        dst += piece.size();
    });
    return out;
}

QString TextStore::Line(qsizetype line) const
{
    const qsizetype start = LineStart(line);
    return Text(start, LineEnd(line) - start);
}

QStringView TextStore::LineView(qsizetype line, QString& scratch) const
{
    const qsizetype start = LineStart(line);
    const qsizetype end = LineEnd(line);
    // An empty line returns an empty view and leaves `scratch` untouched.
    if (end == start || m_chunks.empty())
        return {};
    qsizetype chunkStart = 0;
    const qsizetype index = ChunkAt(start, &chunkStart);
    const Chunk& c = *m_chunks[std::size_t(index)];
    // A line wholly inside its first chunk is viewed in place, with no copy.
    if (end <= chunkStart + c.size)
        return QStringView(c.data + (start - chunkStart), end - start);
    // `scratch` shares the joined text; it stays valid whatever the cache
    // holds next.
    const std::lock_guard<std::mutex> guard(m_joined.lock);
    // The lock is needed because readers on other threads share this cache through a const store.
    // A hit needs the same version and the same line; otherwise the line is joined afresh.
    if (m_joined.version != m_version || m_joined.line != line) {
        m_joined.text = Text(start, end - start);
        m_joined.version = m_version;
        m_joined.line = line;
    }
    scratch = m_joined.text;
    return scratch;
}

// ---------------------------------------------------------------- editing

bool TextStore::PatchJoinedLine(qsizetype position, qsizetype removeLength, QStringView text)
{
    const std::lock_guard<std::mutex> guard(m_joined.lock);
    // The cache must belong to the text before this edit, since Replace calls this before taking a
    // new version. It must also name a line that still exists.
    if (m_joined.version != m_version || m_joined.line < 0 || m_joined.line >= LineCount())
        return false;
    const qsizetype start = LineStart(m_joined.line);
    const qsizetype end = start + m_joined.text.size();
    // The removed range must end at or before the line's LF, and the new text must bring no LF, so
    // the line keeps its start and its break.
    if (position < start || position + removeLength > end || text.contains(u'\n'))
        return false;
    // Readers that still share the old text keep it: replace() copies then.
    m_joined.text.replace(position - start, removeLength, text.data(), text.size());
    return true;
}

bool TextStore::EditInPlace(
    qsizetype index, qsizetype offset, qsizetype removeLength, QStringView text)
{
    const Chunk& before = *m_chunks[std::size_t(index)];
    const qsizetype newSize = before.size - removeLength + text.size();
    // A chunk over kMaxChunk or an empty chunk would break the chunk rules, so such an edit falls
    // through to the rebuilding path in Replace.
    if (newSize > kMaxChunk || newSize == 0)
        return false;
    Chunk& c = Editable(index);
    const qsizetype oldBreaks = qsizetype(c.breaks.size());
    c.own.replace(std::size_t(offset), std::size_t(removeLength),
        reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    c.data = c.own.data();
    c.size = newSize;
    // Line breaks before the edit stay, those in the removed part go, those
    // after it move by the change in length, and the new text adds its own.
    auto first = std::lower_bound(c.breaks.begin(), c.breaks.end(), offset);
    auto last = std::lower_bound(first, c.breaks.end(), offset + removeLength);
    const qsizetype delta = text.size() - removeLength;
    std::vector<quint16> added;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            added.push_back(quint16(offset + i));
    }
    for (auto it = last; it != c.breaks.end(); ++it)
        *it = quint16(*it + delta);
    // The added offsets lie before offset + text size and the shifted ones at or past it, so
    // inserting at the gap keeps the index ascending.
    const auto at = c.breaks.erase(first, last);
    c.breaks.insert(at, added.begin(), added.end());
    const qsizetype breakDelta = qsizetype(c.breaks.size()) - oldBreaks;
    // Only this chunk's entries change, so the running totals are adjusted instead of rebuilt.
    m_lengths.Add(std::size_t(index), delta);
    m_breakCounts.Add(std::size_t(index), breakDelta);
    m_length += delta;
    m_breaks += breakDelta;
    return true;
}

void TextStore::Replace(qsizetype position, qsizetype removeLength, QStringView text)
{
    position = qBound<qsizetype>(0, position, m_length);
    removeLength = qBound<qsizetype>(0, removeLength, m_length - position);
    if (removeLength == 0 && text.isEmpty())
        return;
    const bool joinedPatched = PatchJoinedLine(position, removeLength, text);
    // A patched cache now matches the edited text, so it takes the new version. An unpatched cache
    // keeps an old version and can never match again.
    m_version = NextVersion();
    if (joinedPatched)
        m_joined.version = m_version;
    // An empty store has no chunk to edit, so the inserted text becomes own-string chunks.
    if (m_chunks.empty()) {
        AppendChunks(
            m_chunks, nullptr, reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        Rebuild();
        return;
    }
    qsizetype firstStart = 0;
    const qsizetype first = ChunkAt(position, &firstStart);
    qsizetype lastStart = firstStart;
    const qsizetype last
        = removeLength > 0 ? ChunkAt(position + removeLength - 1, &lastStart) : first;
    if (first == last && EditInPlace(first, position - firstStart, removeLength, text)) {
        // A chunk shrunk to a sliver joins a neighbour, so that many edits do
        // not leave the text in thousands of tiny chunks.
        const Chunk& c = *m_chunks[std::size_t(first)];
        // A sliver is under kMinChunk / 4 = 4096 units; a store's only chunk may be any size.
        if (c.size >= kMinChunk / 4 || m_chunks.size() == 1)
            return;
        // The next chunk is preferred, and the last chunk joins the one before it.
        const qsizetype other = first + 1 < qsizetype(m_chunks.size()) ? first + 1 : first - 1;
        const qsizetype lo = qMin(first, other);
        // A join that would pass kMaxChunk is skipped, and the sliver stays.
        if (m_chunks[std::size_t(lo)]->size + m_chunks[std::size_t(lo + 1)]->size > kMaxChunk)
            return;
        std::u16string joined(
            m_chunks[std::size_t(lo)]->data, std::size_t(m_chunks[std::size_t(lo)]->size));
        joined.append(
            m_chunks[std::size_t(lo + 1)]->data, std::size_t(m_chunks[std::size_t(lo + 1)]->size));
        m_chunks[std::size_t(lo)] = MakeOwnChunk(std::move(joined));
        m_chunks.erase(m_chunks.begin() + lo + 1);
        Rebuild();
        return;
    }
    // The edit spans chunks or outgrows one: rebuild the chunks it touches.
    const Chunk& a = *m_chunks[std::size_t(first)];
    const Chunk& b = *m_chunks[std::size_t(last)];
    // tailOffset is where the kept part of the last chunk begins. Removing 10 units at 100, when
    // that chunk starts at 105, keeps it from offset 5.
    const qsizetype tailOffset = position + removeLength - lastStart;
    std::u16string region;
    region.reserve(std::size_t(position - firstStart + text.size() + b.size - tailOffset));
    region.append(a.data, std::size_t(position - firstStart));
    region.append(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    region.append(b.data + tailOffset, std::size_t(b.size - tailOffset));
    std::vector<ChunkPtr> replacement;
    // A region above 4 * kMaxChunk units is copied once more into an arena so that its chunks view
    // one block. Smaller regions become own-string chunks.
    if (qsizetype(region.size()) > 4 * kMaxChunk) {
        // A big paste goes into one block of its own.
        auto arena = TextArena::Create(region.size());
        std::memcpy(arena->Data(), region.data(), region.size() * sizeof(char16_t));
        AppendChunks(replacement, arena, arena->Data(), qsizetype(region.size()));
    } else {
        AppendChunks(replacement, nullptr, region.data(), qsizetype(region.size()));
    }
    // Only the touched chunks are swapped out; the others stay shared, and the totals are rebuilt
    // for the new list.
    m_chunks.erase(m_chunks.begin() + first, m_chunks.begin() + last + 1);
    m_chunks.insert(m_chunks.begin() + first, replacement.begin(), replacement.end());
    Rebuild();
}

void TextStore::ReplaceEach(std::span<const qsizetype> starts, qsizetype removeLength,
    QStringView pieces, bool same, QString* removed)
{
    if (starts.empty())
        return;
    // On an empty text each start can only be 0, so the pieces are concatenated in order and
    // inserted with one Replace.
    if (m_chunks.empty()) {
        // Only insertions at 0 fit an empty text; they all land there.
        QString all;
        for (std::size_t h = 0; h < starts.size(); ++h)
            all += same ? pieces
                        : pieces.mid(qsizetype(h) * (pieces.size() / qsizetype(starts.size())),
                            pieces.size() / qsizetype(starts.size()));
        Replace(0, 0, all);
        return;
    }
    // The new version also retires the joined-line cache, which this path does not patch.
    m_version = NextVersion();
    // With `same` false the pieces are split evenly: three starts and 12 units give 4 units each.
    const qsizetype pieceLength = same ? pieces.size() : pieces.size() / qsizetype(starts.size());
    const qsizetype count = qsizetype(m_chunks.size());

    // First pass: the runs of chunks that occurrences touch (an occurrence
    // running over a chunk's end joins the next chunk to its run), and the
    // size each run will have.
    struct Run
    {
        qsizetype firstChunk, lastChunk, start, end; // chunks and text range
        std::size_t firstHit, endHit;
        qsizetype newSize;
    };
    std::vector<Run> runs;
    std::size_t hit = 0;
    qsizetype chunkStart = 0;
    qsizetype chunk = ChunkAt(starts[0], &chunkStart);
    while (hit < starts.size()) {
        // A start past the current chunk jumps straight to its own chunk, skipping chunks that
        // hold no occurrence.
        if (starts[hit] >= chunkStart + m_chunks[std::size_t(chunk)]->size && chunk + 1 < count) {
            chunk = ChunkAt(starts[hit], &chunkStart);
            continue;
        }
        Run run {
            chunk, chunk, chunkStart, chunkStart + m_chunks[std::size_t(chunk)]->size, hit, hit, 0};
        while (hit < starts.size() && starts[hit] < run.end) {
            const qsizetype hitEnd = starts[hit] + removeLength;
            // An occurrence whose removed units run past the run's end pulls the following chunks
            // into the run.
            while (hitEnd > run.end && run.lastChunk + 1 < count) {
                ++run.lastChunk;
                run.end += m_chunks[std::size_t(run.lastChunk)]->size;
            }
            ++hit;
        }
        // No start fell below the run's end, as with a start at Length() in the last chunk. It is
        // counted anyway so its piece is written.
        if (hit == run.firstHit) { // an occurrence at the very end of the text
            ++hit;
            run.endHit = hit;
        }
        run.endHit = hit;
        // Each occurrence changes the size by pieceLength - removeLength: a 40000-unit run with 3
        // occurrences replacing 5 units by 2 becomes 39991.
        run.newSize = run.end - run.start
            + qsizetype(run.endHit - run.firstHit) * (pieceLength - removeLength);
        runs.push_back(run);
        chunk = run.lastChunk + 1;
        chunkStart = run.end;
        if (chunk >= count)
            break;
    }

    // Second pass: every run is written once into one new block.
    qsizetype total = 0;
    for (const Run& r : runs)
        total += r.newSize;
    // qMax keeps the requested block size above zero when every run shrinks to nothing.
    auto arena = TextArena::Create(std::size_t(qMax<qsizetype>(total, 1)));
    if (removed)
        removed->reserve(removed->size() + qsizetype(starts.size()) * removeLength);
    std::vector<ChunkPtr> out;
    out.reserve(m_chunks.size() + std::size_t(total / kTargetChunk) + 1);
    char16_t* dst = arena->Data();
    qsizetype next = 0; // the next old chunk not yet carried over
    for (const Run& r : runs) {
        // Chunks between runs are carried over by pointer and stay shared with any snapshot.
        for (; next < r.firstChunk; ++next)
            out.push_back(m_chunks[std::size_t(next)]);
        char16_t* runBegin = dst;
        qsizetype copied = r.start; // text up to here is written
        // copyTo reads m_chunks, which still holds the old list until the end of this pass, so the
        // positions in `starts` refer to the text before the edit.
        auto copyTo = [&](qsizetype end) {
            ForEachPiece(copied, end - copied, [&](QStringView piece) {
                std::memcpy(dst, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
                dst += piece.size();
            });
            copied = end;
        };
        for (std::size_t h = r.firstHit; h < r.endHit; ++h) {
            copyTo(starts[h]);
            if (removed) {
                ForEachPiece(
                    starts[h], removeLength, [&](QStringView piece) { removed->append(piece); });
            }
            const QStringView piece
                = same ? pieces : pieces.mid(qsizetype(h) * pieceLength, pieceLength);
            if (!piece.isEmpty())
                std::memcpy(dst, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
            dst += piece.size();
            // The removed units are skipped, and the next copy resumes after them.
            copied = starts[h] + removeLength;
        }
        copyTo(r.end);
        // A run whose text was all removed adds no chunk. Any other run is cut to chunk sizes, all
        // viewing the one arena.
        if (dst > runBegin)
            AppendChunks(out, arena, runBegin, dst - runBegin);
        next = r.lastChunk + 1;
    }
    for (; next < count; ++next)
        out.push_back(m_chunks[std::size_t(next)]);
    m_chunks = std::move(out);
    Rebuild();
}

// ---------------------------------------------------------------- checks

bool TextStore::CheckInvariants(QString* why) const
{
    auto fail = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    qsizetype length = 0;
    qsizetype breaks = 0;
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        const Chunk& c = *m_chunks[i];
        // Every chunk must hold between 1 and kMaxChunk units.
        if (c.size <= 0 || c.size > kMaxChunk)
            return fail(QStringLiteral("chunk %1 has %2 units").arg(i).arg(c.size));
        std::vector<quint16> expected;
        for (qsizetype k = 0; k < c.size; ++k) {
            if (c.data[k] == u'\n')
                expected.push_back(quint16(k));
        }
        if (expected != c.breaks)
            return fail(QStringLiteral("chunk %1 has a stale line-break index").arg(i));
        // The running totals before chunk i must equal the sums accumulated over the chunks before
        // it.
        if (m_lengths.Prefix(i) != length || m_breakCounts.Prefix(i) != breaks)
            return fail(QStringLiteral("running totals before chunk %1 are wrong").arg(i));
        length += c.size;
        breaks += qsizetype(c.breaks.size());
    }
    if (length != m_length || breaks != m_breaks)
        return fail(QStringLiteral("the totals are wrong"));
    return true;
}
