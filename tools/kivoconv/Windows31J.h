#pragma once

// Windows-31J (the Windows code page for Japanese, the editor's Shift_JIS)
// to and from UTF-8, through the editor's own tables
// (jconvert/Windows31JTable.h). Valid text goes through a plain table loop,
// and the first bad byte or character is found with its offset instead of
// being replaced.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct CodingResult
{
    enum Status {
        Ok,
        Undecodable, // the Shift_JIS bytes at offset are no Windows-31J character
        InvalidUtf8, // the bytes at offset are no UTF-8 character
        Unencodable, // the character at offset has no Windows-31J code
    };
    Status status = Ok;
    std::string bytes; // the whole output when Ok, nothing otherwise
    std::size_t offset = 0; // in the input, of the first byte of what failed
    std::string failed; // the bytes that failed: a sequence, or one character
};

// Decodes Shift_JIS bytes as Windows-31J. A lead byte with no trail byte
// after it (the end of the text) is undecodable too.
CodingResult Windows31JToUtf8(std::string_view sjis);

// Encodes UTF-8 text as Windows-31J. A byte order mark at the start is
// dropped. Invalid UTF-8 is a stray, overlong or cut sequence, a surrogate
// or a value above U+10FFFF.
CodingResult Utf8ToWindows31J(std::string_view utf8);

// EucToSjis followed by Windows31JToUtf8 in one pass, for text in which
// every EUC-JP character becomes one Windows-31J character. Nothing for
// any other text (an invalid sequence, a pair cut by the end), which the
// two steps then convert and report on.
std::optional<std::string> EucToUtf8(std::string_view euc);
