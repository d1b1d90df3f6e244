#pragma once

// What `kivoconv convert` does to one text: the encodings it names and the
// conversion between two of them.

#include "Windows31J.h"
#include "jconvert/JConvert.h"

#include <optional>
#include <string>
#include <string_view>

enum class Encoding {
    Sjis,
    Euc,
    Jis,
    Utf8, // Unicode, through Windows-31J (the editor's Shift_JIS)
};

// "sjis", "euc", "jis" or "utf8"; nothing for any other name.
std::optional<Encoding> ParseEncoding(std::string_view name);

// The name of a detector result, "CodeAscii" to "CodeAmbiguous".
const char* CodeName(JapaneseCode code);

// The editor's rule for UTF-8, applied before the Japanese detector: text
// that is well-formed UTF-8 with at least one character beyond ASCII, or
// that starts with a UTF-8 byte order mark, is UTF-8.
bool IsUtf8Text(std::string_view text);

// What `kivoconv detect` prints for a text: "UTF8" for UTF-8 text, else the
// detector's name for it.
const char* DetectedName(std::string_view text);

// Converts text to `to`. Without `from`, UTF-8 text is converted from
// UTF-8; for any other text the source is what detection finds: among Shift_JIS, EUC-JP and JIS
// that is ConvertJapaneseCode; to UTF-8 the text is first made Shift_JIS as the editor opens a file
// (EUC-JP and ambiguous text through EucToSjis). With `from`, the stream converter from that
// encoding is used, and the same encoding on both sides copies the text. UTF-8 is decoded from and
// encoded to Windows-31J. On failure the offset is that of the input byte where the failing
// character starts.
CodingResult Convert(std::string_view text, std::optional<Encoding> from, Encoding to);

// One line saying where and why a conversion failed, without the file name:
// "byte offset 12: ...".
std::string DescribeFailure(const CodingResult& result);
