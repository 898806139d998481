#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

// Plays the manager's side of the instance marker: listens on the socket, takes
// one connection, reads it to its end and then calls onRequest, so a test can
// look at the program folder at the moment the request arrived.
class MarkerListener {
public:
    MarkerListener(const std::filesystem::path& socket, std::function<void()> onRequest);
    ~MarkerListener();
    MarkerListener(const MarkerListener&) = delete;
    MarkerListener& operator=(const MarkerListener&) = delete;

    // Call once the client has ended: a connection it made is still taken, then
    // the listener stops. Returns every byte the client wrote, empty when it
    // never connected.
    std::string received();

private:
    void serve();

    int m_listening = -1;
    int m_wake[2] = {-1, -1};  // written by received() to stop the wait for a client
    std::function<void()> m_onRequest;
    std::string m_received;
    std::thread m_thread;
};
