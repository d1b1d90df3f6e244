#pragma once

#include "textengine/PrefixSums.h"
#include "textengine/TextArena.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

// The text of one document: UTF-16 with one LF between lines, so that every
// position is a UTF-16 offset and a line break is one position.
//
// The text lives in chunks of 16 K to 64 K code units that end just after a
// line break where they can (a longer line runs on into the next chunk).
// Chunks are shared by reference: copying a TextStore copies only the chunk
// list, so a snapshot for a background reader costs microseconds, and an
// edit copies just the one chunk it changes when a snapshot still holds it.
// Running totals over chunk lengths and line-break counts map offsets to
// lines and back in O(log chunks).
//
// A TextStore may be read from any thread, but a store and its copies are
// changed only on the thread that made the copies.
class TextStore
{
public:
    static constexpr qsizetype kMinChunk = 16 * 1024;
    static constexpr qsizetype kTargetChunk = 32 * 1024;
    static constexpr qsizetype kMaxChunk = 64 * 1024;

    TextStore();
    explicit TextStore(QStringView text); // text already LF-only

    // ---- Reading
    qsizetype Length() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    qsizetype LineCount() const { return m_breaks + 1; }
    // Changes with every edit, so that a result computed on a copy can be
    // checked against the text it was computed from.
    quint64 Version() const { return m_version; }

    qsizetype LineStart(qsizetype line) const;
    // The position of the line's line break, or Length() for the last line.
    qsizetype LineEnd(qsizetype line) const;
    qsizetype LineLength(qsizetype line) const { return LineEnd(line) - LineStart(line); }
    // The line a position is on; a line break belongs to the line it ends.
    qsizetype LineOf(qsizetype position) const;

    QChar At(qsizetype position) const;
    QString Text() const;
    QString Text(qsizetype position, qsizetype length) const;
    QString Line(qsizetype line) const;
    // The line without its break, straight from the chunk when it lies in
    // one; a line spread over chunks is joined into `scratch`. The view stays
    // valid while this store (or a copy) lives unchanged.
    QStringView LineView(qsizetype line, QString& scratch) const;

    // The whole text as one view, when its chunks still lie one after
    // another in one block (a text as it was read from a file); false once
    // edits have moved some of it elsewhere.
    bool WholeView(QStringView* view) const;

    // Calls visit(QStringView piece) for each chunk's part of
    // [position, position + length), in order, without joining them.
    template <typename Visit>
    void ForEachPiece(qsizetype position, qsizetype length, Visit&& visit) const;

    // ---- Editing (text must be LF-only)
    void Replace(qsizetype position, qsizetype removeLength, QStringView text);
    void Insert(qsizetype position, QStringView text) { Replace(position, 0, text); }
    void Remove(qsizetype position, qsizetype length) { Replace(position, length, {}); }

    // Replaces the `removeLength` units at each of `starts` (ascending, not
    // overlapping, positions in the current text) in one pass: occurrence i
    // gets pieces.mid(i * pieceLength, pieceLength), or `pieces` itself for
    // every occurrence when `same` is true. Chunks without an occurrence stay
    // shared. When `removed` is given, the replaced texts are appended to it
    // in order.
    void ReplaceEach(std::span<const qsizetype> starts, qsizetype removeLength, QStringView pieces,
        bool same, QString* removed = nullptr);

    // ---- Inspection for tests and measurements
    qsizetype ChunkCount() const { return qsizetype(m_chunks.size()); }
    qsizetype ChunkLength(qsizetype index) const { return m_chunks[index]->size; }
    // Chunks not shared with any other store.
    qsizetype UnsharedChunks() const;
    // Whether every chunk obeys the size and line-break rules and the running
    // totals match the chunks.
    bool CheckInvariants(QString* why = nullptr) const;

private:
    friend class TextLoader;

    struct Chunk
    {
        const char16_t* data = nullptr;
        qsizetype size = 0;
        std::vector<quint16> breaks; // offsets of the LFs, ascending
        std::shared_ptr<TextArena> arena; // the block `data` points into, or
        std::u16string own; // the chunk's own text once edited
        QStringView View() const { return QStringView(data, size); }
    };
    using ChunkPtr = std::shared_ptr<Chunk>;

    static ChunkPtr MakeChunk(
        const std::shared_ptr<TextArena>& arena, const char16_t* data, qsizetype size);
    static ChunkPtr MakeOwnChunk(std::u16string&& text);
    static void IndexBreaks(Chunk& chunk);
    // Where to cut a text longer than kMaxChunk: after a line break near the
    // target size when there is one, never inside a surrogate pair.
    static qsizetype SplitPoint(const char16_t* data, qsizetype size);
    // Appends chunks for `size` units at `data` in `arena` (or own copies when
    // `arena` is null) to `out`.
    static void AppendChunks(std::vector<ChunkPtr>& out, const std::shared_ptr<TextArena>& arena,
        const char16_t* data, qsizetype size);

    // The chunk holding `position` (the last chunk for Length()), and the
    // position where it starts.
    qsizetype ChunkAt(qsizetype position, qsizetype* chunkStart) const;
    qsizetype ChunkStart(qsizetype index) const { return m_lengths.Prefix(std::size_t(index)); }
    // The chunk at `index` ready to change in place (copied when shared).
    Chunk& Editable(qsizetype index);
    void Rebuild(); // running totals from the chunk list
    bool EditInPlace(qsizetype index, qsizetype offset, qsizetype removeLength, QStringView text);
    // An edit inside the joined line that adds and removes no line break
    // is made to the joined copy too, so that typing in a long line spread
    // over chunks does not join megabytes again after every key. Returns
    // whether the copy now matches the text after the edit.
    bool PatchJoinedLine(qsizetype position, qsizetype removeLength, QStringView text);

    // The last line LineView joined from several chunks: the readers of a
    // long line after a key (colouring, wrapping, painting) share one copy
    // instead of joining megabytes each, and keys typed in that line patch
    // it. Versions are never reused, so a version and a line name one text.
    // Not copied with the store.
    struct JoinedLine
    {
        JoinedLine() = default;
        JoinedLine(const JoinedLine&) { }
        JoinedLine& operator=(const JoinedLine&) { return *this; }
        std::mutex lock;
        quint64 version = 0;
        qsizetype line = -1;
        QString text;
    };

    std::vector<ChunkPtr> m_chunks;
    mutable JoinedLine m_joined;
    PrefixSums<qsizetype> m_lengths;
    PrefixSums<qsizetype> m_breakCounts;
    qsizetype m_length = 0;
    qsizetype m_breaks = 0;
    quint64 m_version = 0;
};

template <typename Visit>
void TextStore::ForEachPiece(qsizetype position, qsizetype length, Visit&& visit) const
{
    if (length <= 0 || m_chunks.empty())
        return;
    qsizetype start = 0;
    qsizetype index = ChunkAt(position, &start);
    qsizetype offset = position - start;
    while (length > 0 && index < qsizetype(m_chunks.size())) {
        const Chunk& c = *m_chunks[index];
        const qsizetype take = qMin(length, c.size - offset);
        if (take > 0)
            visit(QStringView(c.data + offset, take));
        length -= take;
        offset = 0;
        ++index;
    }
}

// The whole text of a snapshot as one view, for a reader that needs it in
// one piece (a search): straight from the store's block when the text still
// lies there, else joined once. It keeps what it views alive.
class WholeText
{
public:
    explicit WholeText(const TextStore& text)
        : m_store(text)
    {
        if (!m_store.WholeView(&m_view)) {
            m_joined = m_store.Text();
            m_view = m_joined;
        }
    }
    WholeText(const WholeText&) = delete;
    WholeText& operator=(const WholeText&) = delete;

    QStringView View() const { return m_view; }

private:
    const TextStore m_store;
    QString m_joined;
    QStringView m_view;
};
