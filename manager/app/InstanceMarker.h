// The running manager's instance marker: a local socket that a newly started
// manager or the install tool connects to in order to ask this one to quit.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orvane {

class WatchedDescriptor;

class InstanceMarker : public QObject {
public:
    // `onQuit` runs on the user-interface thread when a request arrives and
    // returns whether this manager ends; if so, the requester is told so.
    explicit InstanceMarker(std::function<bool()> onQuit);
    ~InstanceMarker() override;

    // Starts listening; false when the marker folder is refused or the socket
    // cannot be made (the manager then runs without a marker).
    bool Create();
    // Stops listening and removes the socket, so the marker is gone.
    void Destroy();
    bool Exists() const;

private:
    struct Peer;

    void Accept();
    void Read(int fd);

    std::function<bool()> m_onQuit;
    std::string m_path;
    std::unique_ptr<WatchedDescriptor> m_listener;
    std::map<int, std::unique_ptr<Peer>> m_peers;  // by descriptor
};

}  // namespace orvane
