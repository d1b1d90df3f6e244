#include "Windows31J.h"

#include "ByteOutput.h"
#include "Utf8.h"
#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

static_assert(std::endian::native == std::endian::little, "packed UTF-8 is written low byte first");

namespace {

bool IsLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// One character's UTF-8 bytes in the low three bytes and their count in
// the top byte, so that the decoder stores four bytes at once and moves on
// by the count. 0: no character.
using PackedUtf8 = std::uint32_t;

std::size_t Utf8Count(PackedUtf8 u)
{
    return u >> 24 & 3;
}
// Marks a decoded pair in DecodeTables::byBytes: two input bytes consumed.
constexpr PackedUtf8 TwoBytes = 1u << 26;

PackedUtf8 Pack(char32_t cp)
{
    unsigned char bytes[4] = {};
    const std::size_t count = AppendUtf8(bytes, cp);
    if (count > 3)
        return 0; // not in Windows-31J, which is all in the Basic Multilingual Plane
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<PackedUtf8>(count) << 24;
}

struct DecodeTables
{
    std::array<std::uint8_t, 256> row {}; // 1 + the row of a lead byte, 0 for other bytes
    std::array<PackedUtf8, 256> single {};
    std::vector<PackedUtf8> pairs; // 256 trail bytes per row
    // By a byte and the next one: the single byte's character, or the pair's
    // marked TwoBytes. One lookup without a branch on the kind of byte.
    std::vector<PackedUtf8> byBytes;
};

// Repacks the editor's Windows-31J mapping for UTF-8: the same characters
// for the same bytes, so that the tool and the editor never disagree.
std::unique_ptr<DecodeTables> MakeDecodeTables()
{
    auto t = std::make_unique<DecodeTables>();
    std::uint8_t rows = 0;
    for (unsigned c = 0; c < 256; ++c) {
        if (IsLead(c)) {
            t->row[c] = ++rows;
            continue;
        }
        const char16_t ch = Windows31JCharOf(static_cast<quint8>(c));
        t->single[c] = ch == kNoWindows31JChar ? 0 : Pack(ch);
    }
    t->pairs.assign(std::size_t(rows) * 256, 0);
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!IsLead(lead))
            continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char16_t ch
                = Windows31JCharOf(static_cast<quint8>(lead), static_cast<quint8>(trail));
            if (ch != kNoWindows31JChar)
                t->pairs[(t->row[lead] - 1u) * 256 + trail] = Pack(ch);
        }
    }
    t->byBytes.resize(0x10000);
    for (unsigned c = 0; c < 256; ++c) {
        for (unsigned d = 0; d < 256; ++d) {
            const PackedUtf8 pair = t->row[c] ? t->pairs[(t->row[c] - 1u) * 256 + d] : 0;
            t->byBytes[c << 8 | d] = t->row[c] == 0 ? t->single[c] : pair ? pair | TwoBytes : 0;
        }
    }
    return t;
}

const DecodeTables* Decoding()
{
    static const std::unique_ptr<DecodeTables> tables = MakeDecodeTables();
    return tables.get();
}

constexpr std::uint16_t NoCode = 0xFFFF; // no Windows-31J code: 0xFF is no lead byte

// By code point of the Basic Multilingual Plane: the code's bytes in memory
// order, so that one store writes them; more than 0xFF for a pair (a trail
// byte is at least 0x40).
using EncodeTable = std::vector<std::uint16_t>;

std::unique_ptr<EncodeTable> MakeEncodeTable()
{
    auto t = std::make_unique<EncodeTable>(0x10000, NoCode);
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        const quint16 code = Windows31JCodeOf(static_cast<char16_t>(cp));
        if (code == kNoWindows31JCode)
            continue;
        // Memory order: the lead byte first.
        (*t)[cp] = code > 0xFF ? std::uint16_t(code >> 8 | (code & 0xFF) << 8) : code;
    }
    return t;
}

const EncodeTable* Encoding()
{
    static const std::unique_ptr<EncodeTable> table = MakeEncodeTable();
    return table.get();
}

// ASCII bytes that a table gives as they are: the fast paths copy eight of
// them at once. (The converter swaps a few control codes.)
struct PlainAscii
{
    std::uint64_t others[4] = {}; // bytes that are not plain, each repeated 8 times
    int count = 0;
    bool usable = true; // few enough to test

    void add(unsigned char c)
    {
        if (count == 4)
            usable = false;
        else
            others[count++] = 0x0101010101010101ULL * c;
    }
    // Whether the eight bytes at p are all plain ASCII.
    bool test(const unsigned char* p) const
    {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        bool plain = (word & 0x8080808080808080ULL) == 0;
        for (int i = 0; i < count; ++i) {
            const std::uint64_t v = word ^ others[i]; // a zero byte where equal
            plain = plain && ((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) == 0;
        }
        return usable && plain;
    }
};

const PlainAscii& DecodePlain()
{
    static const PlainAscii plain = [] {
        PlainAscii p;
        for (unsigned c = 0; c < 0x80; ++c) {
            if (Decoding()->single[c] != Pack(c))
                p.add(c);
        }
        return p;
    }();
    return plain;
}

const PlainAscii& EncodePlain()
{
    static const PlainAscii plain = [] {
        PlainAscii p;
        for (unsigned c = 0; c < 0x80; ++c) {
            if ((*Encoding())[c] != c)
                p.add(c);
        }
        return p;
    }();
    return plain;
}

// By an EUC-JP pair of first byte 0xA1-0xFE and any second byte: the
// character of the Shift_JIS pair EucToSjis makes of it (whose first byte
// is always a lead byte), 0 when there is none.
const std::vector<PackedUtf8>* EucPairs()
{
    static const std::unique_ptr<std::vector<PackedUtf8>> table
        = []() -> std::unique_ptr<std::vector<PackedUtf8>> {
        const DecodeTables* t = Decoding();
        if (!t)
            return nullptr;
        auto pairs = std::make_unique<std::vector<PackedUtf8>>(0x5E * 256);
        for (unsigned c = 0xA1; c <= 0xFE; ++c) {
            for (unsigned d = 0; d < 256; ++d) {
                const BytePair s = JisPairToSjis(c & 0x7F, d & 0x7F);
                const PackedUtf8 u = t->byBytes[s[0] << 8 | s[1]];
                (*pairs)[(c - 0xA1) * 256 + d] = u & TwoBytes ? u : 0;
            }
        }
        return pairs;
    }();
    return table.get();
}

CodingResult Failure(
    CodingResult::Status status, std::string_view text, std::size_t offset, std::size_t length)
{
    CodingResult r;
    r.status = status;
    r.offset = offset;
    r.failed = text.substr(offset, length);
    return r;
}

} // namespace

CodingResult Windows31JToUtf8(std::string_view sjis)
{
    const DecodeTables* t = Decoding();
    const PlainAscii plain = DecodePlain(); // a copy: stores through out cannot touch it
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    // Japanese text grows by half: two bytes become three.
    ByteOutput output(n + n / 2);
    OutCursor out = output.start();
    const PackedUtf8* byBytes = t->byBytes.data();
    std::size_t i = 0;
    // Every byte but the last has a next byte to look up with.
    while (i + 1 < n) {
        out = output.room(out);
        const unsigned char c = p[i];
        if (c < 0x80 && i + 8 <= n && plain.test(p + i)) {
            out.put8(p + i);
            i += 8;
            continue;
        }
        const PackedUtf8 u = byBytes[c << 8 | p[i + 1]];
        if (u == 0)
            return Failure(CodingResult::Undecodable, sjis, i, t->row[c] ? 2 : 1);
        out.put4(u, Utf8Count(u));
        // A branch, not arithmetic on u: predicted, it lets the next
        // lookup start before this one is back from memory.
        if (c >= 0x81 && t->row[c])
            i += 2;
        else
            i += 1;
    }
    if (i < n) {
        // A lead byte here has lost its trail byte.
        const PackedUtf8 u = t->row[p[i]] ? 0 : t->single[p[i]];
        if (u == 0)
            return Failure(CodingResult::Undecodable, sjis, i, 1);
        out = output.room(out);
        out.put4(u, Utf8Count(u));
    }
    CodingResult r;
    r.bytes = output.take(out);
    return r;
}

CodingResult Utf8ToWindows31J(std::string_view utf8)
{
    const EncodeTable* t = Encoding();
    const PlainAscii plain = EncodePlain(); // a copy: stores through out cannot touch it
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    ByteOutput output(n);
    OutCursor out = output.start();
    std::size_t i = utf8.starts_with("\xEF\xBB\xBF") ? 3 : 0; // a byte order mark says nothing
    const std::uint16_t* codes = t->data();
    while (i < n) {
        out = output.room(out);
        const unsigned char c = p[i];
        char32_t cp = c;
        std::size_t length = 1;
        if (c < 0x80) {
            if (i + 8 <= n && plain.test(p + i)) {
                out.put8(p + i);
                i += 8;
                continue;
            }
        } else if (ReadUtf8ThreeBytes(p + i, n - i, cp)) {
            length = 3;
        } else {
            const Utf8Char ch = ReadUtf8(p + i, n - i);
            if (!ch.valid)
                return Failure(CodingResult::InvalidUtf8, utf8, i, ch.length);
            cp = ch.cp;
            length = ch.length;
        }
        const std::uint16_t code = cp < 0x10000 ? codes[cp] : NoCode;
        if (code == NoCode)
            return Failure(CodingResult::Unencodable, utf8, i, length);
        out.put4(code, code > 0xFF ? 2 : 1);
        i += length;
    }
    CodingResult r;
    r.bytes = output.take(out);
    return r;
}

std::optional<std::string> EucToUtf8(std::string_view euc)
{
    const DecodeTables* t = Decoding();
    const std::vector<PackedUtf8>* eucPairs = EucPairs();
    if (!t || !eucPairs)
        return std::nullopt;
    const PlainAscii plain = DecodePlain(); // a copy: stores through out cannot touch it
    const auto* p = reinterpret_cast<const unsigned char*>(euc.data());
    const std::size_t n = euc.size();
    ByteOutput output(n + n / 2);
    OutCursor out = output.start();
    std::size_t i = 0;
    while (i < n) {
        out = output.room(out);
        const unsigned char c = p[i];
        PackedUtf8 u;
        if (c < 0x80) {
            if (i + 8 <= n && plain.test(p + i)) {
                out.put8(p + i);
                i += 8;
                continue;
            }
            u = t->single[c];
            i += 1;
        } else if (c >= 0xA1 && c <= 0xFE && i + 1 < n) {
            u = (*eucPairs)[(c - 0xA1u) * 256u + p[i + 1]];
            i += 2;
        } else if (c == 0x8E && i + 1 < n && !IsLead(p[i + 1])) {
            // Half-width katakana: EucToSjis keeps the byte after the prefix.
            u = t->single[p[i + 1]];
            i += 2;
        } else {
            // A first byte EucToSjis pairs into no lead byte, or a pair cut
            // by the end: the Shift_JIS text would not split as this does.
            return std::nullopt;
        }
        if (u == 0)
            return std::nullopt;
        out.put4(u, Utf8Count(u));
    }
    return output.take(out);
}
