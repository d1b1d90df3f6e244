#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The text typed just before `caret`: walking back from the character before
// it, up to (not including) a space, a line feed, a NUL, ">" or a character
// that is not a single byte in Shift_JIS, and up to and including a "<".
// Empty when the caret is at 0 or beyond the end of the text.
QString WordBeforeCaret(QStringView text, qsizetype caret);

// One entry offered for a fragment: the entry and what completes it.
struct Candidate
{
    QString entry;
    QString rest;
};

// The first characters of the first character in `text` that Shift_JIS
// cannot hold (one code point), or an empty text when it holds them all.
QString FirstCharWithoutShiftJis(QStringView text);

// The completion entries and their data file: Shift_JIS text, one entry per
// line, lines ending in CR LF (CR, LF or CR LF read as a line end). The most
// recently used entry comes first.
class CompletionEntries
{
public:
    const QStringList& Entries() const { return m_entries; }

    // Reads the entries from `path`. When the file cannot be opened, the
    // current (empty) list is written there instead, creating the file.
    void LoadEntries(const QString& path);
    // Writes the entries to `path`. When the file changed on disk since it
    // was last read or written here (edited as a document, say), it is read
    // first, so that those edits are not overwritten. False when writing
    // failed; the file is then left as it was.
    bool SaveEntries(const QString& path);
    // Reads the entries again when `path` changed since they were last read
    // or written; entries added since then are kept after those read.
    void ReloadIfChanged(const QString& path);

    void AddEntry(const QString& text);

    // The entries beginning with `fragment` (letter case counting), in list
    // order. Only the first `maxCandidates` such entries are considered;
    // empty entries and an entry equal to the fragment are never offered,
    // though the latter counts towards the limit.
    QList<Candidate> Candidates(QStringView fragment, int maxCandidates) const;

    // Moves the first occurrence of `entry` to the front.
    void MoveToFront(const QString& entry);

private:
    void Remember(const QString& path, const QByteArray& bytes);
    bool ChangedOnDisk(const QString& path) const;

    QStringList m_entries;
    QStringList m_added; // added since the file was last read or written
    // The file's content when last read or written here; the file is small,
    // and comparing content is safe from coarse file times.
    QString m_knownPath;
    QByteArray m_knownBytes;
};
