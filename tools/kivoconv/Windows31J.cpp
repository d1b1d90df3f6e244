#include "Windows31J.h"

#include "ByteOutput.h"
#include "Utf8.h"
#include "jconvert/JConvert.h"
#include "jconvert/Windows31JTable.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

static_assert(std::endian::native == std::endian::little, "packed UTF-8 is written low byte first");

namespace {

using PackedUtf8 = std::uint32_t; // as Windows31JTable::utf8 holds a character

// Whether the eight bytes at p are all ASCII, which the tables give as
// they are: the fast paths copy them at once.
bool EightAscii(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

// By an EUC-JP pair of first byte 0xA1-0xFE and any second byte: the
// character of the Shift_JIS pair EucToSjis makes of it (whose first byte
// is always a lead byte), 0 when there is none.
const std::vector<PackedUtf8>* EucPairs()
{
    static const std::unique_ptr<std::vector<PackedUtf8>> table = [] {
        const Windows31JTable& t = Windows31JTable::Get();
        auto pairs = std::make_unique<std::vector<PackedUtf8>>(0x5E * 256);
        for (unsigned c = 0xA1; c <= 0xFE; ++c) {
            for (unsigned d = 0; d < 256; ++d) {
                const BytePair s = JisPairToSjis(c & 0x7F, d & 0x7F);
                (*pairs)[(c - 0xA1) * 256 + d]
                    = t.lead[s[0]] ? t.utf8[Windows31JTable::Index(s[0], s[1])] : 0;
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
    const Windows31JTable& t = Windows31JTable::Get();
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    // Japanese text grows by half: two bytes become three.
    ByteOutput output(n + n / 2);
    OutCursor out = output.start();
    const PackedUtf8* byBytes = t.utf8.data();
    std::size_t i = 0;
    // Every byte but the last has a next byte to look up with.
    while (i + 1 < n) {
        out = output.room(out);
        const unsigned char c = p[i];
        if (c < 0x80 && i + 8 <= n && EightAscii(p + i)) {
            out.put8(p + i);
            i += 8;
            continue;
        }
        const PackedUtf8 u = byBytes[Windows31JTable::Index(c, p[i + 1])];
        if (u == 0)
            return Failure(CodingResult::Undecodable, sjis, i, t.lead[c] ? 2 : 1);
        out.put4(u, Utf8Count(u));
        // A branch, not arithmetic on u: predicted, it lets the next
        // lookup start before this one is back from memory.
        if (c >= 0x81 && t.lead[c])
            i += 2;
        else
            i += 1;
    }
    if (i < n) {
        // A lead byte here has lost its trail byte.
        const PackedUtf8 u = byBytes[Windows31JTable::Index(p[i], 0)];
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
    const std::uint16_t* codes = Windows31JTable::Get().codes.data();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    ByteOutput output(n);
    OutCursor out = output.start();
    std::size_t i = utf8.starts_with("\xEF\xBB\xBF") ? 3 : 0; // a byte order mark says nothing
    while (i < n) {
        out = output.room(out);
        const unsigned char c = p[i];
        char32_t cp = c;
        std::size_t length = 1;
        if (c < 0x80) {
            if (i + 8 <= n && EightAscii(p + i)) {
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
        const std::uint16_t code = cp < 0x10000 ? codes[cp] : kNoWindows31JCode;
        if (code == kNoWindows31JCode)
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
    const Windows31JTable& t = Windows31JTable::Get();
    const PackedUtf8* eucPairs = EucPairs()->data();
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
            if (i + 8 <= n && EightAscii(p + i)) {
                out.put8(p + i);
                i += 8;
                continue;
            }
            u = t.utf8[Windows31JTable::Index(c, 0)];
            i += 1;
        } else if (c >= 0xA1 && c <= 0xFE && i + 1 < n) {
            u = eucPairs[(c - 0xA1u) * 256u + p[i + 1]];
            i += 2;
        } else if (c == 0x8E && i + 1 < n && !t.lead[p[i + 1]]) {
            // Half-width katakana: EucToSjis keeps the byte after the prefix.
            u = t.utf8[Windows31JTable::Index(p[i + 1], 0)];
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
