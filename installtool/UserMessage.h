#pragma once

#include <string_view>

namespace wendrel {

// A message for the person running the installer: always on stderr, and in a
// window as well when a display is available and a message program (zenity or
// xmessage) is installed. Waits until the window is closed, like a message box.
class UserMessage {
public:
    static void show(std::string_view caption, std::string_view text);
};

}  // namespace wendrel
