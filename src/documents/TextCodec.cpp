#include "documents/TextCodec.h"

#include "jconvert/JConvert.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <string_view>

namespace {

constexpr char kWindows31J[] = "windows-31j";

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsUtf8(const QString& encoding)
{
    return encoding == QLatin1String("UTF8");
}

// Shift_JIS bytes from the editor's text; `failed` tells whether some
// character had no Windows-31J code.
QByteArray ToShiftJis(const QString& text, bool* failed = nullptr)
{
    QStringEncoder encoder(kWindows31J, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (failed)
        *failed = encoder.hasError();
    return bytes;
}

// JIS files written elsewhere close two-byte runs with ESC ( B and may open
// them with ESC $ @; ours use ESC ( J and ESC $ B. Both read the same, so
// they compare equal.
QByteArray CanonicalJis(QByteArray bytes)
{
    bytes.replace(QByteArrayLiteral("\x1B(B"), QByteArrayLiteral("\x1B(J"));
    bytes.replace(QByteArrayLiteral("\x1B$@"), QByteArrayLiteral("\x1B$B"));
    return bytes;
}

bool IsEncodable(const QString& piece, const QString& encoding)
{
    if (IsUtf8(encoding)) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        (void)QByteArray(encoder.encode(piece));
        return !encoder.hasError();
    }
    bool failed = false;
    ToShiftJis(piece, &failed);
    return !failed;
}

// Calls `bad(position, length)` for every code point the encoding cannot
// represent. Whole chunks are tried first, so that a large text with a few
// problems is checked quickly.
template <typename F> void ForEachUnencodable(const QString& text, const QString& encoding, F bad)
{
    constexpr qsizetype kChunk = 4096;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = qMin(start + kChunk, text.size());
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            ++end; // keep surrogate pairs together
        const QString chunk = text.mid(start, end - start);
        if (!IsEncodable(chunk, encoding)) {
            for (qsizetype i = start; i < end;) {
                const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < end
                                          && text.at(i + 1).isLowSurrogate())
                    ? 2
                    : 1;
                if (!IsEncodable(text.mid(i, len), encoding))
                    bad(i, len);
                i += len;
            }
        }
        start = end;
    }
}

} // namespace

QString EncodingNameFor(int code)
{
    switch (code) {
    case CodeJis:
    case CodeJisOld:
        return QStringLiteral("JIS");
    case CodeEuc:
    case CodeAmbiguous:
        return QStringLiteral("EUC");
    case CodeSjis:
        return QStringLiteral("SJIS");
    default:
        return QStringLiteral("none");
    }
}

DecodedFile DecodeFile(const QByteArray& raw)
{
    DecodedFile out;
    QByteArray bytes = raw;
    if (const qsizetype eof = raw.indexOf('\x1A'); eof >= 0) {
        bytes.truncate(eof);
        out.cutAt1A = true;
    }
    out.format.lineEnd = DetectLineEnd(bytes);

    bool multiByte = false;
    const bool hasBom = bytes.startsWith(kUtf8Bom);
    bool decodeError = false;
    if (IsValidUtf8(bytes, &multiByte) && (hasBom || multiByte)) {
        out.format.encoding = QStringLiteral("UTF8");
        out.format.bom = hasBom;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out.text = decoder.decode(hasBom ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes));
        decodeError = decoder.hasError();
    } else {
        const JapaneseCode code = DetectJapaneseCode(View(bytes));
        out.format.encoding = EncodingNameFor(code);
        const std::string sjis = out.format.encoding == QLatin1String("EUC")
            ? EucToSjis(View(bytes))
            : ConvertJapaneseCode(View(bytes), CodeSjis);
        QStringDecoder decoder(kWindows31J, QStringDecoder::Flag::Stateless);
        out.text = decoder.decode(QByteArrayView(sjis.data(), static_cast<qsizetype>(sjis.size())));
        decodeError = decoder.hasError();
    }

    if (out.cutAt1A) {
        out.problem = QStringLiteral(
            "reading stopped at a 0x1A byte; what follows it is not in the editor");
    } else if (decodeError) {
        out.problem = QStringLiteral("some bytes are not valid %1 text").arg(out.format.encoding);
    } else {
        const QByteArray again = EncodeChars(out.text, out.format);
        const bool jis = out.format.encoding == QLatin1String("JIS");
        out.exact = jis ? CanonicalJis(again) == CanonicalJis(bytes) : again == bytes;
        if (!out.exact)
            out.problem = QStringLiteral("its bytes do not convert back to themselves as %1")
                              .arg(out.format.encoding);
    }
    return out;
}

QByteArray EncodeChars(const QString& text, const TextFileFormat& format, bool* failed)
{
    if (IsUtf8(format.encoding)) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        QByteArray bytes = format.bom ? QByteArray(kUtf8Bom) : QByteArray();
        bytes += encoder.encode(text);
        if (failed)
            *failed = encoder.hasError();
        return bytes;
    }
    const QByteArray sjis = ToShiftJis(text, failed);
    // The text is known to be Shift_JIS here, so it is converted directly
    // rather than classified again.
    if (format.encoding == QLatin1String("EUC"))
        return Bytes(SjisToEuc(View(sjis)));
    if (format.encoding == QLatin1String("JIS"))
        return Bytes(SjisToJis(View(sjis)));
    return sjis;
}

QByteArray EncodeText(const QString& text, const TextFileFormat& format, bool* failed)
{
    if (failed)
        *failed = false;
    if (text.isEmpty())
        return format.bom && IsUtf8(format.encoding) ? QByteArray(kUtf8Bom) : QByteArray();
    QString laidOut = text;
    if (format.lineEnd == LineEnd::CRLF)
        laidOut.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else if (format.lineEnd == LineEnd::CR)
        laidOut.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    laidOut += format.lineEnd == LineEnd::CRLF ? QStringLiteral("\r\n")
        : format.lineEnd == LineEnd::CR        ? QStringLiteral("\r")
                                               : QStringLiteral("\n");
    return EncodeChars(laidOut, format, failed);
}

Unencodable FindUnencodable(const QString& text, const QString& encoding)
{
    Unencodable result;
    if (IsEncodable(text, encoding))
        return result;
    ForEachUnencodable(text, encoding, [&](qsizetype at, qsizetype len) {
        if (result.count++ == 0)
            result.first = text.mid(at, len);
    });
    return result;
}

QString ReplaceUnencodable(const QString& text, const QString& encoding)
{
    if (IsEncodable(text, encoding))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    ForEachUnencodable(text, encoding, [&](qsizetype at, qsizetype len) {
        out += QStringView(text).mid(done, at - done);
        out += QLatin1Char('?');
        done = at + len;
    });
    out += QStringView(text).mid(done);
    return out;
}
