/*
 * Runs a folder search on one background thread and streams what it finds into a new untitled
 * document. Start checks the request, opens the results document and writes a header, then starts
 * a std::thread that runs FolderSearch::Run. Each callback from the worker is posted back with a
 * queued invokeMethod, so Append, the progress caption and Finish all run on this object's thread.
 * Append gathers result lines in m_pending, and FlushPending writes them through AppendText in
 * batches paced by a 50 ms single-shot timer. While running, an application-wide event filter
 * turns Escape into a cancel; afterwards a viewport filter and a chained OnKeyDown handler open
 * the result under a double-click or the caret on F12.
 */
#include "search/FolderSearchCommand.h"

#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"
#include "editing/GoToLine.h"
#include "search/FolderSearch.h"
#include "search/ResultLine.h"
#include "window/StatusLine.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Marks the viewports of results documents, where a double-click opens.
constexpr char kResultsViewport[] = "kivoFolderSearchResults";

QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// The key is built in Append from each hit and rebuilt in OpenResult from a parsed result line, so
// both must give the same path text, e.g. "/src/a.cpp:12:5".
QString LengthKey(const QString& path, int line, int column)
{
    return QStringLiteral("%1:%2:%3").arg(path).arg(line).arg(column);
}

// Only exactly one takes the singular: Plural(1, "hit", "hits") gives "1 hit", while 0 gives "0
// hits".
QString Plural(qint64 n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

FolderSearchCommand::FolderSearchCommand(
    Documents& documents, DocumentCommands& documentCommands, QWidget* form)
    : QObject(nullptr)
    , docs(documents)
    , commands(documentCommands)
    , window(form)
{
    // Appends that arrive within 50 ms of one another go into the document as one edit.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(50);
    connect(&m_flushTimer, &QTimer::timeout, this, &FolderSearchCommand::FlushPending);
}

FolderSearchCommand::~FolderSearchCommand()
{
    // The worker is stopped and joined here because it still reads m_cancel and the FolderSearch
    // owned by m_search, which are destroyed after this body runs.
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    qApp->removeEventFilter(this);
}

void FolderSearchCommand::Say(const QString& message) const
{
    SayStatus(window, message);
}

void FolderSearchCommand::Toggle()
{
    // Running stays true after the worker has returned until Finish joins it, so a Toggle in that
    // gap only sets m_cancel.
    if (Running())
        Cancel();
    else
        Start();
}

void FolderSearchCommand::Cancel()
{
    m_cancel = true;
}

void FolderSearchCommand::Start()
{
    if (Running())
        return;
    // Any of the three callbacks may be unset; an unset Folder gives an empty folder, which the
    // next check turns away.
    const QString folder = Folder ? Folder() : QString();
    const QString text = SearchText ? SearchText() : QString();
    const SearchOptions options = Options ? Options() : SearchOptions {};
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        Say(QStringLiteral("! no folder to search: choose one in the Files panel"));
        return;
    }
    FolderSearchRequest request {{folder}, text, options};
    auto search = std::make_unique<FolderSearch>(request);
    // The pattern is checked before any document is opened, so a bad pattern leaves only a status
    // message.
    if (!search->Problem().isEmpty()) {
        Say(search->Problem());
        return;
    }
    m_search = std::move(search);
    m_folder = folder;
    m_hits = 0;
    m_files = 0;

    // The document that is current after NewFile is taken as the results document.
    commands.NewFile();
    m_results = docs.CurrentEditor();
    WatchResults(m_results);
    AppendText(QStringLiteral("Folder search in %1\nSearch text: %2 (case sensitive %3, wild "
                              "card %4, regular expression %5)\n")
                   .arg(folder, text, OnOff(options.caseSensitive), OnOff(options.wildcard),
                       OnOff(options.regex)));
    Say(QStringLiteral("searching %1 (Esc cancels)").arg(folder));

    // The cancel flag is reset before the worker starts, so a cancel left over from an earlier
    // search cannot stop this one.
    m_cancel = false;
    qApp->installEventFilter(this);
    m_clock.start();
    m_sinceProgress.start();
    // The worker gets a raw pointer; m_search is reset only in Finish, after the join.
    const FolderSearch* running = m_search.get();
    m_thread = std::thread([this, running] {
        // Run calls these sinks on the worker thread; posting them queued to this object keeps all
        // editor and status-line access on this object's thread.
        const FolderSearchTally tally = running->Run(
            [this](FileHits&& hits) {
                QMetaObject::invokeMethod(
                    this, [this, hits = std::move(hits)]() mutable { Append(std::move(hits)); },
                    Qt::QueuedConnection);
            },
            m_cancel,
            [this](qint64 searched, qint64 found) {
                QMetaObject::invokeMethod(
                    this,
                    [this, searched, found] {
                        // The caption is not redrawn more often than the eye reads it.
                        if (Running() && m_sinceProgress.elapsed() >= 100) {
                            m_sinceProgress.start();
                            Say(QStringLiteral("searching: %1 of %2 files, %3 (Esc cancels)")
                                    .arg(searched)
                                    .arg(found)
                                    .arg(Plural(m_hits, "hit", "hits")));
                        }
                    },
                    Qt::QueuedConnection);
            });
        // Posted after Run returns, behind every Append this thread posted, so the summary follows
        // the last hits.
        QMetaObject::invokeMethod(
            this, [this, tally] { Finish(tally); }, Qt::QueuedConnection);
    });
}

void FolderSearchCommand::AppendText(const QString& text)
{
    MemoEditor* memo = m_results;
    // AppendText runs on this object's thread, and setting m_cancel here stops the worker; Finish
    // still arrives and writes nothing further.
    if (!memo) {
        // The results document was closed: nothing left to write into.
        m_cancel = true;
        return;
    }
    // Written at the end, leaving the reader's caret, selection and view
    // where they are: the header stays in sight while hits come in.
    const int start = memo->SelectionStart();
    const int length = memo->SelectionLength();
    const int top = memo->VerticalOffset();
    const int left = memo->HorizontalOffset();
    // Moving the selection to the end makes the inserted text land after everything; the saved
    // selection and scroll offsets are then put back.
    memo->SetSelectionStart(memo->TextLength());
    memo->SetSelectedText(text);
    memo->SetSelectionStart(start);
    memo->SetSelectionLength(length);
    memo->SetVerticalOffset(top);
    memo->SetHorizontalOffset(left);
}

void FolderSearchCommand::Append(FileHits file)
{
    QString lines;
    for (const FolderHit& hit : file.hits) {
        lines += FormatResultLine(file.path, hit.line, hit.column, hit.text);
        lines += QLatin1Char('\n');
        // Only the start goes into the result line, so the length is kept aside for OpenResult to
        // select the whole hit.
        m_hitLengths.insert(LengthKey(file.path, hit.line, hit.column), hit.length);
    }
    m_hits += qint64(file.hits.size());
    ++m_files;
    // True only for the first file with hits: the first file with 3 hits gives m_hits 3 == 3 and
    // is flushed at once; a next file with 2 gives 5 != 2 and waits for the timer.
    const bool first = m_hits == qint64(file.hits.size());
    m_pending += lines;
    // The first hits show at once; later ones join the next batch.
    if (first)
        FlushPending();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void FolderSearchCommand::FlushPending()
{
    // FlushPending is also called directly, so the timer is stopped to keep it from firing later
    // with nothing pending.
    m_flushTimer.stop();
    if (m_pending.isEmpty())
        return;
    AppendText(m_pending);
    m_pending.clear();
}

void FolderSearchCommand::Finish(const FolderSearchTally& tally)
{
    // The worker has already left Run when this is posted, so the join returns at once.
    if (m_thread.joinable())
        m_thread.join();
    qApp->removeEventFilter(this);
    // Pending hits are written before the summary so that it comes last.
    FlushPending();
    const double seconds = double(m_clock.elapsed()) / 1000.0;
    QString summary
        = QStringLiteral("%1%2 searched, %3 with hits, %4, %5 not readable, %6 s\n")
              .arg(tally.cancelled ? QStringLiteral("cancelled: ") : QString(),
                  Plural(tally.filesSearched, "file", "files"),
                  Plural(tally.filesWithHits, "file", "files"), Plural(tally.hits, "hit", "hits"),
                  Plural(tally.unreadable.size(), "file", "files"))
              .arg(seconds, 0, 'f', 2);
    for (const QString& unreadable : tally.unreadable)
        summary += QStringLiteral("not readable: %1\n").arg(unreadable);
    AppendText(summary);
    if (MemoEditor* memo = m_results) {
        // A results document holds nothing to save.
        memo->SetModified(false);
        for (int i = 0; i < docs.Count(); ++i) {
            if (docs.Editor(i) == memo)
                docs.SetModifiedMark(i, false);
        }
    }
    Say(QStringLiteral("%1folder search: %2 in %3")
            .arg(tally.cancelled ? QStringLiteral("cancelled ") : QString(),
                Plural(tally.hits, "hit", "hits"), Plural(tally.filesWithHits, "file", "files")));
    // The FolderSearch is released only after the join, because the worker held a pointer to it.
    m_search.reset();
    docs.MemoSayStatus();
    emit finished();
}

void FolderSearchCommand::WatchResults(MemoEditor* memo)
{
    // The property lets eventFilter tell results viewports from all others, since mouse events go
    // to the viewport and not to the editor.
    memo->viewport()->setProperty(kResultsViewport, true);
    memo->viewport()->installEventFilter(this);
    // F12 opens the result on the caret's line; other keys go on as before.
    auto before = memo->OnKeyDown;
    // The QPointer keeps F12 from touching an editor that has since been deleted.
    QPointer<MemoEditor> guarded(memo);
    memo->OnKeyDown = [this, before, guarded](int& key, Qt::KeyboardModifiers shift) {
        if (key == Qt::Key_F12 && shift == Qt::NoModifier && guarded) {
            const int position = guarded->SelectionStart() + guarded->SelectionLength();
            int line = 0;
            while (line + 1 < guarded->LineCount() && guarded->LineStart(line + 1) <= position)
                ++line;
            OpenResult(guarded, line);
            // Setting key to 0 consumes F12, so the earlier handler never sees it.
            key = 0;
            return;
        }
        if (before)
            before(key, shift);
    };
}

bool FolderSearchCommand::eventFilter(QObject* watched, QEvent* event)
{
    // This filter is installed on the whole application, so Escape cancels from any widget and is
    // consumed only while a search runs.
    if (event->type() == QEvent::KeyPress && Running()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* viewport = qobject_cast<QWidget*>(watched);
        auto* memo = viewport && viewport->property(kResultsViewport).toBool()
            ? qobject_cast<MemoEditor*>(viewport->parentWidget())
            : nullptr;
        if (memo && mouse->button() == Qt::LeftButton) {
            int line = 0;
            int column = 0;
            memo->TextPointAt(mouse->position().toPoint(), &line, &column);
            // A double-click on a line that is not a result falls through to the editor's own
            // handling.
            if (OpenResult(memo, line))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool FolderSearchCommand::OpenResult(MemoEditor* memo, int line)
{
    if (line < 0 || line >= memo->LineCount())
        return false;
    const auto at = ParseResultLine(
        memo->Line(line), [](const QString& path) { return QFileInfo(path).isFile(); });
    if (!at) {
        Say(QStringLiteral("! not a result line"));
        return false;
    }
    const QString path = QFileInfo(at->path).absoluteFilePath();
    commands.AddFile(path);
    if (docs.IndexOfFile(path) != docs.CurrentIndex())
        return true; // the reason is on the status line
    MemoEditor* target = docs.CurrentEditor();
    GoToLine(target, at->line);
    const int lineIndex = std::min(at->line, target->LineCount()) - 1;
    const QString text = target->Line(lineIndex);
    // Columns count a surrogate pair as one character, so the column is turned into a UTF-16
    // offset within the line.
    const int offset = OffsetOfColumn(text, at->column);
    const int length = std::min<int>(
        m_hitLengths.value(LengthKey(at->path, at->line, at->column), 0), text.size() - offset);
    target->SetSelectionStart(target->LineStart(lineIndex) + offset);
    target->SetSelectionLength(length);
    target->ScrollCaretIntoView();
    docs.MemoSayStatus(); // the line counter follows the caret
    Say(QStringLiteral("%1 line %2 column %3").arg(path).arg(at->line).arg(at->column));
    return true;
}
