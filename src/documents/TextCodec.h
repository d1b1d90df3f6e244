#pragma once

#include "documents/TextFileFormat.h"

#include <QByteArray>
#include <QString>

class TextLoader;

// The road between a file's bytes and the editor's text. Japanese files go
// through the encoding unit to Shift_JIS and are decoded as Windows-31J (the
// Windows code page for Japanese); UTF-8 files are decoded directly.

struct DecodedFile
{
    QString text; // line breaks as they are in the file
    TextFileFormat format;
    bool cutAt1A = false; // reading stopped at a 0x1A byte
    // Encoding the text again gives the file's bytes: nothing was lost.
    bool exact = false;
    QString problem; // why the file did not survive decoding exactly
    // Saving the text unchanged writes the file's bytes again, so they need
    // not be kept to save it byte for byte.
    bool savesBack = false;
    qsizetype length = 0; // UTF-16 units read, line breaks as in the file
};

// Reads a file's content: up to the first 0x1A byte, UTF-8 when it is valid
// UTF-8 with at least one multi-byte character or a byte-order mark, else
// classified and converted as a Japanese encoding. A `forcedEncoding`
// ("SJIS", "EUC", "JIS" or "UTF8") skips the classification.
DecodedFile DecodeFile(const QByteArray& raw, const QString& forcedEncoding = QString());

// The same, with the text going into `loader` a block of about `blockBytes`
// bytes at a time instead of into `text`: a big file is never held as a
// whole second text, not even to check that it reads exactly.
inline constexpr qsizetype kDecodeBlockBytes = qsizetype(1) << 20;
DecodedFile DecodeFileInto(QByteArrayView raw, TextLoader& loader,
    const QString& forcedEncoding = QString(), qsizetype blockBytes = kDecodeBlockBytes);

// The same for bytes read for this alone, which it consumes: their memory
// is given back as they are decoded, so that a big file is not held twice
// while it is read. Only bytes that saving the text unchanged would not
// write again (exact, but without the file's line break at the end, or
// converted back another way) come back in `kept`, whole, for a document to
// save byte for byte.
DecodedFile DecodeFileConsuming(QByteArray&& raw, TextLoader& loader, const QString& forcedEncoding,
    QByteArray& kept, qsizetype blockBytes = kDecodeBlockBytes);

// The encoding opening a file decides on for its bytes (already cut at a
// 0x1A byte): a declaration its bytes agree with, then UTF-8 when the bytes
// are valid UTF-8 with a multi-byte character or a byte-order mark, then
// the encoding unit's classification ("none" for plain ASCII).
struct FileEncoding
{
    QString encoding; // "SJIS", "EUC", "JIS", "UTF8" or "none"
    bool bom = false;
    int japaneseCode = -1; // the classification, when it decided
    bool validUtf8 = false; // the bytes were checked to be well-formed UTF-8
};
FileEncoding DecideFileEncoding(QByteArrayView bytes);

// Bytes known (or said) to be in `encoding` as text; a UTF-8 byte-order
// mark is dropped. `error` tells whether some bytes were not valid.
QString DecodeBytesAs(QByteArrayView bytes, const QString& encoding, bool* error);

// The name a message gives an encoding: its own, or "SJIS" for "none",
// whose documents are read and written as Shift_JIS.
QString EncodingDisplayName(const QString& encoding);

// Characters the editor control turns into line breaks, so that a text
// holding them cannot be shown and written back unchanged. The first one,
// or a null QChar.
QChar FirstCharacterTheEditorCannotHold(QStringView text);

// The encoding name recorded for a document whose bytes classify as `code`.
QString EncodingNameFor(int japaneseCode);

// Characters the encoding cannot represent.
struct Unencodable
{
    qsizetype count = 0;
    QString first; // the first such character (one code point)
};
Unencodable FindUnencodable(const QString& text, const QString& encoding);
// The text with every character the encoding cannot represent replaced by "?".
QString ReplaceUnencodable(const QString& text, const QString& encoding);

// The bytes of a file holding `text` (lines joined by LF): lines joined by
// the format's line end, a line break after the last line (none for an empty
// text), in the format's encoding.
// `failed`, when given, tells whether some character could not be encoded.
QByteArray EncodeText(const QString& text, const TextFileFormat& format, bool* failed = nullptr);

// Only the characters: `text` encoded as it stands, without touching its
// line breaks.
QByteArray EncodeChars(const QString& text, const TextFileFormat& format, bool* failed = nullptr);
