/*
 * Writes the message to stderr first, then tries for a window: the display check comes before the
 * program search, and the chosen command is run and waited for. With no display or no program, the
 * stderr line is all the user gets.
 */
#include "UserMessage.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "ExecutableSearch.h"

extern char** environ;

namespace wendrel {

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// The message program's command, each word one argument: no shell ever reads the text.
std::vector<std::string> windowCommand(std::string_view caption, std::string_view text) {
    if (const auto zenity = ExecutableSearch::find("zenity")) {
        return {zenity->string(), "--info", "--no-markup", "--title=" + std::string(caption),
                "--text=" + std::string(text)};
    }
    // xmessage is an X11 program, so a session with only WAYLAND_DISPLAY set gets no fallback
    // window.
    const char* x11 = std::getenv("DISPLAY");
    if (x11 && *x11) {
        if (const auto xmessage = ExecutableSearch::find("xmessage")) {
            return {xmessage->string(), "-center", "-title",         std::string(caption),
                    "-buttons",         "OK",      std::string(text)};
        }
    }
    return {};
}

void runAndWait(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    // The pointers borrow the text of command, which must stay unchanged until the spawn returns.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first word must be the full path that
    // ExecutableSearch found.
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again; other errors end it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void UserMessage::show(std::string_view caption, std::string_view text) {
    std::cerr << caption << ": " << text << std::endl;
    if (!hasDisplay()) return;
    const std::vector<std::string> command = windowCommand(caption, text);
    if (!command.empty()) runAndWait(command);
}

}  // namespace wendrel
