// Half-width katakana to full-width JIS X 0208 characters.
#include "jconvert/JConvert.h"

// clang-format off
const std::array<unsigned char, 63> HalfKanaTable = {
    0x23, 0x56, 0x57, 0x22, 0x26, 0x72, 0x21, 0x23, 0x25, 0x27, 0x29, 0x63, 0x65,
    0x67, 0x43, 0x3C, 0x22, 0x24, 0x26, 0x28, 0x2A, 0x2B, 0x2D, 0x2F, 0x31, 0x33,
    0x35, 0x37, 0x39, 0x3B, 0x3D, 0x3F, 0x41, 0x44, 0x46, 0x48, 0x4A, 0x4B, 0x4C,
    0x4D, 0x4E, 0x4F, 0x52, 0x55, 0x58, 0x5B, 0x5E, 0x5F, 0x60, 0x61, 0x62, 0x64,
    0x66, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x73, 0x2B, 0x2C,
};
// clang-format on

namespace {

constexpr BytePair Geta = {0x22, 0x2E}; // stands for a kana byte with no table entry

constexpr unsigned char VoicedMark = 0xDE;
constexpr unsigned char SemiVoicedMark = 0xDF;

// Whether kana followed by mark make one full-width character, and its cell.
bool JoinMark(unsigned char kana, unsigned char mark, unsigned char& cell)
{
    if (kana == 0xB3 && mark == VoicedMark) {
        cell = 0x74; // ヴ
        return true;
    }
    if (kana >= 0xB6 && kana <= 0xC4 && mark == VoicedMark) {
        cell += 1;
        return true;
    }
    if (kana >= 0xCA && kana <= 0xCE && (mark == VoicedMark || mark == SemiVoicedMark)) {
        cell += mark == VoicedMark ? 1 : 2;
        return true;
    }
    return false;
}

unsigned char KanaRow(unsigned char kana)
{
    switch (kana) {
    case 0xA1:
    case 0xA2:
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0xB0:
    case 0xDE:
    case 0xDF:
        return 0x21;
    default:
        return 0x25;
    }
}

// kanaAt: position of the kana byte; markAt: position of the mark byte;
// markStep: bytes the mark takes (1 in Shift_JIS, 2 with EUC-JP's prefix).
BytePair KanaToJis(std::string_view text, std::size_t kanaAt, std::size_t markAt,
    std::size_t markStep, std::size_t& pos)
{
    const auto kana = static_cast<unsigned char>(text[kanaAt]);
    pos = kanaAt + 1;
    const unsigned index = (kana & 0x7Fu) - 0x21u;
    if (index >= HalfKanaTable.size())
        return Geta;
    unsigned char cell = HalfKanaTable[index];
    // Looked up by the low seven bits: 0x21..0x5F behave like 0xA1..0xDF.
    const unsigned char row = KanaRow(kana | 0x80);
    if (markAt < text.size()
        && (markStep == 1 || static_cast<unsigned char>(text[markAt - 1]) == 0x8E)
        && JoinMark(kana, static_cast<unsigned char>(text[markAt]), cell))
        pos += markStep;
    return {row, cell};
}

} // namespace

BytePair SjisKanaToJis(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size())
        return Geta;
    return KanaToJis(text, pos, pos + 1, 1, pos);
}

BytePair EucKanaToJis(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size())
        return Geta;
    if (pos + 1 >= text.size()) {
        pos = text.size(); // a 0x8E prefix at the very end
        return Geta;
    }
    return KanaToJis(text, pos + 1, pos + 3, 2, pos);
}
