#include "textengine/TextLoader.h"

#include <QStringDecoder>
#include <cstring>

TextLoader::TextLoader(qsizetype expectedUnits, bool hugePages)
    : m_hugePages(hugePages)
{
    if (expectedUnits > 0)
        m_arena = TextArena::Create(std::size_t(expectedUnits), hugePages);
}

char16_t* TextLoader::Reserve(qsizetype units)
{
    const std::size_t need = std::size_t(m_size + units);
    if (!m_arena || m_arena->Capacity() < need) {
        auto bigger = TextArena::Create(std::max(need, std::size_t(m_size) * 3 / 2), m_hugePages);
        if (m_size > 0)
            std::memcpy(bigger->Data(), m_arena->Data(), std::size_t(m_size) * sizeof(char16_t));
        m_arena = std::move(bigger);
    }
    return m_arena->Data() + m_size;
}

void TextLoader::Append(QStringView text)
{
    if (text.isEmpty())
        return;
    char16_t* dst = Reserve(text.size());
    std::memcpy(dst, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    m_size += text.size();
}

void TextLoader::AppendDecoded(QStringDecoder& decoder, QByteArrayView bytes)
{
    // A decoder never yields more UTF-16 units than it was given bytes, plus
    // what it held back from the previous block.
    char16_t* dst = Reserve(decoder.requiredSpace(bytes.size()));
    QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(dst), bytes);
    m_size += reinterpret_cast<char16_t*>(end) - dst;
}

void TextLoader::Seal()
{
    char16_t* text = m_arena ? m_arena->Data() + m_sealed : nullptr;
    const qsizetype n = m_size - m_sealed;
    // Make every line break one LF, in place: the text only ever shrinks.
    qsizetype i = 0;
    while (i < n && text[i] != u'\r')
        ++i;
    qsizetype o = i;
    if (i < n) {
        // An LF just before the first CR pairs with it (LF CR).
        if (i > 0 && text[i - 1] == u'\n') {
            --i;
            --o;
        }
        while (i < n) {
            const char16_t c = text[i];
            if (c == u'\r') {
                text[o++] = u'\n';
                i += (i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            } else if (c == u'\n') {
                text[o++] = u'\n';
                i += (i + 1 < n && text[i + 1] == u'\r') ? 2 : 1;
            } else {
                text[o++] = c;
                ++i;
            }
        }
    }
    if (o > 0) {
        TextStore::AppendChunks(m_chunks, m_arena, text, o);
        m_finalBreakKept = text[o - 1] == u'\n';
    }
    // Text appended later goes after all of this one's, sealed or not.
    m_sealed = m_size;
}

void TextLoader::AppendLoader(TextLoader&& tail)
{
    Seal();
    tail.Seal();
    m_chunks.insert(m_chunks.end(), std::make_move_iterator(tail.m_chunks.begin()),
        std::make_move_iterator(tail.m_chunks.end()));
    if (!tail.m_chunks.empty())
        m_finalBreakKept = tail.m_finalBreakKept;
    tail.m_chunks.clear();
    tail.m_arena.reset();
    tail.m_size = tail.m_sealed = 0;
}

TextStore TextLoader::Finish()
{
    Seal();
    // A final line break ends the last line; it opens none.
    if (m_finalBreakKept) {
        const TextStore::ChunkPtr last = m_chunks.back();
        m_chunks.pop_back();
        if (last->size > 1)
            m_chunks.push_back(TextStore::MakeChunk(last->arena, last->data, last->size - 1));
    }
    TextStore store;
    store.m_chunks = std::move(m_chunks);
    store.Rebuild();
    m_chunks.clear();
    m_arena.reset();
    m_size = m_sealed = 0;
    m_finalBreakKept = false;
    return store;
}

TextStore TextLoader::Load(QStringView text, bool hugePages)
{
    TextLoader loader(text.size(), hugePages);
    loader.Append(text);
    return loader.Finish();
}
