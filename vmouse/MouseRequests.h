#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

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

private:
    VirtualMouse& m_mouse;
    std::function<bool()> m_save;
};

}  // namespace orvane
