#pragma once

// Detection and conversion of the three Japanese encodings the editor reads
// and writes: Shift_JIS, EUC-JP and 7-bit JIS (ISO-2022-JP style escapes).
//
// Every function is a pure map from bytes to a code or to new bytes: nothing
// is kept between calls, nothing is reported, nothing is rejected. Invalid
// bytes go through the same arithmetic as valid ones, and no function reads
// past the end of its input.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The result of DetectJapaneseCode. The values are part of the interface;
// any other int is a valid value too (a conversion target matching nothing).
enum JapaneseCode : int {
    CodeAscii = 0, // no byte that tells an encoding was met
    CodeBinary = 1, // a byte below 0x08, or 0xFF, was met
    CodeJis = 2, // ESC $ B was met
    CodeJisOld = 3, // ESC $ @ was met
    CodeEuc = 4,
    CodeSjis = 5,
    CodeAmbiguous = 6, // only pairs valid in both EUC-JP and Shift_JIS were met
};

// Number of leading bytes the binary pre-check of DetectJapaneseCode looks at.
inline constexpr std::size_t BinaryScanLimit = 512;

// Cell (second byte) of the JIS X 0208 character that replaces each
// half-width katakana 0xA1..0xDF, indexed by (byte & 0x7F) - 0x21.
extern const std::array<unsigned char, 63> HalfKanaTable;

// Two bytes of one character.
using BytePair = std::array<unsigned char, 2>;

// Classifies the whole text. Stops at the first decisive byte.
JapaneseCode DetectJapaneseCode(std::string_view text);

// Converts the text to target (CodeJis, CodeEuc or CodeSjis) from the
// encoding DetectJapaneseCode finds. ASCII, binary, ambiguous and
// already-matching texts, and any other target, come back unchanged.
std::string ConvertJapaneseCode(std::string_view text, JapaneseCode target);

// The converter that makes Shift_JIS of a text being opened, given its
// classification: EucToSjis for EUC-JP and ambiguous text (so ambiguous
// text reads as EUC-JP), JisToSjis for JIS, and none (nullptr: the text is
// taken as it is) otherwise, which is what ConvertJapaneseCode to CodeSjis
// does for those classes.
using SjisConverter = std::string (*)(std::string_view);
SjisConverter OpeningConverter(JapaneseCode code);

// Stream converters. The ones writing JIS open two-byte runs with ESC $ B and
// close them with ESC ( J before CR, LF or any byte below 0x80; they turn
// half-width katakana into full-width characters. Shift_JIS <-> EUC-JP keeps
// half-width katakana half-width.
std::string JisToEuc(std::string_view text);
std::string JisToSjis(std::string_view text);
std::string EucToJis(std::string_view text);
std::string EucToSjis(std::string_view text);
std::string SjisToJis(std::string_view text);
std::string SjisToEuc(std::string_view text);

// One JIS X 0208 character (two 7-bit bytes) to Shift_JIS and back. All
// arithmetic wraps modulo 256.
BytePair JisPairToSjis(unsigned char j1, unsigned char j2);
BytePair SjisPairToJis(unsigned char s1, unsigned char s2);

// The full-width JIS X 0208 character for the half-width katakana at pos,
// joined with a following voiced-sound mark where Japanese writing joins it.
// EucKanaToJis expects pos at the 0x8E prefix; SjisKanaToJis at the kana
// byte. pos is moved past the kana and, when joined, past the mark.
// A missing kana byte, or one whose low seven bits have no table entry,
// gives the geta mark 0x22 0x2E; pos then moves past what was there.
BytePair EucKanaToJis(std::string_view text, std::size_t& pos);
BytePair SjisKanaToJis(std::string_view text, std::size_t& pos);
