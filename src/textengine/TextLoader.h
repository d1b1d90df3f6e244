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

    // One pass over a whole text, as SetText takes it.
    static TextStore Load(QStringView text, bool hugePages = true);

private:
    std::shared_ptr<TextArena> m_arena;
    qsizetype m_size = 0;
    bool m_hugePages = true;
};
