/*
 * Implements the encoding names, the detect verdict and the convert step on top of the jconvert
 * stream converters and the Windows-31J codec. Convert settles the source encoding: the one given,
 * else a declaration the bytes agree with, else the UTF-8 test. It then takes one of four routes:
 * a copy, UTF-8 through Windows-31J to the target, input through Shift_JIS to UTF-8, or a direct
 * stream converter. When a failure's position is known only in the converted Shift_JIS bytes,
 * InputOffset maps it back to the input.
 */
#include "Conversion.h"

#include "Utf8.h"
#include "documents/TextFileFormat.h"
#include "jconvert/DeclaredEncoding.h"

#include <cstdint>
#include <cstdio>

namespace {

using Converter = std::string (*)(std::string_view);

// The stream converter between two of Shift_JIS, EUC-JP and JIS; nothing
// when both are the same.
Converter Direct(Encoding from, Encoding to)
{
    struct Entry
    {
        Encoding from, to;
        Converter convert;
    };
    static const Entry table[] = {
        {Encoding::Sjis, Encoding::Euc, SjisToEuc},
        {Encoding::Sjis, Encoding::Jis, SjisToJis},
        {Encoding::Euc, Encoding::Sjis, EucToSjis},
        {Encoding::Euc, Encoding::Jis, EucToJis},
        {Encoding::Jis, Encoding::Sjis, JisToSjis},
        {Encoding::Jis, Encoding::Euc, JisToEuc},
    };
    // Any pair involving Utf8, or an encoding paired with itself, gives nullptr, so callers must
    // rule those out first.
    for (const Entry& e : table) {
        if (e.from == from && e.to == to)
            return e.convert;
    }
    return nullptr;
}

JapaneseCode CodeFor(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Euc:
        return CodeEuc;
    case Encoding::Jis:
        return CodeJis;
    default:
        // Sjis and Utf8 both map to CodeSjis. Convert calls this only for a target other than
        // UTF-8.
        return CodeSjis;
    }
}

// The input offset of the byte that gave byte `at` of convert(text): the end
// of the shortest prefix whose conversion reaches past `at`. The converters
// never shrink their output as the input grows, so a binary search finds it.
std::size_t InputOffset(std::string_view text, Converter convert, std::size_t at)
{
    std::size_t lo = 0, hi = text.size();
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (convert(text.substr(0, mid)).size() > at)
            hi = mid;
        else
            lo = mid;
    }
    // For a one-byte-per-byte conversion of ten bytes with at 4: mid 5 gives 5 bytes, so hi
    // becomes 5; then lo climbs to 2, 3 and 4, and 4 is returned. Each step converts a whole
    // prefix again.
    return hi - 1;
}

CodingResult Done(std::string bytes)
{
    CodingResult r;
    r.bytes = std::move(bytes);
    return r;
}

std::string HexBytes(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        char hex[8];
        // Produces "0x82 0xA0" style output. hex holds the separating space, four characters and
        // the terminator.
        std::snprintf(
            hex, sizeof hex, "%s0x%02X", out.empty() ? "" : " ", unsigned(std::uint8_t(c)));
        out += hex;
    }
    return out;
}

} // namespace

std::optional<Encoding> ParseEncoding(std::string_view name)
{
    if (name == "sjis")
        return Encoding::Sjis;
    if (name == "euc")
        return Encoding::Euc;
    if (name == "jis")
        return Encoding::Jis;
    if (name == "utf8")
        return Encoding::Utf8;
    return std::nullopt;
}

const char* CodeName(JapaneseCode code)
{
    static const char* const names[] = {
        "CodeAscii",
        "CodeBinary",
        "CodeJis",
        "CodeJisOld",
        "CodeEuc",
        "CodeSjis",
        "CodeAmbiguous",
    };
    // names is indexed by the code's value, so its order must follow JapaneseCode from CodeAscii
    // to CodeAmbiguous.
    return code >= CodeAscii && code <= CodeAmbiguous ? names[code] : "unknown";
}

bool IsUtf8Text(std::string_view text)
{
    // The editor's own test, so that both read a file alike.
    bool multiByte = false;
    const QByteArrayView bytes(text.data(), qsizetype(text.size()));
    // Pure ASCII text is not UTF-8 here, so it reaches the detector and comes out as CodeAscii. A
    // byte order mark alone is enough.
    return IsValidUtf8(bytes, &multiByte) && (multiByte || bytes.startsWith(kUtf8Bom));
}

// What the text says it is, when its bytes agree, as the editor reads it.
std::optional<Encoding> Declared(std::string_view text)
{
    const auto declared = TrustedDeclaration(text);
    if (!declared)
        return std::nullopt;
    switch (*declared) {
    case DeclaredEncoding::Sjis:
        return Encoding::Sjis;
    case DeclaredEncoding::Euc:
        return Encoding::Euc;
    case DeclaredEncoding::Jis:
        return Encoding::Jis;
    case DeclaredEncoding::Utf8:
        break;
    }
    return Encoding::Utf8;
}

const char* DetectedName(std::string_view text)
{
    if (const auto declared = Declared(text)) {
        switch (*declared) {
        case Encoding::Sjis:
            return CodeName(CodeSjis);
        case Encoding::Euc:
            return CodeName(CodeEuc);
        case Encoding::Jis:
            return CodeName(CodeJis);
        case Encoding::Utf8:
            return "UTF8";
        }
    }
    return IsUtf8Text(text) ? "UTF8" : CodeName(DetectJapaneseCode(text));
}

CodingResult Convert(std::string_view text, std::optional<Encoding> from, Encoding to)
{
    // After these steps, a from that is still empty means the routes below rely on detection.
    if (!from)
        from = Declared(text);
    if (!from && IsUtf8Text(text))
        from = Encoding::Utf8;
    // Covers the same encoding on both sides, including UTF-8 input asked for as UTF-8. An
    // unresolved from never equals to.
    if (from == to)
        return Done(std::string(text));
    if (from == Encoding::Utf8) {
        CodingResult r = Utf8ToWindows31J(text);
        // Windows-31J bytes are Shift_JIS, so only EUC-JP and JIS targets need a further step. A
        // failed encode is returned with its offset untouched.
        if (r.status == CodingResult::Ok && to != Encoding::Sjis)
            r.bytes = Direct(Encoding::Sjis, to)(r.bytes);
        return r;
    }
    if (to == Encoding::Utf8) {
        const Converter toSjis
            = from ? Direct(*from, Encoding::Sjis) : OpeningConverter(DetectJapaneseCode(text));
        // No converter to Shift_JIS means the text is taken as Shift_JIS already: either from was
        // sjis, or OpeningConverter gave none for the detected code.
        if (!toSjis)
            return Windows31JToUtf8(text);
        // EUC-JP goes straight to UTF-8 when EucToUtf8 manages it. When it gives nothing, the
        // Shift_JIS route below is used.
        if (toSjis == EucToSjis) {
            if (std::optional<std::string> utf8 = EucToUtf8(text))
                return Done(std::move(*utf8));
        }
        CodingResult r = Windows31JToUtf8(toSjis(text));
        // The offset points into toSjis's output, so it is mapped back to an input byte.
        if (r.status == CodingResult::Undecodable)
            r.offset = InputOffset(text, toSjis, r.offset);
        return r;
    }
    if (!from)
        return Done(ConvertJapaneseCode(text, CodeFor(to)));
    return Done(Direct(*from, to)(text));
}

std::string DescribeFailure(const CodingResult& r)
{
    const std::string at = "byte offset " + std::to_string(r.offset) + ": ";
    switch (r.status) {
    case CodingResult::Ok:
        break;
    case CodingResult::Undecodable:
        // The bytes are those of the Shift_JIS text, converted from EUC-JP
        // or JIS when that was the input.
        return at + "Shift_JIS " + HexBytes(r.failed) + " is no Windows-31J character";
    case CodingResult::InvalidUtf8:
        return at + HexBytes(r.failed) + " is not UTF-8";
    case CodingResult::Unencodable: {
        // For Unencodable, failed holds the character's UTF-8 bytes, which are decoded here to
        // print its code point.
        const Utf8Char ch
            = ReadUtf8(reinterpret_cast<const unsigned char*>(r.failed.data()), r.failed.size());
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(ch.cp));
        return at + code + " (" + r.failed + ") has no Windows-31J code";
    }
    }
    return {};
}
