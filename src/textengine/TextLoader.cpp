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

TextStore TextLoader::Finish()
{
    TextStore store;
    if (m_size == 0)
        return store;
    char16_t* text = m_arena->Data();
    const qsizetype n = m_size;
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
    qsizetype size = o;
    if (size > 0 && text[size - 1] == u'\n')
        --size; // a final line break ends the last line; it opens none
    TextStore::AppendChunks(store.m_chunks, m_arena, text, size);
    store.Rebuild();
    m_arena.reset();
    m_size = 0;
    return store;
}

TextStore TextLoader::Load(QStringView text, bool hugePages)
{
    TextLoader loader(text.size(), hugePages);
    loader.Append(text);
    return loader.Finish();
}
