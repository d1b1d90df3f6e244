#include "Conversion.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>

namespace {

// The editor's text road: Shift_JIS bytes are Windows-31J text.
constexpr const char* WindowsJapanese = "windows-31j";

// Characters of text that Windows-31J cannot encode; only called once the
// encoder has reported an error, so the slow character-by-character pass
// stays off the common road.
qsizetype CountUnencodable(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder encoder(WindowsJapanese);
        const QByteArray encoded = encoder(QStringView(text).mid(i, length));
        count += encoder.hasError() ? 1 : 0;
        i += length;
    }
    return count;
}

std::string ToSjis(std::string_view text, Encoding from, qsizetype& substituted)
{
    switch (from) {
    case Encoding::Euc:
        return EucToSjis(text);
    case Encoding::Jis:
        return JisToSjis(text);
    case Encoding::Utf8: {
        const QString unicode = QString::fromUtf8(text.data(), qsizetype(text.size()));
        QStringEncoder encoder(WindowsJapanese);
        const QByteArray sjis = encoder(unicode);
        if (encoder.hasError())
            substituted = CountUnencodable(unicode);
        return sjis.toStdString();
    }
    case Encoding::Sjis:
    case Encoding::None:
        break;
    }
    return std::string(text);
}

std::string FromSjis(std::string sjis, Encoding to, qsizetype& substituted)
{
    switch (to) {
    case Encoding::Euc:
        return SjisToEuc(sjis);
    case Encoding::Jis:
        return SjisToJis(sjis);
    case Encoding::Utf8: {
        // Stateless: a pair cut by the end of the text is an error too.
        QStringDecoder decoder(WindowsJapanese, QStringConverter::Flag::Stateless);
        const QString unicode = decoder(QByteArrayView(sjis.data(), qsizetype(sjis.size())));
        if (decoder.hasError()) {
            // The ICU decoder writes U+001A for what it cannot decode (and
            // drops a cut pair at the end); 0x1A bytes of the input decode
            // to U+001A too.
            const auto written = unicode.count(QChar(0x1A));
            const auto inInput = std::count(sjis.begin(), sjis.end(), '\x1A');
            substituted = std::max<qsizetype>(1, written - inInput);
        }
        return unicode.toUtf8().toStdString();
    }
    case Encoding::Sjis:
    case Encoding::None:
        break;
    }
    return sjis;
}

} // namespace

std::optional<Encoding> ParseEncoding(std::string_view name)
{
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "sjis" || lower == "shift_jis" || lower == "shift-jis")
        return Encoding::Sjis;
    if (lower == "euc" || lower == "euc-jp" || lower == "eucjp")
        return Encoding::Euc;
    if (lower == "jis" || lower == "iso-2022-jp")
        return Encoding::Jis;
    if (lower == "utf8" || lower == "utf-8")
        return Encoding::Utf8;
    if (lower == "none")
        return Encoding::None;
    return std::nullopt;
}

const char* EncodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Sjis:
        return "SJIS";
    case Encoding::Euc:
        return "EUC";
    case Encoding::Jis:
        return "JIS";
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::None:
        break;
    }
    return "none";
}

Encoding EncodingForCode(JapaneseCode code)
{
    switch (code) {
    case CodeJis:
    case CodeJisOld:
        return Encoding::Jis;
    case CodeEuc:
    case CodeAmbiguous:
        return Encoding::Euc;
    case CodeSjis:
        return Encoding::Sjis;
    default:
        return Encoding::None;
    }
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
    return code >= CodeAscii && code <= CodeAmbiguous ? names[code] : "unknown";
}

Converted Convert(std::string_view text, Encoding from, Encoding to)
{
    using Converter = std::string (*)(std::string_view);
    struct Direct
    {
        Encoding from, to;
        Converter convert;
    };
    static const Direct direct[] = {
        { Encoding::Sjis, Encoding::Euc, SjisToEuc },
        { Encoding::Sjis, Encoding::Jis, SjisToJis },
        { Encoding::Euc, Encoding::Sjis, EucToSjis },
        { Encoding::Euc, Encoding::Jis, EucToJis },
        { Encoding::Jis, Encoding::Sjis, JisToSjis },
        { Encoding::Jis, Encoding::Euc, JisToEuc },
    };

    Converted result;
    if (from == to || (to != Encoding::Utf8 && (from == Encoding::None || to == Encoding::None))) {
        result.bytes = std::string(text);
        return result;
    }
    for (const Direct& d : direct) {
        if (d.from == from && d.to == to) {
            result.bytes = d.convert(text);
            return result;
        }
    }
    // To or from UTF-8: through Shift_JIS, the editor's text road.
    result.bytes = FromSjis(ToSjis(text, from, result.substituted), to, result.substituted);
    return result;
}
