// The running manager's instance marker: a local socket that a newly started
// manager connects to in order to be shown this one's window, or to take over
// from it, and the install tool in order to ask this one to quit.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "MarkerRequest.h"

namespace orvane {

class WatchedDescriptor;

class InstanceMarker : public QObject {
public:
    // What the requester is told: nothing, that this manager ends, or that it
    // stays and has shown its window.
    enum class Answer { None, Quitting, Raised };
    using RequestHandler = std::function<Answer(const MarkerRequest&)>;

    // `onRequest` runs on the user-interface thread when a request arrives.
    explicit InstanceMarker(RequestHandler onRequest);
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

    RequestHandler m_onRequest;
    std::string m_path;
    std::unique_ptr<WatchedDescriptor> m_listener;
    std::map<int, std::unique_ptr<Peer>> m_peers;  // by descriptor
};

}  // namespace orvane
