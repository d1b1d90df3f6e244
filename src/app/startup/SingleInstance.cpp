#include "app/startup/SingleInstance.h"

#include "app/startup/InstanceMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

SingleInstance::SingleInstance(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_path(socketPath)
{ }

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::DefaultSocketPath()
{
    // Qt's runtime location is $XDG_RUNTIME_DIR when that is usable, else a
    // private folder it makes in /tmp.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString platform = QGuiApplication::platformName();
    QString display = platform;
    if (platform == QLatin1String("xcb"))
        display = qEnvironmentVariable("DISPLAY");
    else if (platform.startsWith(QLatin1String("wayland")))
        display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    return InstanceSocketPath(runtime, display);
}

bool SingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::HandOver SingleInstance::HandOverOrListen(
    const QStringList& files, const QString& encoding)
{
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A lock left by a program that died is taken over (QLockFile checks
    // whether its process still lives); failing that the start goes on.
    lock.tryLock(10000);

    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (socket.waitForConnected(2000)) {
        lock.unlock();
        return Deliver(socket, EncodeInstanceRequest({files, encoding, {}}));
    }
    Listen();
    return {};
}

SingleInstance::HandOver SingleInstance::Deliver(QLocalSocket& socket, const QStringList& strings)
{
    HandOver result;
    result.delivered = true;
    socket.write(EncodeInstanceFrame(strings));
    socket.flush();
    QByteArray answer;
    for (;;) {
        const InstanceFrameRead read = TakeInstanceFrame(answer);
        if (read.status == InstanceFrameRead::Complete) {
            result.failures = read.strings;
            return result;
        }
        if (read.status == InstanceFrameRead::Bad || !socket.waitForReadyRead(answerTimeoutMs))
            break;
        answer += socket.readAll();
    }
    // The files may still open there later; a window of our own would open
    // them twice.
    result.failures << QStringLiteral(
        "the running KivoEdit did not answer; use --new-window for a window of its own");
    return result;
}

bool SingleInstance::Listen()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Nothing answered on the socket, so a file there is left from a program
    // that ended without closing it.
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        m_listenError = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection())
            Serve(client);
    });
    return true;
}

void SingleInstance::Serve(QLocalSocket* client)
{
    auto buffer = std::make_shared<QByteArray>();
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(client, &QLocalSocket::readyRead, this, [this, client, buffer] {
        *buffer += client->readAll();
        const InstanceFrameRead read = TakeInstanceFrame(*buffer);
        if (read.status == InstanceFrameRead::Incomplete)
            return;
        QStringList failures;
        if (read.status == InstanceFrameRead::Complete) {
            const InstanceRequest request = DecodeInstanceRequest(read.strings);
            // Better no file than files opened other than asked.
            for (const QString& option : request.unknownOptions)
                failures << QStringLiteral("the running KivoEdit does not know \"%1\"; use "
                                           "--new-window for a window of its own")
                                .arg(option);
            if (failures.isEmpty() && OpenFiles)
                failures = OpenFiles(request.files, request.encoding);
        }
        if (read.status == InstanceFrameRead::Complete)
            client->write(EncodeInstanceFrame(failures));
        client->disconnectFromServer(); // after the answer is written
    });
}
