/*
 * Searches every file under the request's roots for one pattern and reports each file's hits with
 * line, character column and line text. The constructor turns the pattern into a Plan. It rejects
 * an empty or invalid pattern, and for plain or wildcard text it builds UTF-8, Shift_JIS and
 * EUC-JP byte forms, which let a file be skipped without decoding it. SearchBytes handles one
 * file's bytes: it either decodes only the lines where a byte form occurs or decodes the whole
 * file. Run feeds paths from a walker thread to a pool of workers and hands results to the caller
 * in walk order.
 */
#include "search/FolderSearch.h"

#include "documents/TextCodec.h"
#include "jconvert/ByteScan.h"
#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"
#include "search/FolderWalk.h"
#include "search/RegexMatcher.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The byte form of a text in one encoding, for finding candidate places.
struct ByteForm
{
    QByteArray bytes;
    bool encodable = false; // false: the text cannot occur in such a file
};

// Lowers only the bytes A to Z, whatever encoding they belong to, and keeps the length, so offsets
// in the lowered copy are offsets in the original.
QByteArray LowerAscii(QByteArrayView bytes)
{
    QByteArray out(bytes.data(), bytes.size());
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return out;
}

// With no ASCII letter, folding would change nothing, so the plan keeps exact forms.
bool HasAsciiLetter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    });
}

bool IsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Line breaks the way the editor splits lines: CR LF, LF CR, CR and LF
// each end one line.
QString WithLfBreaks(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    // For example "a CR LF b LF CR c CR d" becomes "a LF b LF c LF d", while LF LF stays two
    // breaks because only a differing partner is absorbed.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            const QChar other = c == QLatin1Char('\r') ? QLatin1Char('\n') : QLatin1Char('\r');
            if (i + 1 < n && text[i + 1] == other)
                ++i;
            out += QLatin1Char('\n');
        } else {
            out += c;
        }
    }
    return out;
}

// Characters (not UTF-16 units) in text[0, pos).
int CharacterCount(QStringView text, qsizetype pos)
{
    // A low surrogate right after a high one is not counted, so a surrogate pair counts once: for
    // an emoji followed by x, pos 3 gives 2.
    int count = 0;
    for (qsizetype i = 0; i < pos; ++i) {
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    }
    return count;
}

bool IsBreak(char c);

// Line breaks in [from, to), which starts at a line start: CR LF and LF CR
// are one break each, a lone CR or LF one.
int CountBreaks(const char* p, qsizetype from, qsizetype to)
{
    // Pairs breaks the way WithLfBreaks does, so byte-road line numbers agree with decoded ones:
    // CR LF LF counts 2, and CR CR also counts 2.
    int n = 0;
    for (qsizetype k = from; k < to; ++k) {
        if (!IsBreak(p[k]))
            continue;
        if (k + 1 < to && IsBreak(p[k + 1]) && p[k + 1] != p[k])
            ++k;
        ++n;
    }
    return n;
}

bool IsBreak(char c)
{
    return c == '\n' || c == '\r';
}

// Offset of needle in hay at or after from, or -1; a from beyond the end is refused before memmem
// would get a negative length.
qsizetype Find(QByteArrayView hay, qsizetype from, QByteArrayView needle)
{
    if (from > hay.size())
        return -1;
    const void* at = memmem(
        hay.data() + from, size_t(hay.size() - from), needle.data(), size_t(needle.size()));
    return at ? static_cast<const char*>(at) - hay.data() : -1;
}

// Each search takes a new id, which tells ThreadRegex that a thread's cached pattern belongs to an
// older search.
std::atomic<quint64> g_searchIds {0};

} // namespace

struct FolderSearch::Plan
{
    quint64 id = 0;
    QString problem;
    bool literal = false; // plain text without a line break: the byte road
    bool folded = false; // ASCII letters compared without case
    // The search text (or, for a wildcard, its longest fixed run) in
    // UTF-8, Shift_JIS and EUC-JP; folded when `folded`.
    ByteForm utf8, sjis, euc;
    bool prefilter = false; // the forms may rule a file out

    const ByteForm& FormFor(const QString& encoding) const
    {
        if (encoding == QLatin1String("UTF8"))
            return utf8;
        if (encoding == QLatin1String("EUC"))
            return euc;
        return sjis; // "SJIS" and plain ASCII ("none")
    }
};

FolderSearch::FolderSearch(FolderSearchRequest r)
    : plan(std::make_unique<Plan>())
    , request(std::move(r))
{
    Plan& p = *plan;
    p.id = ++g_searchIds;
    const QString& pattern = request.pattern;
    const SearchOptions& o = request.options;
    // A set problem makes SearchBytes and Run return empty results.
    if (pattern.isEmpty()) {
        p.problem = QStringLiteral("! no search text");
        return;
    }
    // The compiled pattern here only checks validity and is dropped; each worker compiles its own
    // through ThreadRegex. A regex never gets a prefilter, so every file is decoded.
    if (o.regex) {
        QString error;
        if (!RegexMatcher::Compile(pattern, o.caseSensitive, &error))
            p.problem = QStringLiteral("! bad pattern: ") + error;
        return; // a regular expression is matched on the decoded text
    }
    // A break in the pattern may stand as CR LF, LF CR or CR in a file, so such a pattern is
    // matched only on decoded, LF-normalised text and gets no byte forms.
    const bool breaks = pattern.contains(QLatin1Char('\n')) || pattern.contains(QLatin1Char('\r'));
    p.literal = !o.wildcard && !breaks;
    QString fixed = pattern;
    // For example ab*cdef*g splits into ab, cdef and g, and cdef is kept; a tie keeps the first
    // run, and a pattern of only stars leaves nothing, so there is no prefilter.
    if (o.wildcard) {
        // The longest run of fixed characters must be in any file with a hit.
        fixed.clear();
        for (const QString& run : pattern.split(QLatin1Char('*'))) {
            if (run.size() > fixed.size())
                fixed = run;
        }
    }
    if (fixed.isEmpty() || (breaks && !p.literal))
        return;
    p.prefilter = true;
    p.folded = !o.caseSensitive && HasAsciiLetter(fixed);
    // Only ASCII letters fold, so lowering other letters would lose hits.
    QString lowered = fixed;
    if (p.folded) {
        for (QChar& c : lowered) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        }
    }
    p.utf8 = {lowered.toUtf8(), true};
    bool failed = false;
    // The failed flag marks text with no Shift_JIS form; the EUC-JP form is converted from the
    // Shift_JIS bytes, so it shares that flag.
    const QByteArray sjis = EncodeWindows31J(lowered, &failed);
    p.sjis = {sjis, !failed};
    const std::string euc = SjisToEuc(std::string_view(sjis.constData(), size_t(sjis.size())));
    p.euc = {QByteArray::fromStdString(euc), !failed};
    if (p.folded) {
        // A folded file has its ASCII lowered, trail bytes included; the
        // forms must be lowered the same way to meet them.
        p.sjis.bytes = LowerAscii(p.sjis.bytes);
        p.euc.bytes = LowerAscii(p.euc.bytes);
    }
}

FolderSearch::~FolderSearch() = default;

QString FolderSearch::Problem() const
{
    return plan->problem;
}

namespace {

// One regular expression per worker thread: a compiled pattern's JIT
// stack may not be shared.
const RegexMatcher* ThreadRegex(quint64 id, const QString& pattern, bool caseSensitive)
{
    // The cache holds the last search's pattern, and a new id recompiles it. A failed compile
    // leaves the cache empty, and SearchBytes then reports the pattern as too costly.
    thread_local quint64 cachedId = 0;
    thread_local std::optional<RegexMatcher> cached;
    if (cachedId != id) {
        cached = RegexMatcher::Compile(pattern, caseSensitive, nullptr);
        cachedId = id;
    }
    return cached ? &*cached : nullptr;
}

// Match starts are 1-based and EndAt is exclusive, both in UTF-16 units of line. A whole-word
// match needs non-word neighbours: in "foo_bar bar" the first bar follows _ and is dropped, while
// the second is kept at column 9.
void KeepMatches(QStringView line, int lineNumber, const MatchList& matches, bool wholeWord,
    std::vector<FolderHit>& hits)
{
    for (std::size_t i = 0; i < matches.starts.size(); ++i) {
        const qsizetype start = matches.starts[i] - 1;
        const qsizetype end = matches.EndAt(i);
        if (wholeWord
            && ((start > 0 && IsWordChar(line[start - 1]))
                || (end < line.size() && IsWordChar(line[end]))))
            continue;
        hits.push_back(
            {lineNumber, CharacterCount(line, start) + 1, int(end - start), line.toString()});
    }
}

} // namespace

FileSearchOutcome FolderSearch::SearchBytes(QByteArrayView raw) const
{
    FileSearchOutcome out;
    const Plan& p = *plan;
    if (!p.problem.isEmpty())
        return out;
    // Opening reads a file only up to a 0x1A byte.
    QByteArrayView bytes = raw;
    if (const void* eof = std::memchr(raw.data(), 0x1A, size_t(raw.size())))
        bytes = raw.first(static_cast<const char*>(eof) - raw.data());
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    // Only the first min(BinaryScanLimit, size - 1) bytes are examined; a binary file is counted
    // but not searched.
    if (bytes.size() >= 2) {
        const std::size_t window = std::min(BinaryScanLimit, std::size_t(bytes.size() - 1));
        if (jconvert_scan::FindBinaryByte(u, 0, window) < window) {
            out.binary = true;
            return out;
        }
    }

    QByteArray foldedCopy;
    QByteArrayView hay = bytes;
    if (p.prefilter) {
        if (p.folded) {
            foldedCopy = LowerAscii(bytes);
            hay = foldedCopy;
        }
        // Whatever the file's encoding, the text must be there in one of
        // its forms; a JIS file (ESC) is decoded to see.
        auto present = [&](const ByteForm& f) { return f.encodable && Find(hay, 0, f.bytes) >= 0; };
        const bool escape = std::memchr(bytes.data(), 0x1B, size_t(bytes.size())) != nullptr;
        if (!escape && !present(p.utf8) && !present(p.sjis) && !present(p.euc))
            return out;
    }

    const FileEncoding decided = DecideFileEncoding(bytes);
    out.encoding = decided.encoding;
    const bool wholeWord = request.wholeWord;
    MatchList matches;

    // The byte road: each occurrence of the file encoding's form is widened to its line, which is
    // decoded and matched alone. JIS is excluded because its escape sequences keep its bytes from
    // meeting any form.
    if (p.literal && decided.encoding != QLatin1String("JIS")) {
        const ByteForm& form = p.FormFor(decided.encoding);
        // Text with no form in this encoding cannot occur in the file.
        if (!form.encodable)
            return out;
        const char* b = bytes.data();
        const qsizetype n = bytes.size();
        qsizetype counted = 0; // a line start
        int line = 1; // the line at `counted`
        qsizetype from = 0;
        while (true) {
            const qsizetype at = Find(hay, from, form.bytes);
            if (at < 0)
                break;
            qsizetype ls = at;
            // Line bounds are found in the raw bytes; hay shares their offsets.
            while (ls > counted && !IsBreak(b[ls - 1]))
                --ls;
            qsizetype le = at;
            while (le < n && !IsBreak(b[le]))
                ++le;
            line += CountBreaks(b, counted, ls);
            counted = ls;
            // A byte-order mark at the file's start is cut off the first line as 3 bytes.
            const qsizetype skip = (ls == 0 && decided.bom) ? 3 : 0;
            bool error = false;
            const QString text
                = DecodeBytesAs(bytes.sliced(ls + skip, le - ls - skip), decided.encoding, &error);
            // A byte hit is only a candidate, for example bytes that straddle two characters, so
            // the decoded line is matched again to decide.
            FindAllMatches(request.pattern, text, request.options, matches);
            KeepMatches(text, line, matches, wholeWord, out.hits);
            // Resuming at the line end decodes each line once even when it has several hits; at
            // the file's end Find returns -1.
            from = le;
        }
        return out;
    }

    bool error = false;
    // The decoded road: the whole file, with breaks turned to LF, so that counting LFs gives the
    // editor's line numbers.
    const QString text = WithLfBreaks(DecodeBytesAs(bytes, decided.encoding, &error));
    if (request.options.regex) {
        const RegexMatcher* regex
            = ThreadRegex(p.id, request.pattern, request.options.caseSensitive);
        // A null matcher and a FindAll that gives up both end the file with a failure, which Run
        // lists among the unreadable.
        if (!regex || !regex->FindAll(text, matches)) {
            out.failure = QStringLiteral("pattern too costly");
            return out;
        }
    } else {
        FindAllMatches(request.pattern, text, request.options, matches);
    }
    // Matches come in order, so the line cursor only moves forward.
    qsizetype lineStart = 0;
    int line = 1;
    qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0)
        lineEnd = text.size();
    for (std::size_t i = 0; i < matches.starts.size(); ++i) {
        const qsizetype start = matches.starts[i] - 1;
        // A match starting at a line's LF still belongs to that line.
        while (start > lineEnd) {
            lineStart = lineEnd + 1;
            ++line;
            lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
            if (lineEnd < 0)
                lineEnd = text.size();
        }
        const QStringView lineText = QStringView(text).sliced(lineStart, lineEnd - lineStart);
        const qsizetype end = matches.EndAt(i);
        // The whole text is checked here, so an LF beside a match counts as a non-word neighbour.
        if (wholeWord
            && ((start > 0 && IsWordChar(text[start - 1]))
                || (end < text.size() && IsWordChar(text[end]))))
            continue;
        out.hits.push_back({line, CharacterCount(lineText, start - lineStart) + 1, int(end - start),
            lineText.toString()});
    }
    return out;
}

namespace {

// regular is false for something that is not a regular file, which Run counts nowhere; a failed
// open still sets regular so that its error is reported.
struct FileRead
{
    bool regular = false;
    QByteArray bytes;
    QString error; // strerror text when it could not be read
};

FileRead ReadWholeFile(const QString& path)
{
    FileRead r;
    // Not blocking: a file swapped for a pipe since the walk saw it must
    // not hang the search.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.regular = true;
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return r;
    }
    r.regular = true;
    qsizetype size = 0;
    // One spare byte lets the final zero-length read arrive without growing the buffer: a
    // 1000-byte file reads into 1001 bytes, gets 1000, then 0. A file that grew in the meantime
    // doubles the buffer plus 4096.
    r.bytes.resize(qsizetype(st.st_size) + 1);
    while (true) {
        if (size == r.bytes.size())
            r.bytes.resize(size * 2 + 4096);
        const ssize_t got = ::read(fd, r.bytes.data() + size, size_t(r.bytes.size() - size));
        // EINTR retries. Any other error keeps the bytes read so far, but the error string makes
        // Run report the file instead of searching it.
        if (got < 0) {
            if (errno == EINTR)
                continue;
            r.error = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (got == 0)
            break;
        size += got;
    }
    ::close(fd);
    r.bytes.truncate(size);
    return r;
}

struct FileResult
{
    bool done = false;
    bool regular = false;
    QString unreadable;
    FileSearchOutcome outcome;
};

} // namespace

FolderSearchTally FolderSearch::Run(
    const FileSink& onFile, const std::atomic<bool>& cancel, const ProgressSink& onProgress) const
{
    FolderSearchTally tally;
    if (!plan->problem.isEmpty())
        return tally;

    // One mutex guards every shared field below, and one condition variable wakes all three roles:
    // walker, workers and this thread.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<QString> files;
    std::vector<FileResult> results;
    bool walkDone = false;
    std::size_t nextTask = 0;
    QStringList walkProblems;
    int loops = 0;

    // Each path gets its result slot in the same step, so index i in files and in results is the
    // same file.
    std::thread walker([&] {
        for (const QString& root : request.roots) {
            const FolderWalkResult walked = WalkFolder(root, cancel, [&](const QString& file) {
                std::lock_guard lock(mutex);
                files.push_back(file);
                results.emplace_back();
                changed.notify_all();
            });
            std::lock_guard lock(mutex);
            walkProblems << walked.unreadable;
            loops += walked.linkLoops;
        }
        std::lock_guard lock(mutex);
        walkDone = true;
        changed.notify_all();
    });

    // hardware_concurrency may report 0, hence the floor of 1; with no explicit thread count, the
    // pool is capped at 16.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int workerCount = request.threads > 0 ? request.threads : std::min(cores, 16);
    std::vector<std::thread> workers;
    for (int w = 0; w < workerCount; ++w) {
        workers.emplace_back([&] {
            while (true) {
                std::size_t index = 0;
                QString path;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(
                        lock, [&] { return cancel.load() || nextTask < files.size() || walkDone; });
                    // Workers claim files in walk order and leave once cancelled, or once the walk
                    // is done and every file is claimed.
                    if (cancel.load() || nextTask >= files.size())
                        return;
                    index = nextTask++;
                    path = files[index];
                }
                FileResult result;
                const FileRead read = ReadWholeFile(path);
                result.regular = read.regular;
                if (!read.error.isEmpty())
                    result.unreadable = QStringLiteral("%1: %2").arg(path, read.error);
                else if (read.regular)
                    result.outcome = SearchBytes(read.bytes);
                result.done = true;
                std::lock_guard lock(mutex);
                results[index] = std::move(result);
                changed.notify_all();
            }
        });
    }

    // Hand the results on in walk order as they complete.
    auto lastProgress = std::chrono::steady_clock::now();
    std::size_t emitted = 0;
    while (true) {
        FileResult result;
        QString path;
        std::size_t known = 0;
        {
            std::unique_lock lock(mutex);
            // Only the next file in walk order is emitted, so one slow file holds back those after
            // it. The 50 ms timeout lets the loop notice cancel, whose setter cannot notify this
            // local condition variable.
            changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
                return cancel.load() || (emitted < results.size() && results[emitted].done)
                    || (walkDone && emitted == files.size());
            });
            if (cancel.load()) {
                tally.cancelled = true;
                break;
            }
            if (walkDone && emitted == files.size())
                break;
            if (!(emitted < results.size() && results[emitted].done))
                continue;
            result = std::move(results[emitted]);
            // The slot stays marked done but no longer holds the moved-out hits.
            results[emitted] = FileResult();
            results[emitted].done = true;
            path = files[emitted];
            ++emitted;
            known = files.size();
        }
        // Read failures are listed, binary files are counted apart, and a search failure still
        // counts the file as searched.
        if (!result.unreadable.isEmpty()) {
            tally.unreadable << result.unreadable;
        } else if (result.regular) {
            if (result.outcome.binary) {
                ++tally.binaryFiles;
            } else {
                ++tally.filesSearched;
                if (!result.outcome.failure.isEmpty())
                    tally.unreadable << QStringLiteral("%1: %2").arg(path, result.outcome.failure);
            }
        }
        if (!result.outcome.hits.empty()) {
            ++tally.filesWithHits;
            tally.hits += qint64(result.outcome.hits.size());
            onFile(FileHits {path, result.outcome.encoding, std::move(result.outcome.hits)});
        }
        const auto now = std::chrono::steady_clock::now();
        // Progress is sent at most every 100 ms, as files emitted out of files found so far.
        if (onProgress && now - lastProgress > std::chrono::milliseconds(100)) {
            lastProgress = now;
            onProgress(qint64(emitted), qint64(known));
        }
    }
    {
        // Wakes any worker still waiting so it re-checks cancel before the joins.
        std::lock_guard lock(mutex);
        changed.notify_all();
    }
    walker.join();
    {
        std::lock_guard lock(mutex);
        changed.notify_all();
    }
    for (std::thread& t : workers)
        t.join();
    // Walk problems come before file problems in the final list.
    tally.unreadable = walkProblems + tally.unreadable;
    tally.linkLoops = loops;
    return tally;
}
