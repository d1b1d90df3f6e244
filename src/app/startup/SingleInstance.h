#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// One KivoEdit window per user session. The first start listens on a local
// socket in the user's runtime folder; a later start finds it there, hands
// over its files, gets back which of them did not open, and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket for this user and display (QGuiApplication must exist).
    static QString DefaultSocketPath();

    struct HandOver
    {
        bool delivered = false; // the running instance took the files
        QStringList failures; // one line per file it could not open
    };

    // Under a lock beside the socket, so that two starts at the same moment
    // agree on which one listens: when an instance listens on the socket,
    // hands it `files` (absolute paths) and `encoding` (empty: as detected)
    // and waits for its answer; otherwise replaces a stale socket with one
    // of its own and listens.
    HandOver HandOverOrListen(const QStringList& files, const QString& encoding = QString());

    bool IsListening() const;
    QString ListenError() const { return m_listenError; }
    QString SocketPath() const { return m_path; }

    // Opens the files a later start hands over, read in `encoding` when it
    // is not empty, and returns one line for each file that did not open.
    // Called on the listening side.
    std::function<QStringList(const QStringList& files, const QString& encoding)> OpenFiles;

    // How long a later start waits for the running window's answer.
    int answerTimeoutMs = 30000;

private:
    HandOver Deliver(QLocalSocket& socket, const QStringList& strings);
    bool Listen();
    void Serve(QLocalSocket* client);

    QString m_path;
    QLocalServer* m_server = nullptr;
    QString m_listenError;
};
