#include "documents/TextCodec.h"

#include "documents/SideTask.h"
#include "jconvert/DeclaredEncoding.h"
#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"
#include "textengine/TextArena.h"
#include "textengine/TextLoader.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>
#include <string_view>

namespace {

std::string_view View(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), static_cast<size_t>(bytes.size()));
}

QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool IsUtf8(const QString& encoding)
{
    return encoding == QLatin1String("UTF8");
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

// Calls `bad(position, length)` for every character (one code point) the
// encoding cannot represent.
template <typename F> void ForEachUnencodable(const QString& text, const QString& encoding, F bad)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate();
        if (IsUtf8(encoding)) {
            // UTF-8 lacks only halves of surrogate pairs.
            if (pair)
                ++i;
            else if (c.isSurrogate())
                bad(i, 1);
            continue;
        }
        if (!HasWindows31JCode(c.unicode())) {
            bad(i, pair ? 2 : 1);
            if (pair)
                ++i;
        }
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

QString EncodingDisplayName(const QString& encoding)
{
    // A document classified as neither is read and written as Shift_JIS.
    return encoding == QLatin1String("none") ? QStringLiteral("SJIS") : encoding;
}

namespace {

// The paragraph separator and the two frame marks of Qt's text document.
bool EditorCannotHold(char16_t u)
{
    return u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
}

} // namespace

QChar FirstCharacterTheEditorCannotHold(QStringView text)
{
    for (const QChar c : text) {
        if (EditorCannotHold(c.unicode()))
            return c;
    }
    return QChar();
}

namespace {

QString NameOf(DeclaredEncoding encoding)
{
    switch (encoding) {
    case DeclaredEncoding::Sjis:
        return QStringLiteral("SJIS");
    case DeclaredEncoding::Euc:
        return QStringLiteral("EUC");
    case DeclaredEncoding::Jis:
        return QStringLiteral("JIS");
    case DeclaredEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF8");
}

} // namespace

FileEncoding DecideFileEncoding(QByteArrayView bytes)
{
    FileEncoding out;
    const std::string_view view(bytes.data(), static_cast<size_t>(bytes.size()));
    bool multiByte = false;
    const bool hasBom = bytes.startsWith(QByteArrayView(kUtf8Bom, 3));
    if (const auto declared = TrustedDeclaration(view)) {
        // The page says what it is, and its bytes agree.
        out.encoding = NameOf(*declared);
    } else if (IsValidUtf8(bytes, &multiByte) && (hasBom || multiByte)) {
        out.encoding = QStringLiteral("UTF8");
        out.bom = hasBom;
        out.validUtf8 = true;
    } else {
        out.japaneseCode = DetectJapaneseCode(view);
        out.encoding = EncodingNameFor(out.japaneseCode);
    }
    return out;
}

namespace {

// The encoding unit's conversion to Shift_JIS for an encoding read through
// it ("EUC", "JIS"), or null for one decoded directly.
SjisConverter ConverterNamed(const QString& encoding)
{
    if (encoding == QLatin1String("EUC"))
        return EucToSjis;
    if (encoding == QLatin1String("JIS"))
        return JisToSjis;
    return nullptr;
}

} // namespace

QString DecodeBytesAs(QByteArrayView bytes, const QString& encoding, bool* error)
{
    if (encoding == QLatin1String("UTF8")) {
        const bool bom = bytes.startsWith(QByteArrayView(kUtf8Bom, 3));
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bom ? bytes.sliced(3) : bytes);
        *error = decoder.hasError();
        return text;
    }
    const SjisConverter toSjis = ConverterNamed(encoding);
    if (!toSjis)
        return DecodeWindows31J(bytes, error);
    const std::string sjis = toSjis(View(bytes));
    return DecodeWindows31J(
        QByteArrayView(sjis.data(), static_cast<qsizetype>(sjis.size())), error);
}

namespace {

// Where decoded text goes, a block at a time.
class DecodeSink
{
public:
    virtual ~DecodeSink() = default;
    // Room for `units` more units; Commit says how many were written.
    virtual char16_t* Reserve(qsizetype units) = 0;
    virtual void Commit(qsizetype units) = 0;
    // The loader behind the sink, when text decoded elsewhere can be joined
    // on after what it holds.
    virtual TextLoader* Loader() { return nullptr; }
};

class StringSink final : public DecodeSink
{
public:
    explicit StringSink(qsizetype expected) { m_text.reserve(expected); }
    char16_t* Reserve(qsizetype units) override
    {
        if (m_text.size() < m_size + units)
            m_text.resize(std::max(m_size + units, m_text.size() * 3 / 2));
        return reinterpret_cast<char16_t*>(m_text.data()) + m_size;
    }
    void Commit(qsizetype units) override { m_size += units; }
    QString Take()
    {
        m_text.truncate(m_size);
        return std::move(m_text);
    }

private:
    QString m_text;
    qsizetype m_size = 0;
};

class LoaderSink final : public DecodeSink
{
public:
    explicit LoaderSink(TextLoader& loader)
        : m_loader(loader)
    { }
    char16_t* Reserve(qsizetype units) override { return m_loader.Reserve(units); }
    void Commit(qsizetype units) override { m_loader.Commit(units); }
    TextLoader* Loader() override { return &m_loader; }

private:
    TextLoader& m_loader;
};

// How the bytes become text: UTF-8 directly, Windows-31J directly, or
// Windows-31J after the encoding unit converted them to Shift_JIS.
enum class DecodeRoad { Utf8, Windows31J, Converted };

// The end of the block that starts at `from`: just after the last LF byte
// within `size` bytes, since a LF byte is never part of another character
// in UTF-8 or Shift_JIS. A UTF-8 line longer than a block is cut before a
// byte that starts a character; a Shift_JIS one is taken whole.
qsizetype BlockEnd(QByteArrayView bytes, qsizetype from, qsizetype size, bool utf8)
{
    const qsizetype n = bytes.size();
    if (n - from <= size)
        return n;
    const char* p = bytes.data();
    if (const void* lf = memrchr(p + from, '\n', std::size_t(size)))
        return static_cast<const char*>(lf) - p + 1;
    if (utf8) {
        qsizetype end = from + size;
        while (end > from && (uchar(p[end]) & 0xC0) == 0x80)
            --end;
        if (end > from)
            return end;
    }
    const void* lf = std::memchr(p + from + size, '\n', std::size_t(n - from - size));
    return lf ? static_cast<const char*>(lf) - p + 1 : n;
}

QByteArray EncodeCharacters(
    QStringView text, const TextFileFormat& format, bool* failed, qsizetype spare);

// UTF-8 already checked to be well-formed, decoded without checking again:
// UTF-16 units to `out` (room for one unit per byte), up to the returned
// end. The first character the editor cannot hold goes to `odd` on the way.
char16_t* DecodeWellFormedUtf8(QByteArrayView bytes, char16_t* out, QChar& odd)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = s + bytes.size();
    while (s < end) {
        // Eight ASCII bytes at a time.
        while (end - s >= 8) {
            quint64 word;
            std::memcpy(&word, s, 8);
            if (word & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                out[k] = s[k];
            out += 8;
            s += 8;
        }
        if (s >= end)
            break;
        const unsigned c = *s;
        if (c < 0x80) {
            *out++ = char16_t(c);
            ++s;
        } else if (c < 0xE0) {
            *out++ = char16_t(((c & 0x1F) << 6) | (s[1] & 0x3F));
            s += 2;
        } else if (c < 0xF0) {
            const auto u = char16_t(((c & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
            if (odd.isNull() && EditorCannotHold(u))
                odd = QChar(u);
            *out++ = u;
            s += 3;
        } else {
            const char32_t u
                = ((c & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
            *out++ = QChar::highSurrogate(u);
            *out++ = QChar::lowSurrogate(u);
            s += 4;
        }
    }
    return out;
}

QByteArray FromShiftJis(QByteArray sjis, const TextFileFormat& format);

// Well-formed UTF-8 decoded into `sink` a block at a time; returns the
// units written. With `returnBytes`, each block's memory is given back once
// it is decoded.
qsizetype DecodeTrustedBlocks(
    QByteArrayView part, DecodeSink& sink, qsizetype blockBytes, bool returnBytes, QChar& odd)
{
    qsizetype length = 0;
    for (qsizetype from = 0, end = 0; from < part.size(); from = end) {
        end = BlockEnd(part, from, blockBytes, true);
        const QByteArrayView block = part.sliced(from, end - from);
        char16_t* dst = sink.Reserve(block.size());
        const char16_t* stop = DecodeWellFormedUtf8(block, dst, odd);
        sink.Commit(stop - dst);
        length += stop - dst;
        if (returnBytes)
            ReturnPages(block.data(), block.data() + block.size());
    }
    return length;
}

// Where a big text can be cut in two to be read on two threads: just after
// an LF byte near the middle that no CR or LF follows, so that no line
// break is cut in two. -1 when there is no such place.
qsizetype LineStartNearTheMiddle(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const qsizetype n = bytes.size();
    for (qsizetype at = n / 2; at < n;) {
        const void* lf = std::memchr(p + at, '\n', std::size_t(n - at));
        if (!lf)
            break;
        const qsizetype next = static_cast<const char*>(lf) - p + 1;
        if (next < n && p[next] != '\r' && p[next] != '\n')
            return next;
        at = next;
    }
    return -1;
}

// Well-formed UTF-8 into `sink`. A big text is read on two threads at once:
// the later half into a loader of its own (its line breaks indexed there
// too), joined on after the first half when both are done.
qsizetype DecodeTrusted(
    QByteArrayView source, DecodeSink& sink, qsizetype blockBytes, bool returnBytes, QChar& odd)
{
    TextLoader* const loader = sink.Loader();
    const qsizetype split
        = loader && SideTask::WorthHalving(source.size()) ? LineStartNearTheMiddle(source) : -1;
    if (split < 0)
        return DecodeTrustedBlocks(source, sink, blockBytes, returnBytes, odd);
    const QByteArrayView tail = source.sliced(split);
    TextLoader tailLoader(tail.size());
    QChar tailOdd;
    qsizetype tailLength = 0;
    SideTask later(true, [&] {
        LoaderSink tailSink(tailLoader);
        tailLength = DecodeTrustedBlocks(tail, tailSink, blockBytes, returnBytes, tailOdd);
        tailLoader.Seal();
    });
    const qsizetype length
        = DecodeTrustedBlocks(source.first(split), sink, blockBytes, returnBytes, odd);
    loader->Seal();
    later.Wait();
    loader->AppendLoader(std::move(tailLoader));
    if (odd.isNull())
        odd = tailOdd;
    return length + tailLength;
}

// Reads the file's bytes into `sink` a block at a time, checking each block
// as it goes, so that a big file is never held as a whole second text.
// With `consume`, the memory of bytes already decoded is given back as it
// goes, unless the caller will have to keep the bytes (see
// DecodeFileConsuming), so that a big file is not held twice either.
DecodedFile DecodeBlocks(QByteArrayView raw, const QString& forcedEncoding, DecodeSink& sink,
    qsizetype blockBytes, bool consume = false)
{
    DecodedFile out;
    QByteArrayView bytes = raw;
    if (const qsizetype eof = raw.indexOf('\x1A'); eof >= 0) {
        bytes = raw.first(eof);
        out.cutAt1A = true;
    }
    // The line breaks are counted on a second thread while the encoding is
    // decided.
    LineBreakCensus breaks;
    SideTask census(
        bytes.size() >= SideTask::kWorthAThread, [&] { breaks = CountLineBreaks(bytes); });

    const bool hasBom = bytes.startsWith(QByteArrayView(kUtf8Bom, 3));
    bool wellFormed = false;
    SjisConverter toSjis = nullptr;
    if (!forcedEncoding.isEmpty()) {
        out.format.encoding = forcedEncoding;
        out.format.bom = IsUtf8(forcedEncoding) && hasBom;
        toSjis = ConverterNamed(forcedEncoding);
    } else {
        const FileEncoding decided = DecideFileEncoding(bytes);
        out.format.encoding = decided.encoding;
        out.format.bom = decided.bom;
        wellFormed = decided.validUtf8;
        // One classification decides both the name and the conversion.
        toSjis = decided.japaneseCode < 0
            ? ConverterNamed(decided.encoding)
            : OpeningConverter(static_cast<JapaneseCode>(decided.japaneseCode));
    }
    census.Wait();
    out.format.lineEnd = breaks.mostFrequent();
    std::string sjis;
    DecodeRoad road = IsUtf8(out.format.encoding) ? DecodeRoad::Utf8 : DecodeRoad::Windows31J;
    if (toSjis) {
        sjis = toSjis(View(bytes));
        road = DecodeRoad::Converted;
    }
    const bool jis = out.format.encoding == QLatin1String("JIS");
    out.format.jisAsciiB = jis && bytes.contains("\x1B(B");

    // Bytes that end in the file's own line break are written again by
    // saving the text if it reads exactly, so nobody keeps them. The
    // converted road compares the whole bytes once more at the end.
    const bool endsInBreak = bytes.isEmpty() || bytes.endsWith(LineEndBytes(out.format.lineEnd));
    const bool returnBytes = consume && endsInBreak && road != DecodeRoad::Converted;

    QByteArrayView source = bytes;
    if (road == DecodeRoad::Converted)
        source = QByteArrayView(sjis.data(), qsizetype(sjis.size()));
    else if (road == DecodeRoad::Utf8 && hasBom)
        source = bytes.sliced(3);

    // Each block is decoded on its own and encoded again at once, so that
    // the whole text never needs a second copy to be checked.
    const bool utf8 = road == DecodeRoad::Utf8;
    TextFileFormat blockFormat = out.format;
    blockFormat.bom = false;
    if (road == DecodeRoad::Converted)
        blockFormat.encoding = QStringLiteral("SJIS");
    // Well-formed UTF-8 is decoded without checks and needs no encoding
    // again: its code points encode back to the very same bytes.
    const bool trusted = utf8 && wellFormed;
    bool decodeError = false;
    bool same = true;
    QChar odd;
    if (trusted)
        out.length = DecodeTrusted(source, sink, blockBytes, returnBytes, odd);
    // Anything else is decoded with its checks, a block at a time.
    for (qsizetype from = 0, end = 0; !trusted && from < source.size(); from = end) {
        end = BlockEnd(source, from, blockBytes, utf8);
        const QByteArrayView block = source.sliced(from, end - from);
        char16_t* dst = nullptr;
        char16_t* stop = nullptr;
        bool error = false;
        if (utf8) {
            // A U+FEFF inside the text is a character like any other.
            QStringDecoder decoder(QStringDecoder::Utf8,
                QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            dst = sink.Reserve(decoder.requiredSpace(block.size()));
            stop = reinterpret_cast<char16_t*>(
                decoder.appendToBuffer(reinterpret_cast<QChar*>(dst), block));
            error = decoder.hasError();
        } else {
            dst = sink.Reserve(block.size());
            stop = DecodeWindows31JTo(block, dst, &error);
        }
        sink.Commit(stop - dst);
        out.length += stop - dst;
        const QStringView units(dst, stop - dst);
        decodeError = decodeError || error;
        if (odd.isNull())
            odd = FirstCharacterTheEditorCannotHold(units);
        // Anything but well-formed UTF-8 is encoded again to be sure.
        if (same && !decodeError && odd.isNull() && !out.cutAt1A && !breaks.mixed())
            same = EncodeCharacters(units, blockFormat, nullptr, 0) == block;
        if (returnBytes)
            ReturnPages(block.data(), block.data() + block.size());
    }

    if (out.cutAt1A) {
        out.problem = QStringLiteral(
            "reading stopped at a 0x1A byte; what follows it is not in the editor");
    } else if (decodeError) {
        out.problem = QStringLiteral("some bytes are not valid %1 text")
                          .arg(EncodingDisplayName(out.format.encoding));
    } else if (breaks.mixed()) {
        out.problem = QStringLiteral("its line breaks are not all of one kind (%1); saving writes "
                                     "every break as %2")
                          .arg(breaks.describe(), LineEndName(out.format.lineEnd));
    } else if (!odd.isNull()) {
        out.problem
            = QStringLiteral("it holds the character U+%1, which the editor turns into a "
                             "line break")
                  .arg(QStringLiteral("%1").arg(odd.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    } else {
        out.exact = same;
        // Shift_JIS that came back exactly still has to convert back to the
        // file's own encoding.
        bool converted = true;
        if (same && road == DecodeRoad::Converted) {
            const QByteArray again = FromShiftJis(Bytes(sjis), out.format);
            converted = again == bytes;
            out.exact
                = converted || (jis && CanonicalJis(again) == CanonicalJis(bytes.toByteArray()));
        }
        if (!out.exact)
            out.problem = QStringLiteral("its bytes do not convert back to themselves as %1")
                              .arg(EncodingDisplayName(out.format.encoding));
        // Saving the text unchanged writes these very bytes when they end in
        // the document's line break (saving always writes one).
        out.savesBack = out.exact && converted && endsInBreak;
    }
    return out;
}

} // namespace

DecodedFile DecodeFile(const QByteArray& raw, const QString& forcedEncoding)
{
    StringSink sink(raw.size());
    DecodedFile out = DecodeBlocks(raw, forcedEncoding, sink, kDecodeBlockBytes);
    out.text = sink.Take();
    return out;
}

DecodedFile DecodeFileInto(
    QByteArrayView raw, TextLoader& loader, const QString& forcedEncoding, qsizetype blockBytes)
{
    LoaderSink sink(loader);
    return DecodeBlocks(raw, forcedEncoding, sink, blockBytes);
}

DecodedFile DecodeFileConsuming(QByteArray&& raw, TextLoader& loader, const QString& forcedEncoding,
    QByteArray& kept, qsizetype blockBytes)
{
    LoaderSink sink(loader);
    // Pages are given back only from memory this call alone holds.
    raw.detach();
    DecodedFile out = DecodeBlocks(raw, forcedEncoding, sink, blockBytes, true);
    if (out.exact && !out.savesBack)
        kept = std::move(raw);
    raw = QByteArray();
    return out;
}

namespace {

// The characters in the format's encoding, with `spare` bytes reserved.
QByteArray EncodeCharacters(
    QStringView text, const TextFileFormat& format, bool* failed, qsizetype spare)
{
    if (IsUtf8(format.encoding)) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        QByteArray bytes;
        bytes.resize(3 + encoder.requiredSpace(text.size()) + spare);
        char* out = bytes.data();
        if (format.bom)
            out = std::copy(kUtf8Bom, kUtf8Bom + 3, out);
        out = encoder.appendToBuffer(out, text);
        bytes.truncate(out - bytes.constData());
        if (failed)
            *failed = encoder.hasError();
        return bytes;
    }
    return EncodeWindows31J(text, failed, spare);
}

// Shift_JIS bytes to the document's Japanese encoding. The text is known to
// be Shift_JIS here, so it is converted directly rather than classified again.
QByteArray FromShiftJis(QByteArray sjis, const TextFileFormat& format)
{
    if (format.encoding == QLatin1String("EUC"))
        return Bytes(SjisToEuc(View(sjis)));
    if (format.encoding == QLatin1String("JIS")) {
        QByteArray jis = Bytes(SjisToJis(View(sjis)));
        // ESC never occurs inside a character in 7-bit JIS.
        if (format.jisAsciiB)
            jis.replace(QByteArrayLiteral("\x1B(J"), QByteArrayLiteral("\x1B(B"));
        return jis;
    }
    return sjis;
}

} // namespace

QByteArray EncodeChars(const QString& text, const TextFileFormat& format, bool* failed)
{
    QByteArray bytes = EncodeCharacters(text, format, failed, 0);
    return IsUtf8(format.encoding) ? bytes : FromShiftJis(std::move(bytes), format);
}

QByteArray EncodeText(const QString& text, const TextFileFormat& format, bool* failed)
{
    if (failed)
        *failed = false;
    if (text.isEmpty())
        return format.bom && IsUtf8(format.encoding) ? QByteArray(kUtf8Bom) : QByteArray();
    // Line breaks are laid out on the bytes: in UTF-8 and Shift_JIS a CR or
    // LF byte is never part of another character.
    QByteArray bytes = EncodeCharacters(text, format, failed, 2);
    const QByteArray lineEnd = LineEndBytes(format.lineEnd);
    if (format.lineEnd != LineEnd::LF)
        bytes.replace("\n", lineEnd);
    bytes.append(lineEnd);
    return IsUtf8(format.encoding) ? bytes : FromShiftJis(std::move(bytes), format);
}

Unencodable FindUnencodable(const QString& text, const QString& encoding)
{
    Unencodable result;
    ForEachUnencodable(text, encoding, [&](qsizetype at, qsizetype len) {
        if (result.count++ == 0)
            result.first = text.mid(at, len);
    });
    return result;
}

QString ReplaceUnencodable(const QString& text, const QString& encoding)
{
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
