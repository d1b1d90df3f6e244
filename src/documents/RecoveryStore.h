#pragma once

#include "documents/TextFileFormat.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TextStore;

// A modified document as a recovery file keeps it: its text and what is
// needed to open it again as it was.
struct RecoveryRecord
{
    QString path; // the document's file, or "new and untitled file"
    QString encoding = QStringLiteral("none");
    LineEnd lineEnd = LineEnd::LF;
    bool bom = false;
    int tab = 0;
    QDateTime time; // when the text was taken, UTC
    QString text; // lines joined by LF

    // Filled in when a record is read back.
    QString file; // the recovery file itself
    qint64 size = 0; // bytes of text as UTF-8
};

// The bytes of a recovery file, and back. Parsing refuses anything that is
// not a whole file of this format (a wrong header, a text shorter or longer
// than its recorded length).
QByteArray SerializeRecovery(const RecoveryRecord& record);
bool ParseRecovery(const QByteArray& bytes, RecoveryRecord* record, bool withText = true);

// Recovery files on disk. Each running program owns one folder under the
// root, "<pid>-<start>", holding a lock file that it keeps locked (flock)
// while it runs, and one "<id>.kivorec" file per modified document. A folder
// whose lock nobody holds belongs to a program that ended without cleaning
// up: its files are the ones offered back at the next start.
class RecoveryStore
{
public:
    explicit RecoveryStore(QString root);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // "recovery" in the folder that holds the settings file.
    static QString RootIn(const QString& configFolder);
    static constexpr const char* kSuffix = ".kivorec";

    // Makes and locks this process's folder (the root and it readable only by
    // the user). False with a reason when the root cannot be written.
    bool Open(QString* error);
    bool IsOpen() const { return m_lockFd >= 0; }
    QString Root() const { return m_root; }
    QString Folder() const { return m_folder; }
    QString FileFor(const QString& id) const;

    // Replaces the record `id` through a temporary file, flushed and renamed,
    // so that an interrupted write leaves the previous record whole. A
    // folder that could not be made, or was removed meanwhile, is made
    // again first.
    bool Write(const QString& id, const RecoveryRecord& record, QString* error);
    // The same with the text taken from a snapshot (`record.text` unused):
    // it is encoded piece by piece as it is written, never joined.
    bool Write(
        const QString& id, const RecoveryRecord& record, const TextStore& text, QString* error);
    // Moves an existing recovery file into this process's folder as `id`.
    bool Adopt(const QString& file, const QString& id, QString* error);
    void Remove(const QString& id);
    // Deletes this process's folder and everything in it, and unlocks.
    void Close();

    // The records of every folder under the root whose program is gone, in
    // tab order within each folder, without their texts. Those folders stay claimed (locked
    // by this process) until Release or Discard, so that a second program
    // starting meanwhile does not offer them too. Recovery files that cannot
    // be read (damaged, or of another version of the program) are added to
    // `unreadable` and never removed.
    QList<RecoveryRecord> ClaimOrphans(QStringList* unreadable = nullptr);
    // Gives the claimed folders up again, keeping their files.
    void Release();
    // Deletes the records of the claimed folders, and each folder that holds
    // nothing else.
    void DiscardClaimed();

    // The whole records, texts included, in a folder; files that do not
    // parse (a temporary file left by an interrupted write, a stranger's
    // file) are skipped; recovery files among them go to `unreadable`.
    static QList<RecoveryRecord> ReadFolder(
        const QString& folder, bool withText, QStringList* unreadable = nullptr);
    static bool ReadFile(const QString& file, RecoveryRecord* record, bool withText = true);

    // Whether the program that made `folder` still runs: its lock is held,
    // or when locks cannot be tested, the process in the lock file lives.
    static bool OwnerAlive(const QString& folder);

private:
    QString m_root;
    QString m_folder;
    int m_lockFd = -1;
    // Removes `records` and what writing them left from `folder`, and the
    // folder itself when nothing else is in it.
    static void RemoveFolderOf(const QString& folder, const QStringList& records);

    struct Claim
    {
        QString folder;
        int fd;
        QStringList files; // the records offered from it
    };
    QList<Claim> m_claimed;
};
