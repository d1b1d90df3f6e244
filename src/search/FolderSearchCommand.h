#pragma once

#include "search/PatternMatcher.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class DocumentCommands;
class Documents;
class FolderSearch;
class MemoEditor;
struct FileHits;
struct FolderSearchTally;

// The folder search in the window: searches the Files panel's folder on
// worker threads and writes what it finds into a new untitled document, a
// header, one "path:line:column: text" line per hit as it comes, and a
// summary. The status line shows the progress; the command again, or
// Escape, cancels. In a results document a double-click on a result line,
// or F12, opens its file at the hit with the hit selected.
class FolderSearchCommand : public QObject
{
    Q_OBJECT
public:
    FolderSearchCommand(Documents& docs, DocumentCommands& commands, QWidget* window);
    ~FolderSearchCommand() override;

    // Where to search and what: set by the window.
    std::function<QString()> Folder;
    std::function<QString()> SearchText;
    std::function<SearchOptions()> Options;

    // Starts a search, or cancels the one running.
    void Toggle();
    void Start();
    void Cancel();
    bool Running() const { return m_thread.joinable(); }

    // Opens the place result line `line` (0-based) of `memo` names; false
    // (with a status message) when it names none.
    bool OpenResult(MemoEditor* memo, int line);

signals:
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Append(FileHits hits);
    void AppendText(const QString& text);
    void FlushPending();
    void Finish(const FolderSearchTally& tally);
    void WatchResults(MemoEditor* memo);
    void Say(const QString& message) const;

    Documents& docs;
    DocumentCommands& commands;
    QWidget* window;

    std::unique_ptr<FolderSearch> m_search;
    std::thread m_thread;
    std::atomic<bool> m_cancel {false};
    QPointer<MemoEditor> m_results;
    QString m_folder;
    QElapsedTimer m_clock;
    // Hits wait here and go into the document together a few times a second:
    // one edit per file kept the window from answering on big trees.
    QString m_pending;
    QTimer m_flushTimer;
    QElapsedTimer m_sinceProgress;
    qint64 m_hits = 0;
    qint64 m_files = 0;
    // Hit lengths by "path:line:column", so that opening selects the whole
    // hit; results documents by editor id.
    QHash<QString, int> m_hitLengths;
};
