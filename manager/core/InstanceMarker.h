// The running manager's instance marker: a local socket that a newly started
// manager or the install tool connects to in order to ask this one to quit.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace orvane {

class InstanceMarker : public QObject {
public:
    // `onQuit` runs on the user-interface thread when a request arrives.
    explicit InstanceMarker(std::function<void()> onQuit);
    ~InstanceMarker() override;

    // Starts listening; false when the marker folder is refused or the socket
    // cannot be made (the manager then runs without a marker).
    bool Create();
    // Stops listening and removes the socket, so the marker is gone.
    void Destroy();
    bool Exists() const;

private:
    void Accept();
    void Read(QLocalSocket* peer);

    std::function<void()> m_onQuit;
    std::unique_ptr<QLocalServer> m_server;
};

}  // namespace orvane
