// Stream converters among Shift_JIS, EUC-JP and 7-bit JIS, and the dispatch
// from a detected encoding to a target.
#include "jconvert/JConvert.h"

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned char Esc = 0x1B;
constexpr std::string_view OpenTwoByte = "\x1B$B";
constexpr std::string_view CloseTwoByte = "\x1B(J";

// Byte reader over a text: a byte past the end reads as 0x00.
class Bytes {
public:
    explicit Bytes(std::string_view text)
        : m_p(reinterpret_cast<const unsigned char*>(text.data()))
        , m_n(text.size())
    {
    }
    std::size_t size() const { return m_n; }
    unsigned char operator[](std::size_t i) const { return i < m_n ? m_p[i] : 0x00; }

private:
    const unsigned char* m_p;
    std::size_t m_n;
};

// Appends to a string through a raw pointer: callers reserve room for the
// bytes of one step, then write them without a check per byte.
class Output {
public:
    explicit Output(std::size_t expected) { m_s.resize(expected + 16); m_p = m_s.data(); }

    void reserve(std::size_t bytes)
    {
        const std::size_t used = static_cast<std::size_t>(m_p - m_s.data());
        if (m_s.size() - used < bytes) {
            m_s.resize(std::max(2 * m_s.size(), used + bytes));
            m_p = m_s.data() + used;
        }
    }
    void put(unsigned char c) { *m_p++ = static_cast<char>(c); }
    void put(BytePair pair)
    {
        put(pair[0]);
        put(pair[1]);
    }
    void put(std::string_view bytes)
    {
        for (char c : bytes)
            *m_p++ = c;
    }
    std::string take()
    {
        m_s.resize(static_cast<std::size_t>(m_p - m_s.data()));
        return std::move(m_s);
    }

private:
    std::string m_s;
    char* m_p;
};

// The most one step of a converter writes: an escape and a pair.
constexpr std::size_t MaxStep = 5;

// EUC-JP or Shift_JIS to JIS. toPair(text, i, out) writes the JIS
// character for the byte at i (0x80 and above) and returns the position
// after what it consumed.
template<typename ToPair>
std::string ToJis(std::string_view text, ToPair toPair)
{
    const Bytes in(text);
    Output out(text.size() + text.size() / 8);
    bool twoByte = false;
    std::size_t i = 0;
    while (i < in.size()) {
        out.reserve(MaxStep);
        const unsigned char c = in[i];
        if (c >= 0x80) {
            if (!twoByte) {
                out.put(OpenTwoByte);
                twoByte = true;
            }
            i = toPair(in, text, i, out);
            continue;
        }
        if (twoByte) {
            out.put(CloseTwoByte);
            twoByte = false;
        }
        out.put(c);
        ++i;
    }
    return out.take();
}

// JIS to EUC-JP or Shift_JIS. An escape sequence is dropped whole (three
// bytes, or what is left of them at the end of the text); its second byte
// sets the mode. The byte after it is handled in the new mode at once,
// without looking for another escape. handle(in, i, twoByte, out) writes
// what the byte at i gives and returns the position after what it consumed.
template<typename Handle>
std::string FromJis(std::string_view text, Handle handle)
{
    const Bytes in(text);
    Output out(text.size());
    bool twoByte = false;
    std::size_t i = 0;
    while (i < in.size()) {
        if (in[i] == Esc) {
            if (i + 1 < in.size()) {
                if (in[i + 1] == '$')
                    twoByte = true;
                else if (in[i + 1] == '(')
                    twoByte = false;
            }
            i += 3;
            if (i >= in.size())
                break;
        }
        out.reserve(MaxStep);
        i = handle(in, i, twoByte, out);
    }
    return out.take();
}

} // namespace

std::string EucToJis(std::string_view text)
{
    return ToJis(text, [](const Bytes& in, std::string_view t, std::size_t i, Output& out) {
        if (in[i] == 0x8E) {
            out.put(EucKanaToJis(t, i));
            return i;
        }
        out.put(static_cast<unsigned char>(in[i] & 0x7F));
        out.put(static_cast<unsigned char>(in[i + 1] & 0x7F));
        return i + 2;
    });
}

std::string SjisToJis(std::string_view text)
{
    return ToJis(text, [](const Bytes& in, std::string_view t, std::size_t i, Output& out) {
        const unsigned char c = in[i];
        if (c >= 0xA1 && c <= 0xDF) {
            out.put(SjisKanaToJis(t, i));
            return i;
        }
        out.put(SjisPairToJis(c, in[i + 1]));
        return i + 2;
    });
}

std::string JisToEuc(std::string_view text)
{
    return FromJis(text, [](const Bytes& in, std::size_t i, bool twoByte, Output& out) {
        const unsigned char c = in[i];
        out.put(twoByte && c >= 0x21 && c <= 0x7E ? static_cast<unsigned char>(c | 0x80) : c);
        return i + 1;
    });
}

std::string JisToSjis(std::string_view text)
{
    return FromJis(text, [](const Bytes& in, std::size_t i, bool twoByte, Output& out) {
        if (!twoByte) {
            out.put(in[i]);
            return i + 1;
        }
        out.put(JisPairToSjis(in[i], in[i + 1]));
        return i + 2;
    });
}

std::string EucToSjis(std::string_view text)
{
    const Bytes in(text);
    Output out(text.size());
    std::size_t i = 0;
    while (i < in.size()) {
        out.reserve(2);
        const unsigned char c = in[i];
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
    return out.take();
}

std::string SjisToEuc(std::string_view text)
{
    const Bytes in(text);
    Output out(text.size() + text.size() / 8);
    std::size_t i = 0;
    while (i < in.size()) {
        out.reserve(2);
        const unsigned char c = in[i];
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
    return out.take();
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
