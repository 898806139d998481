#include "InstanceMarker.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

#include "MarkerFolder.h"

namespace orvane {

namespace {

// The folder already keeps others out; the peer's credentials make sure of it.
bool PeerIsThisUser(const QLocalSocket& peer) {
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (getsockopt(int(peer.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return cred.uid == geteuid();
}

}  // namespace

InstanceMarker::InstanceMarker(std::function<void()> onQuit) : m_onQuit(std::move(onQuit)) {}

InstanceMarker::~InstanceMarker() { Destroy(); }

bool InstanceMarker::Create() {
    const auto path = MarkerSocketPath();
    if (!path) return false;
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(*path);
    if (!m_server->listen(name)) {
        // a socket left behind by a manager that did not end cleanly: the start-up
        // hand-over found nobody answering on it
        QLocalServer::removeServer(name);
        if (!m_server->listen(name)) {
            m_server.reset();
            return false;
        }
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, this, [this] { Accept(); });
    return true;
}

void InstanceMarker::Destroy() {
    if (!m_server) return;
    m_server->close();
    m_server.reset();
}

bool InstanceMarker::Exists() const { return m_server && m_server->isListening(); }

void InstanceMarker::Accept() {
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(*peer)) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        QObject::connect(peer, &QLocalSocket::readyRead, this, [this, peer] { Read(peer); });
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (peer->bytesAvailable() > 0) Read(peer);
    }
}

void InstanceMarker::Read(QLocalSocket* peer) {
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > 64) peer->abort();  // not a request this marker knows
        return;
    }
    const QByteArray line = peer->readLine(64);
    peer->disconnectFromServer();
    if (line == kQuitRequest && m_onQuit) m_onQuit();
}

}  // namespace orvane
