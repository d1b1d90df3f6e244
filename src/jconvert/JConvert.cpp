// Stream converters among Shift_JIS, EUC-JP and 7-bit JIS, the pair
// arithmetic they run per character (kept in this file so that it inlines
// into the loops), and the dispatch from a detected encoding to a target.
#include "jconvert/JConvert.h"

#include <algorithm>
#include <utility>

namespace {

// The pair arithmetic reads its offsets from tables rather than branching:
// the offsets depend on the cell, and across a text that is as good as
// random, so branches would be mispredicted half the time.
using ByteTable = std::array<unsigned char, 256>;

// JIS to Shift_JIS: the cell offset, by the row's parity and the cell.
constexpr std::array<ByteTable, 2> JisCellOffsets = [] {
    std::array<ByteTable, 2> t {};
    for (unsigned j2 = 0; j2 < 256; ++j2) {
        t[0][j2] = 0x7E;
        t[1][j2] = j2 > 0x5F ? 0x20 : 0x1F;
    }
    return t;
}();

// Shift_JIS to JIS, by the second byte: 1 when it lies in an odd JIS row,
// and the cell offset.
constexpr ByteTable SjisOddRow = [] {
    ByteTable t {};
    for (unsigned s2 = 0; s2 < 256; ++s2)
        t[s2] = s2 < 0x9F ? 1 : 0;
    return t;
}();
constexpr ByteTable SjisCellOffsets = [] {
    ByteTable t {};
    for (unsigned s2 = 0; s2 < 256; ++s2)
        t[s2] = s2 >= 0x9F ? 0x7E : s2 > 0x7F ? 0x20 : 0x1F;
    return t;
}();

} // namespace

BytePair JisPairToSjis(unsigned char j1, unsigned char j2)
{
    const unsigned rowOffset = j1 < 0x5F ? 0x70 : 0xB0;
    const unsigned s1 = (static_cast<unsigned char>(j1 + 1) >> 1) + rowOffset;
    return {static_cast<unsigned char>(s1),
        static_cast<unsigned char>(j2 + JisCellOffsets[j1 & 1][j2])};
}

BytePair SjisPairToJis(unsigned char s1, unsigned char s2)
{
    const unsigned rowOffset = s1 < 0xA0 ? 0x70 : 0xB0;
    const unsigned j1 = 2 * (s1 - rowOffset) - SjisOddRow[s2];
    return {static_cast<unsigned char>(j1), static_cast<unsigned char>(s2 - SjisCellOffsets[s2])};
}

namespace {

constexpr unsigned char Esc = 0x1B;
constexpr std::string_view OpenTwoByte = "\x1B$B";
constexpr std::string_view CloseTwoByte = "\x1B(J";

// The most one step of a converter writes: an escape and a pair.
constexpr std::size_t MaxStep = 5;

// The text being read. A byte past the end reads as 0x00: that is the
// missing second byte of a pair cut by the end of the text.
struct Input
{
    explicit Input(std::string_view text)
        : p(reinterpret_cast<const unsigned char*>(text.data()))
        , n(text.size())
    { }
    unsigned char operator[](std::size_t i) const { return i < n ? p[i] : 0x00; }

    const unsigned char* p;
    std::size_t n;
};

// Where the next output byte goes, and the end of the room for it. The
// converters keep it in a local variable, so that it stays in a register
// while bytes are written through it.
struct Cursor
{
    unsigned char* p;
    unsigned char* end;

    void put(unsigned char c) { *p++ = c; }
    void put(BytePair pair)
    {
        p[0] = pair[0];
        p[1] = pair[1];
        p += 2;
    }
    void put(std::string_view bytes)
    {
        for (char c : bytes)
            *p++ = static_cast<unsigned char>(c);
    }
};

// The output string: room for the expected size up front, grown when a
// step might not fit.
class Output
{
public:
    explicit Output(std::size_t expected)
        : m_s(expected + MaxStep, '\0')
    { }
    Cursor start() { return {data(), data() + m_s.size()}; }
    // A cursor with room for at least one more step.
    Cursor room(Cursor at)
    {
        if (static_cast<std::size_t>(at.end - at.p) >= MaxStep)
            return at;
        const std::size_t used = static_cast<std::size_t>(at.p - data());
        m_s.resize(2 * m_s.size() + MaxStep);
        return {data() + used, data() + m_s.size()};
    }
    std::string take(Cursor at)
    {
        m_s.resize(static_cast<std::size_t>(at.p - data()));
        return std::move(m_s);
    }

private:
    unsigned char* data() { return reinterpret_cast<unsigned char*>(m_s.data()); }
    std::string m_s;
};

// EUC-JP or Shift_JIS to JIS. toPair(in, i, out) writes the JIS character
// for the byte at i (0x80 and above) and returns the position after what
// it consumed.
template <typename ToPair> std::string ToJis(std::string_view text, ToPair toPair)
{
    const Input in(text);
    Output output(text.size() + text.size() / 8);
    Cursor out = output.start();
    bool twoByte = false;
    std::size_t i = 0;
    while (i < in.n) {
        out = output.room(out);
        const unsigned char c = in.p[i];
        if (c >= 0x80) {
            if (!twoByte) {
                out.put(OpenTwoByte);
                twoByte = true;
            }
            i = toPair(in, i, out);
            continue;
        }
        if (twoByte) {
            out.put(CloseTwoByte);
            twoByte = false;
        }
        out.put(c);
        ++i;
    }
    return output.take(out);
}

// JIS to EUC-JP or Shift_JIS. An escape sequence is dropped whole (three
// bytes, or what is left of them at the end of the text); its second byte
// sets the mode. The byte after it is handled in the new mode at once,
// without looking for another escape. handle(in, i, twoByte, out) writes
// what the byte at i gives and returns the position after what it consumed.
template <typename Handle> std::string FromJis(std::string_view text, Handle handle)
{
    const Input in(text);
    Output output(text.size());
    Cursor out = output.start();
    bool twoByte = false;
    std::size_t i = 0;
    while (i < in.n) {
        if (in.p[i] == Esc) {
            if (i + 1 < in.n) {
                if (in.p[i + 1] == '$')
                    twoByte = true;
                else if (in.p[i + 1] == '(')
                    twoByte = false;
            }
            i += 3;
            if (i >= in.n)
                break;
        }
        out = output.room(out);
        i = handle(in, i, twoByte, out);
    }
    return output.take(out);
}

} // namespace

std::string EucToJis(std::string_view text)
{
    return ToJis(text, [text](const Input& in, std::size_t i, Cursor& out) {
        if (in.p[i] == 0x8E) {
            out.put(EucKanaToJis(text, i));
            return i;
        }
        out.put(static_cast<unsigned char>(in.p[i] & 0x7F));
        out.put(static_cast<unsigned char>(in[i + 1] & 0x7F));
        return i + 2;
    });
}

std::string SjisToJis(std::string_view text)
{
    return ToJis(text, [text](const Input& in, std::size_t i, Cursor& out) {
        const unsigned char c = in.p[i];
        if (c >= 0xA1 && c <= 0xDF) {
            out.put(SjisKanaToJis(text, i));
            return i;
        }
        out.put(SjisPairToJis(c, in[i + 1]));
        return i + 2;
    });
}

std::string JisToEuc(std::string_view text)
{
    return FromJis(text, [](const Input& in, std::size_t i, bool twoByte, Cursor& out) {
        const unsigned char c = in.p[i];
        out.put(twoByte && c >= 0x21 && c <= 0x7E ? static_cast<unsigned char>(c | 0x80) : c);
        return i + 1;
    });
}

std::string JisToSjis(std::string_view text)
{
    return FromJis(text, [](const Input& in, std::size_t i, bool twoByte, Cursor& out) {
        if (!twoByte) {
            out.put(in.p[i]);
            return i + 1;
        }
        out.put(JisPairToSjis(in.p[i], in[i + 1]));
        return i + 2;
    });
}

std::string EucToSjis(std::string_view text)
{
    const Input in(text);
    Output output(text.size());
    Cursor out = output.start();
    std::size_t i = 0;
    while (i < in.n) {
        out = output.room(out);
        const unsigned char c = in.p[i];
        if (c >= 0x81 && c <= 0xFE) {
            if (c == 0x8E)
                out.put(in[i + 1]);
            else
                out.put(JisPairToSjis(c & 0x7F, in[i + 1] & 0x7F));
            i += 2;
        } else {
            out.put(c);
            ++i;
        }
    }
    return output.take(out);
}

std::string SjisToEuc(std::string_view text)
{
    const Input in(text);
    Output output(text.size() + text.size() / 8);
    Cursor out = output.start();
    std::size_t i = 0;
    while (i < in.n) {
        out = output.room(out);
        const unsigned char c = in.p[i];
        if (c <= 0x7F) {
            out.put(c);
            ++i;
        } else if (c >= 0xA1 && c <= 0xDF) {
            out.put(0x8E);
            out.put(c);
            ++i;
        } else {
            const BytePair jis = SjisPairToJis(c, in[i + 1]);
            out.put(static_cast<unsigned char>(jis[0] | 0x80));
            out.put(static_cast<unsigned char>(jis[1] | 0x80));
            i += 2;
        }
    }
    return output.take(out);
}

std::string ConvertJapaneseCode(std::string_view text, JapaneseCode target)
{
    const JapaneseCode detected = DetectJapaneseCode(text);
    const bool fromJis = detected == CodeJis || detected == CodeJisOld;
    switch (target) {
    case CodeJis:
        if (detected == CodeEuc)
            return EucToJis(text);
        if (detected == CodeSjis)
            return SjisToJis(text);
        break;
    case CodeEuc:
        if (fromJis)
            return JisToEuc(text);
        if (detected == CodeSjis)
            return SjisToEuc(text);
        break;
    case CodeSjis:
        if (fromJis)
            return JisToSjis(text);
        if (detected == CodeEuc)
            return EucToSjis(text);
        break;
    default:
        break;
    }
    return std::string(text);
}

SjisConverter OpeningConverter(JapaneseCode code)
{
    switch (code) {
    case CodeEuc:
    case CodeAmbiguous:
        return EucToSjis;
    case CodeJis:
    case CodeJisOld:
        return JisToSjis;
    default:
        return nullptr;
    }
}
