#pragma once

#include <cstddef>
#include <string>

// A deterministic Shift_JIS text of about `bytes` bytes that looks like
// Japanese prose: lines of kanji, hiragana, katakana, full-width
// punctuation and ASCII words. No half-width katakana, so that every tool
// compared can write it in 7-bit JIS.
std::string MakeSjisCorpus(std::size_t bytes);

// A deterministic ASCII text of `bytes` bytes: lines of words and markup,
// with tabs and line breaks, and no escape or control byte that decides
// anything.
std::string MakeAsciiCorpus(std::size_t bytes);
