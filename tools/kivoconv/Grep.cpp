/*
 * Runs the grep command. It builds a folder search from the parsed Command, receives one callback
 * per file with hits, and prints that file's lines in the chosen encoding. Every write goes
 * through one print closure. That closure records the first write failure, after which output
 * stops and the search is cancelled. The exit status follows grep: 2 for a bad pattern, an
 * unreadable file or a failed write, else 0 or 1 depending on whether any hit was found.
 */
#include "Grep.h"

#include "jconvert/JConvert.h"
#include "jconvert/Windows31J.h"
#include "search/FolderSearch.h"

#include <QFile>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The printed lines in the encoding asked for. Lines are converted whole,
// so a JIS line closes its two-byte run before its line break.
std::string Encoded(const QString& text, Encoding to)
{
    if (to == Encoding::Utf8)
        return text.toStdString();
    // Output other than UTF-8 is first encoded as Windows-31J, whose bytes are Shift_JIS, and the
    // EUC-JP and JIS forms are made from those bytes.
    const QByteArray sjis = EncodeWindows31J(text);
    const std::string_view view(sjis.constData(), std::size_t(sjis.size()));
    switch (to) {
    case Encoding::Euc:
        return SjisToEuc(view);
    case Encoding::Jis:
        return SjisToJis(view);
    default:
        return std::string(view);
    }
}

} // namespace

int RunGrep(const Command& command, std::FILE* out, std::FILE* err)
{
    FolderSearchRequest request;
    for (const std::string& path : command.inputs)
        request.roots << QFile::decodeName(QByteArray::fromStdString(path));
    if (request.roots.isEmpty())
        request.roots << QStringLiteral(".");
    request.pattern = QString::fromStdString(command.pattern);
    request.options = SearchOptions {!command.ignoreCase, false, command.regex};
    request.wholeWord = command.wholeWord;
    FolderSearch search(request);
    if (!search.Problem().isEmpty()) {
        // The status message's "! " is the editor's; a tool says its name.
        std::fprintf(err, "kivoconv: %s\n", search.Problem().mid(2).toLocal8Bit().constData());
        return 2;
    }

    const bool progress = isatty(fileno(err)) != 0;
    bool writeFailed = false;
    int writeError = 0;
    auto print = [&](const QString& text) {
        // After the first failed write every later print is skipped, so the errno reported is the
        // one from that first failure.
        if (writeFailed)
            return;
        const std::string bytes = Encoded(text, command.to);
        if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
            writeFailed = true;
            writeError = errno;
        }
    };
    std::atomic<bool> cancel {false};
    const FolderSearchTally tally = search.Run(
        [&](FileHits&& file) {
            const QString& path = file.path;
            if (command.filesWithMatches) {
                print(path + QLatin1Char('\n'));
            } else if (command.count) {
                print(QStringLiteral("%1:%2\n").arg(path).arg(file.hits.size()));
            } else {
                // One file's hits are gathered into a single string, so each file is encoded and
                // written with one fwrite.
                QString lines;
                for (const FolderHit& hit : file.hits)
                    lines += QStringLiteral("%1:%2:%3: %4\n")
                                 .arg(path)
                                 .arg(hit.line)
                                 .arg(hit.column)
                                 .arg(hit.text);
                print(lines);
            }
            // Stop at a closed pipe ("| head") rather than search on.
            if (writeFailed)
                cancel = true;
        },
        cancel,
        [&](qint64 searched, qint64 found) {
            if (progress)
                std::fprintf(err, "\r%lld / %lld files searched", static_cast<long long>(searched),
                    static_cast<long long>(found));
        });
    if (progress)
        std::fputs("\r\033[K", err);
    // A buffered write may fail only at the flush. An earlier failure's errno takes precedence.
    if (std::fflush(out) != 0 && !writeFailed) {
        writeFailed = true;
        writeError = errno;
    }
    for (const QString& unreadable : tally.unreadable)
        std::fprintf(err, "kivoconv: %s\n", unreadable.toLocal8Bit().constData());
    // A write failure is reported and returns 2 before unreadable files or the hit count are
    // consulted.
    if (writeFailed) {
        std::fprintf(
            err, "kivoconv: standard output: cannot write: %s\n", std::strerror(writeError));
        return 2;
    }
    if (!tally.unreadable.isEmpty())
        return 2;
    return tally.hits > 0 ? 0 : 1;
}
