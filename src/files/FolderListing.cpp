/*
 * Reads one folder once with readdir and returns its subfolders and its mask-matching files as two
 * sorted lists. MaskPatterns splits the mask, MatchPatterns turns it into byte patterns for
 * fnmatch (empty meaning "match all"), and TypeOf decides folder or file, following links with
 * fstatat. ListFolder skips "." and "..", drops hidden folders but keeps hidden files, and calls
 * onBusy once during the read. SortNames then orders each list without regard to case and removes
 * repeats.
 */
#include "files/FolderListing.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <memory>
#include <numeric>
#include <sys/stat.h>

// Splits on ";" and trims each part, so " *.htm; ;a.* " gives "*.htm" and "a.*"; an empty mask
// gives an empty list.
QStringList MaskPatterns(const QString& mask)
{
    QStringList patterns;
    for (const QString& part : mask.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            patterns << p;
    }
    return patterns;
}

namespace {

// The patterns as file-name bytes; empty when every name matches.
std::vector<QByteArray> MatchPatterns(const QString& mask)
{
    std::vector<QByteArray> patterns;
    for (const QString& p : MaskPatterns(mask)) {
        // One catch-all anywhere wins: "*.txt;*" returns the empty set, which Matches reads as
        // every name.
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return {};
        patterns.push_back(QFile::encodeName(p));
    }
    // A mask of only blanks or separators also ends up matching every name.
    if (patterns.empty())
        return {};
    return patterns;
}

bool Matches(const char* name, const std::vector<QByteArray>& patterns)
{
    if (patterns.empty())
        return true;
    for (const QByteArray& p : patterns) {
        // FNM_CASEFOLD ignores case, so "INDEX.HTM" matches "*.htm".
        if (fnmatch(p.constData(), name, FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

enum class EntryType { Folder, File, Other };

EntryType TypeOf(int dirFd, const dirent* entry)
{
    switch (entry->d_type) {
    case DT_DIR:
        return EntryType::Folder;
    case DT_REG:
        return EntryType::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        // A link counts as what it points to; a broken link as a file.
        struct stat st;
        // Flags 0 follow a link, and the lookup is relative to the open folder's descriptor, so no
        // full path is built; a failed lookup makes a broken link a file and an unknown entry
        // Other, which is skipped.
        if (fstatat(dirFd, entry->d_name, &st, 0) != 0)
            return entry->d_type == DT_LNK ? EntryType::File : EntryType::Other;
        return S_ISDIR(st.st_mode) ? EntryType::Folder : EntryType::File;
    }
    default:
        return EntryType::File; // sockets, pipes and devices are files here
    }
}

// Lets unique_ptr call closedir on every return path.
struct DirCloser
{
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

FolderListing ListFolder(
    const QString& folder, const QString& mask, const std::function<void()>& onBusy)
{
    FolderListing listing;
    // A folder that cannot be opened returns the empty listing.
    std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return listing;
    const int fd = dirfd(dir.get());
    const std::vector<QByteArray> patterns = MatchPatterns(mask);
    bool busy = false;
    while (const dirent* entry = readdir(dir.get())) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const EntryType type = TypeOf(fd, entry);
        if (type == EntryType::Folder) {
            // Hidden folders are dropped here, while hidden files are still listed.
            if (name[0] != '.')
                listing.folders << QFile::decodeName(name);
        } else if (type == EntryType::File && Matches(name, patterns)) {
            listing.files << QFile::decodeName(name);
            // Fires exactly once, at the 100th matching file, while reading goes on and before any
            // sorting.
            if (!busy && listing.files.size() == 100 && onBusy) {
                busy = true;
                onBusy();
            }
        }
    }
    SortNames(listing.folders);
    SortNames(listing.files);
    return listing;
}

void SortNames(QStringList& names)
{
    // Folding before collating makes the order ignore letter case whatever
    // the collator's own strength; the name itself breaks ties.
    QCollator collator(QLocale::system());
    // Each name's sort key is built once rather than at every comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString& name : std::as_const(names))
        keys.push_back(collator.sortKey(name.toCaseFolded()));
    std::vector<qsizetype> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int c = keys[a].compare(keys[b]);
        // Names that fold equal, such as "A" and "a", fall back to a plain compare, so the order
        // is fixed: "A" before "a".
        return c != 0 ? c < 0 : names.at(a) < names.at(b);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype i : order) {
        // Equal names sit next to each other after the sort, so comparing with the last kept one
        // drops repeats.
        if (sorted.isEmpty() || sorted.last() != names.at(i))
            sorted << names.at(i);
    }
    names = std::move(sorted);
}
