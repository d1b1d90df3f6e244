#pragma once

#include "textengine/TextStore.h"

#include <QByteArrayView>
#include <QStringView>

class QStringDecoder;

// Builds a TextStore from text arriving in pieces (a file decoded block by
// block) without ever holding the whole text twice: the pieces go straight
// into one block allocated for huge pages, line breaks are made LF in place,
// and the chunks then point into that block.
//
// Line breaks are read the way the editor takes any text in: CR LF, LF CR,
// CR and LF each make one line break. A text that ends in a line break has
// no empty line after it (saving writes the break back).
class TextLoader
{
public:
    // `expectedUnits` sizes the block; more is taken when needed.
    explicit TextLoader(qsizetype expectedUnits = 0, bool hugePages = true);

    void Append(QStringView text);
    // Decodes `bytes` straight into the block.
    void AppendDecoded(QStringDecoder& decoder, QByteArrayView bytes);
    // Room for `units` more units; Commit says how many were written.
    char16_t* Reserve(qsizetype units);
    void Commit(qsizetype units) { m_size += units; }
    TextStore Finish();

    // Makes the text appended so far into chunks now (line breaks made LF,
    // each chunk's breaks indexed), so that this work can be done on the
    // thread that decoded the text. Text appended later must start a line
    // that does not pair with the break before it (see AppendLoader).
    void Seal();
    // Puts the text of `tail` (decoded on another thread from a later part
    // of the same bytes) after this loader's. The tail must start a line:
    // this loader's text ends in a line break that the tail's first unit
    // does not pair with (no CR or LF comes first in the tail).
    void AppendLoader(TextLoader&& tail);

    // One pass over a whole text, as SetText takes it.
    static TextStore Load(QStringView text, bool hugePages = true);

private:
    std::shared_ptr<TextArena> m_arena;
    qsizetype m_size = 0;
    qsizetype m_sealed = 0; // units of m_arena already made into m_chunks
    std::vector<TextStore::ChunkPtr> m_chunks;
    bool m_finalBreakKept = false; // the last chunk ends in a line break
    bool m_hugePages = true;
};
