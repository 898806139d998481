#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

class ReplayMouse;
class VirtualMouse;

// Turns one request line of the socket protocol (PROTOCOL.md) into the mouse
// call it names and the reply line(s) to send back.
class MouseRequests {
public:
    struct Outcome {
        std::string reply;  // without the final line break
        bool subscribe = false;
        bool quit = false;
    };

    MouseRequests(VirtualMouse& mouse, std::function<bool()> save)
        : m_mouse(mouse), m_save(std::move(save)) {}

    Outcome Handle(std::string_view line);
    // From now on the report channel is this replay's (its mouse underneath
    // must be the one given above).
    void ReplayThrough(ReplayMouse& replay) { m_replay = &replay; }

private:
    VirtualMouse& m_mouse;
    ReplayMouse* m_replay = nullptr;
    std::function<bool()> m_save;
};

}  // namespace orvane
