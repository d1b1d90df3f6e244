/*
 * Keeps the completion entries in memory in step with a Shift_JIS data file. Saving first rereads
 * the file when its path or bytes differ from those Remember recorded, keeps the entries added
 * since then, and then writes every entry with CR LF. Candidates and MoveToFront act only on the
 * list in memory.
 */
#include "editing/CompletionEntries.h"

#include "documents/SafeFileWriter.h"
#include "jconvert/Windows31J.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A character written as one byte in Shift_JIS: ASCII and half-width katakana.
bool IsSingleByte(QChar c)
{
    const quint16 code = Windows31JCodeOf(c.unicode());
    return code != kNoWindows31JCode && code <= 0xFF;
}

QStringList SplitLines(const QString& text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Checked before the split, since splitting an empty text would give one empty entry.
    if (lines.isEmpty())
        return {};
    // A line end closes its line: a final one starts no further entry.
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    // So "a\r\nb\r\n" gives "a" and "b"; blank lines inside the text stay as empty entries.
    return lines.split(QLatin1Char('\n'));
}

} // namespace

QString WordBeforeCaret(QStringView text, qsizetype caret)
{
    if (caret <= 0 || caret > text.size())
        return {};
    qsizetype start = caret;
    while (start > 0) {
        const QChar c = text.at(start - 1);
        if (c == u' ' || c == u'\n' || c == QChar(0) || c == u'>' || !IsSingleByte(c))
            break;
        --start;
        // In "ab <p" with the caret at 5, "p" and then "<" are taken, giving "<p"; in "ab <p>xy"
        // with the caret at 8, the walk stops at ">" and gives "xy".
        if (c == u'<')
            break;
    }
    return text.sliced(start, caret - start).toString();
}

QString FirstCharWithoutShiftJis(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.sliced(i, 2).toString(); // beyond the BMP: never Shift_JIS
        if (c.isSurrogate() || !HasWindows31JCode(c.unicode()))
            return text.sliced(i, 1).toString();
    }
    return {};
}

void CompletionEntries::LoadEntries(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a missing file is created: one that exists but cannot be
        // read is not replaced by an empty list.
        if (!file.exists())
            SaveEntries(path);
        return;
    }
    // Bytes that are not Shift_JIS are read as replacement characters.
    const QByteArray bytes = file.readAll();
    m_entries = SplitLines(DecodeWindows31J(bytes));
    m_added.clear();
    Remember(path, bytes);
}

bool CompletionEntries::SaveEntries(const QString& path)
{
    ReloadIfChanged(path);
    QByteArray bytes;
    for (const QString& entry : std::as_const(m_entries)) {
        QString text = entry;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // CR LF is folded to LF first, so that this last step does not double its CR.
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        bytes += EncodeWindows31J(text);
        bytes += "\r\n";
    }
    if (!WriteFileSafely(path, bytes).ok)
        return false;
    // Cleared only after a successful write, so a failed save keeps the added entries for the next
    // reload.
    m_added.clear();
    Remember(path, bytes);
    return true;
}

void CompletionEntries::ReloadIfChanged(const QString& path)
{
    if (!ChangedOnDisk(path))
        return;
    // Copied first because LoadEntries clears m_added. For example, the file holds [x] and [y] was
    // added; after the file is edited to [x, z], the list becomes [x, z, y].
    const QStringList added = m_added;
    LoadEntries(path);
    m_entries += added; // added here but not yet written
    m_added = added;
}

void CompletionEntries::AddEntry(const QString& text)
{
    m_entries.append(text);
    m_added.append(text);
}

QList<Candidate> CompletionEntries::Candidates(QStringView fragment, int maxCandidates) const
{
    QList<Candidate> found;
    if (fragment.isEmpty())
        return found;
    int considered = 0;
    for (const QString& entry : m_entries) {
        // With entries [abc, ab, abd], fragment "ab" and a limit of 2, "abc" is offered with rest
        // "c". "ab" is counted but not offered, and "abd" is passed over, so one candidate comes
        // back.
        if (entry.isEmpty() || !entry.startsWith(fragment) || considered >= maxCandidates)
            continue;
        ++considered;
        if (entry.size() > fragment.size())
            found.append({entry, entry.sliced(fragment.size())});
    }
    return found;
}

void CompletionEntries::MoveToFront(const QString& entry)
{
    const qsizetype at = m_entries.indexOf(entry);
    if (at > 0)
        m_entries.move(at, 0);
}

void CompletionEntries::Remember(const QString& path, const QByteArray& bytes)
{
    m_knownPath = QFileInfo(path).absoluteFilePath();
    m_knownBytes = bytes;
}

bool CompletionEntries::ChangedOnDisk(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // nothing there to keep
    // A different path also counts as a change, so the first save to a new file reads that file
    // first.
    return QFileInfo(path).absoluteFilePath() != m_knownPath || file.readAll() != m_knownBytes;
}
