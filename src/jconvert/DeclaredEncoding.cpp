/*
 * Finds a Japanese or UTF-8 encoding declared near the start of a byte text and accepts it only
 * when the whole text is well-formed in it. FindDeclaredEncoding lowers the head of the text and
 * tries, in order, an XML declaration, meta charset attributes and an editor coding line. Each
 * search goes through NameAfter, which passes the name to EncodingNamed's alias table.
 * BytesValidIn runs the matching byte check over the full text. TrustedDeclaration joins the two
 * steps and returns nothing when a UTF-8 byte-order mark is present.
 */
#include "jconvert/DeclaredEncoding.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

char Lower(char c)
{
    // Only ASCII A–Z change; bytes from 0x80 up, which are negative where char is signed, fall
    // outside the range and pass through unchanged.
    return (c >= 'A' && c <= 'Z') ? char(c + 0x20) : c;
}

std::string Lowered(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
        || c == '_' || c == '.' || c == ':';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The encoding name after `key` in `text` (already lower case):
// key, blanks, one of `separators`, blanks, an optional quote, the name.
std::optional<DeclaredEncoding> NameAfter(
    std::string_view text, std::string_view key, std::string_view separators)
{
    // The first occurrence that has a separator and a non-empty name decides the result. If that
    // name is unknown, the result is empty even when a later occurrence names a known encoding.
    for (std::size_t at = text.find(key); at != std::string_view::npos;
         at = text.find(key, at + 1)) {
        std::size_t i = at + key.size();
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i >= text.size() || separators.find(text[i]) == std::string_view::npos)
            continue;
        ++i;
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\''))
            ++i;
        std::size_t end = i;
        // IsNameChar admits ':', but here it ends the name. Example: charset="shift_jis" yields
        // shift_jis, which stops at the closing quote.
        while (end < text.size() && IsNameChar(text[end]) && text[end] != ':')
            ++end;
        if (end > i)
            return EncodingNamed(text.substr(i, end - i));
    }
    return std::nullopt;
}

bool IsSjisLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool ValidSjis(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // ASCII and 0xA1–0xDF stand alone; any other byte must be a lead followed by a trail in
        // 0x40–0xFC other than 0x7F, so a lead as the last byte fails.
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        if (!IsSjisLead(c) || i + 1 >= text.size())
            return false;
        const auto t = static_cast<unsigned char>(text[++i]);
        if (t < 0x40 || t > 0xFC || t == 0x7F)
            return false;
    }
    return true;
}

bool ValidEuc(std::string_view text)
{
    const auto high = [&](std::size_t i) {
        return i < text.size() && static_cast<unsigned char>(text[i]) >= 0xA1
            && static_cast<unsigned char>(text[i]) <= 0xFE;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            continue;
        if (c == 0x8E) { // half-width katakana
            // A missing second byte reads as 0, which is outside 0xA1–0xDF, so it fails.
            const auto k = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if (k < 0xA1 || k > 0xDF)
                return false;
            i += 1;
        } else if (c == 0x8F) { // JIS X 0212
            if (!high(i + 1) || !high(i + 2))
                return false;
            i += 2;
        } else if (high(i) && high(i + 1)) {
            i += 1;
        } else {
            return false;
        }
    }
    return true;
}

bool ValidJis(std::string_view text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool ValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        // 0xC0 and 0xC1 are refused as leads because they could only encode values below 0x80.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte is at i + more and must lie inside the text. With i = 0 and a
        // two-byte lead, a text of length 1 fails and one of length 2 passes.
        if (i + std::size_t(more) >= text.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values past U+10FFFF and surrogates. For example, E0 80 80
        // decodes to 0, which is below 0x800, and ED A0 80 decodes to 0xD800.
        if (cp < least[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += std::size_t(more) + 1;
    }
    return true;
}

} // namespace

std::optional<DeclaredEncoding> EncodingNamed(std::string_view name)
{
    struct Alias
    {
        std::string_view name;
        DeclaredEncoding encoding;
    };
    static constexpr std::array<Alias, 17> kAliases {{
        {"shift_jis", DeclaredEncoding::Sjis},
        {"shift-jis", DeclaredEncoding::Sjis},
        {"sjis", DeclaredEncoding::Sjis},
        {"x-sjis", DeclaredEncoding::Sjis},
        {"windows-31j", DeclaredEncoding::Sjis},
        {"cp932", DeclaredEncoding::Sjis},
        {"ms_kanji", DeclaredEncoding::Sjis},
        {"csshiftjis", DeclaredEncoding::Sjis},
        {"euc-jp", DeclaredEncoding::Euc},
        {"x-euc-jp", DeclaredEncoding::Euc},
        {"eucjp", DeclaredEncoding::Euc},
        {"ujis", DeclaredEncoding::Euc},
        {"iso-2022-jp", DeclaredEncoding::Jis},
        {"csiso2022jp", DeclaredEncoding::Jis},
        {"jis", DeclaredEncoding::Jis},
        {"utf-8", DeclaredEncoding::Utf8},
        {"utf8", DeclaredEncoding::Utf8},
    }};
    // Lowering here lets outside callers pass names in any case; the text from NameAfter is
    // already lower case.
    const std::string lowered = Lowered(name);
    for (const Alias& a : kAliases) {
        if (lowered == a.name)
            return a.encoding;
    }
    return std::nullopt;
}

std::optional<DeclaredEncoding> FindDeclaredEncoding(std::string_view text)
{
    // substr clamps to the text's length, so a short text is scanned whole. Only this head is
    // searched for a declaration, but BytesValidIn later checks every byte.
    const std::string head = Lowered(text.substr(0, kDeclarationScanLimit));
    const std::string_view top(head);

    // <?xml version="1.0" encoding="..."?> opens the text.
    if (top.starts_with("<?xml")) {
        // With no "?>" in the head, end is npos and the whole head is searched.
        const std::size_t end = top.find("?>");
        if (auto e = NameAfter(top.substr(0, end), "encoding", "="))
            return e;
    }
    // Any <meta ...> tag naming a charset, in either form.
    for (std::size_t at = top.find("<meta"); at != std::string_view::npos;
         at = top.find("<meta", at + 1)) {
        const std::size_t end = top.find('>', at);
        // An unclosed <meta ends the search. Because NameAfter searches the whole tag, it finds
        // both <meta charset=x> and a charset= inside a content attribute.
        if (end == std::string_view::npos)
            break;
        if (auto e = NameAfter(top.substr(at, end - at), "charset", "="))
            return e;
    }
    // An editor line in the first two lines: "coding: x" or "coding=x".
    std::size_t second = top.find('\n');
    // second marks the end of the second line; with only one line break, npos takes the whole
    // head, which then holds at most two lines. Example: "# -*- coding: euc-jp -*-" gives euc-jp,
    // ending at the blank.
    second = second == std::string_view::npos ? top.size() : top.find('\n', second + 1);
    if (auto e = NameAfter(top.substr(0, second), "coding", ":="))
        return e;
    return std::nullopt;
}

bool BytesValidIn(std::string_view text, DeclaredEncoding encoding)
{
    switch (encoding) {
    case DeclaredEncoding::Sjis:
        return ValidSjis(text);
    case DeclaredEncoding::Euc:
        return ValidEuc(text);
    case DeclaredEncoding::Jis:
        return ValidJis(text);
    case DeclaredEncoding::Utf8:
        return ValidUtf8(text);
    }
    return false;
}

std::optional<DeclaredEncoding> TrustedDeclaration(std::string_view text)
{
    // A byte-order mark says more than any declaration after it.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    const auto declared = FindDeclaredEncoding(text);
    // A declaration the bytes do not fit, such as utf-8 over text containing a lone 0xFF byte,
    // yields nothing rather than the declared encoding.
    if (declared && BytesValidIn(text, *declared))
        return declared;
    return std::nullopt;
}
