#pragma once

// A text's own statement of its encoding, read before any guess: an XML
// declaration (<?xml ... encoding="..."?>), a <meta charset="..."> or
// <meta http-equiv="Content-Type" content="...; charset=..."> tag, or an
// editor line such as "# coding: euc-jp" or "-*- coding: utf-8 -*-" in the
// first two lines. Only the first kDeclarationScanLimit bytes are read, and
// only the names of the four encodings the editor knows and their common
// aliases count.
//
// A declaration can lie: TrustedDeclaration takes it only when the bytes
// are valid in the declared encoding.

#include <cstddef>
#include <optional>
#include <string_view>

enum class DeclaredEncoding { Sjis, Euc, Jis, Utf8 };

inline constexpr std::size_t kDeclarationScanLimit = 1024;

// The encoding the text names for itself, whether or not its bytes agree.
std::optional<DeclaredEncoding> FindDeclaredEncoding(std::string_view text);

// Whether every byte of the text is well formed in the encoding: Shift_JIS
// lead and trail bytes, EUC-JP pairs and triples, 7-bit JIS, UTF-8.
bool BytesValidIn(std::string_view text, DeclaredEncoding encoding);

// The declared encoding when the bytes are valid in it, else nothing; also
// nothing after a UTF-8 byte-order mark, which decides on its own.
std::optional<DeclaredEncoding> TrustedDeclaration(std::string_view text);

// The encoding a name stands for ("Shift_JIS", "x-sjis", "cp932", "EUC-JP",
// "ISO-2022-JP", "UTF-8", ...), in any case.
std::optional<DeclaredEncoding> EncodingNamed(std::string_view name);
