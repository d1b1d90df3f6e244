// Classification of a byte string as one of the Japanese encodings.
#include "jconvert/ByteScan.h"
#include "jconvert/JConvert.h"

#include <algorithm>

using jconvert_scan::IsBinaryByte;

JapaneseCode DetectJapaneseCode(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    if (n < 2)
        return CodeAscii;
    // The last byte is only ever read as the second byte of a pair.
    const std::size_t last = n - 1;

    const std::size_t window = std::min(BinaryScanLimit, last);
    if (jconvert_scan::FindBinaryByte(p, 0, window) < window)
        return CodeBinary;

    JapaneseCode result = CodeAscii;
    for (std::size_t k = 0; (result == CodeAscii || result == CodeAmbiguous) && k < last; ++k) {
        // ASCII bytes other than ESC decide nothing: passed over in blocks.
        if (!jconvert_scan::IsTellingByte(p[k])) {
            k = jconvert_scan::FindTellingByte(p, k + 1, last);
            if (k == last)
                break;
        }
        const unsigned char c = p[k];
        if (c == 0x1B) {
            ++k;
            if (p[k] == 0x24) {
                ++k;
                const unsigned char f = k < n ? p[k] : 0x00;
                if (f == 0x42)
                    result = CodeJis;
                else if (f == 0x40)
                    result = CodeJisOld;
            }
        } else if (IsBinaryByte(c)) {
            result = CodeBinary;
        } else if ((c >= 0x81 && c <= 0x8D) || (c >= 0x8F && c <= 0x9F)) {
            result = CodeSjis;
        } else if (c == 0x8E) {
            const unsigned char d = p[++k];
            if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xA0) || (d >= 0xE0 && d <= 0xFC))
                result = CodeSjis;
            else if (d >= 0xA1 && d <= 0xDF)
                result = CodeAmbiguous;
        } else if (c >= 0xA1 && c <= 0xDF) {
            unsigned char d = p[++k];
            if (d >= 0xF0 && d <= 0xFE) {
                result = CodeEuc;
            } else if (d >= 0xA1 && d <= 0xDF) {
                result = CodeAmbiguous;
            } else if (d >= 0xE0 && d <= 0xEF) {
                // A run of bytes 0x40 and above: in Shift_JIS the first bytes
                // of pairs and half-width katakana, in EUC-JP pairs. One byte
                // only Shift_JIS or only EUC-JP uses there decides.
                result = CodeAmbiguous;
                while (k < n && d >= 0x40 && result == CodeAmbiguous) {
                    if ((d >= 0x81 && d <= 0x8D) || (d >= 0x8F && d <= 0x9C))
                        result = CodeSjis;
                    else if (d == 0xFD || d == 0xFE)
                        result = CodeEuc;
                    ++k;
                    d = k < n ? p[k] : 0x00;
                }
            } else if (d <= 0x9F) {
                result = CodeSjis;
            }
        } else if (c >= 0xF0 && c <= 0xFE) {
            result = CodeEuc;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char d = p[++k];
            if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xA0))
                result = CodeSjis;
            else if (d == 0xFD || d == 0xFE)
                result = CodeEuc;
            else if (d >= 0xA1 && d <= 0xFC)
                result = CodeAmbiguous;
        }
        // 0x80 and 0xA0 decide nothing.
    }
    return result;
}
