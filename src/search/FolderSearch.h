#pragma once

#include "search/PatternMatcher.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Searching every file under a folder for a text, whatever Japanese encoding
// each file is in. Each file's encoding is decided as opening it decides
// (DecideFileEncoding); binary files are passed over by the classifier's
// pre-check. Matching follows the Search/Replace panel: ASCII-only case
// folding, the "*" wildcard, regular expressions.
//
// A plain search never decodes a file to find nothing: the search text is
// encoded into the file's encoding and its bytes looked for first; only the
// lines holding such bytes are decoded and matched, which also drops byte
// hits that do not start on a character boundary (a Shift_JIS trail byte
// that looks like a lead byte).

struct FolderHit
{
    int line = 0; // 1-based
    int column = 0; // 1-based, in characters (a surrogate pair is one)
    int length = 0; // in UTF-16 units
    QString text; // the whole line, without its line break
};

// The hits in one file, in order.
struct FileHits
{
    QString path;
    QString encoding; // as opening names it: "SJIS", "EUC", "JIS", "UTF8", "none"
    std::vector<FolderHit> hits;
};

struct FolderSearchRequest
{
    QStringList roots; // folders (walked) or single files
    QString pattern;
    SearchOptions options;
    bool wholeWord = false; // letters, digits and "_" may not touch a hit
    int threads = 0; // 0: one per processor core
};

struct FolderSearchTally
{
    qint64 filesSearched = 0;
    qint64 filesWithHits = 0;
    qint64 hits = 0;
    qint64 binaryFiles = 0; // passed over
    int linkLoops = 0;
    QStringList unreadable; // "path: reason"
    bool cancelled = false;
};

// What the search found in one file's bytes; `failure` is set when the
// file could not be searched (a pattern too costly for it).
struct FileSearchOutcome
{
    bool binary = false;
    QString encoding;
    std::vector<FolderHit> hits;
    QString failure;
};

class FolderSearch
{
public:
    explicit FolderSearch(FolderSearchRequest request);
    ~FolderSearch();

    // Empty when the search can run; otherwise the status message saying
    // what is wrong ("! bad pattern: ...", "! no search text").
    QString Problem() const;

    // Searches every file of the roots on worker threads. `onFile` receives
    // each file with hits, in walk order, on the calling thread, while
    // later files are still being searched; `onProgress` (optional) the
    // number of files searched so far and found so far, now and then.
    // Returns early, with `cancelled` set, once `cancel` is set.
    using FileSink = std::function<void(FileHits&&)>;
    using ProgressSink = std::function<void(qint64 searched, qint64 found)>;
    FolderSearchTally Run(const FileSink& onFile, const std::atomic<bool>& cancel,
        const ProgressSink& onProgress = {}) const;

    // The search applied to one file's bytes, as Run applies it.
    FileSearchOutcome SearchBytes(QByteArrayView bytes) const;

private:
    struct Plan;
    std::unique_ptr<Plan> plan;
    FolderSearchRequest request;
};
