#pragma once

// What kivoconv does to one text: the encodings it names, the editor's
// reading of a detected code, and the conversion between two encodings.

#include "jconvert/JConvert.h"

#include <QtGlobal>

#include <optional>
#include <string>
#include <string_view>

enum class Encoding {
    None, // bytes taken as they are
    Sjis,
    Euc,
    Jis,
    Utf8, // Unicode, through the Windows code page for Japanese
};

// "sjis", "euc", "jis", "utf8" or "none" (any case; "shift_jis", "euc-jp",
// "iso-2022-jp" and "utf-8" too). Nothing for any other name.
std::optional<Encoding> ParseEncoding(std::string_view name);

// The name the editor records for a document: "SJIS", "EUC", "JIS", "none",
// or "UTF-8".
const char* EncodingName(Encoding encoding);

// The encoding the editor reads a text of this code as: an ambiguous text
// is read as EUC-JP, ASCII and binary texts as they are.
Encoding EncodingForCode(JapaneseCode code);

// The name of a detector result, "CodeAscii" to "CodeAmbiguous".
const char* CodeName(JapaneseCode code);

struct Converted
{
    std::string bytes;
    // Characters that had no form in the target (to Shift_JIS from UTF-8,
    // written as 0xFC 0xFC) or byte sequences that were no character of the
    // source (to UTF-8, written as U+001A); at least 1 when any was met.
    qsizetype substituted = 0;
};

// Converts text from one encoding to another. Among Shift_JIS, EUC-JP and
// JIS the converters of jconvert are used directly; UTF-8 goes through
// Shift_JIS and Windows-31J. From or to None the bytes are kept, except that
// None to UTF-8 decodes them as Windows-31J.
Converted Convert(std::string_view text, Encoding from, Encoding to);
