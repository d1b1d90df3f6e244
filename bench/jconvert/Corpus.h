#pragma once

#include <cstddef>
#include <string>

// A deterministic Shift_JIS text of about `bytes` bytes that looks like
// Japanese prose: lines of kanji, hiragana, katakana, full-width
// punctuation and ASCII words. No half-width katakana, so that every tool
// compared can write it in 7-bit JIS.
std::string MakeSjisCorpus(std::size_t bytes);
