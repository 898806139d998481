/*
 * Asks GNOME Shell over D-Bus for the state of one extension and turns the answer into a problem
 * to show, or an empty one when the extension runs. Message owns the call and its reply, ReadInfo
 * copies the two entries that matter out of the reply, and the numeric state picks the text. A
 * call that cannot be made, gets no answer or brings one of another shape ends as a silent shell.
 */
#include "GnomeShellExtension.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <memory>
#include <optional>

#include "PrintableText.h"

namespace orvane {

namespace {

// the shell's ExtensionState: 1 is enabled and running, 3 failed, 4 made for other versions
constexpr double kEnabled = 1;
constexpr double kError = 3;
constexpr double kOutOfDate = 4;
// a shell that does not answer is not waited for as long as sd-bus would
constexpr uint64_t kAnswerTimeoutUsec = 5'000'000;

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageUnref>;

struct ExtensionInfo {
    // Stays empty when the answer has no "state" entry, and then equals none of the constants
    // above.
    std::optional<double> state;
    std::string error;
};

// Reads the a{sv} of GetExtensionInfo: only "state" (d) and "error" (s)
// matter; anything else is skipped. False when the answer has another shape.
bool ReadInfo(sd_bus_message* reply, ExtensionInfo& info) {
    if (sd_bus_message_enter_container(reply, 'a', "{sv}") <= 0) return false;
    int entered;
    while ((entered = sd_bus_message_enter_container(reply, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if (sd_bus_message_read(reply, "s", &key) < 0) return false;
        if (std::strcmp(key, "state") == 0) {
            double state = 0;
            // A variant that holds something other than a double makes the read fail, and with it
            // the whole answer.
            if (sd_bus_message_read(reply, "v", "d", &state) < 0) return false;
            info.state = state;
        } else if (std::strcmp(key, "error") == 0) {
            const char* error = nullptr;
            if (sd_bus_message_read(reply, "v", "s", &error) < 0) return false;
            // Copied, because the string that was read points into the message.
            info.error = error;
        } else if (sd_bus_message_skip(reply, "v") < 0) {
            return false;
        }
        if (sd_bus_message_exit_container(reply) < 0) return false;
    }
    // The loop ends with 0 at the end of the array and with a negative number on a malformed
    // entry, so only 0 counts as read through.
    return entered == 0 && sd_bus_message_exit_container(reply) >= 0;
}

}  // namespace

FocusProblem GnomeShellExtensionProblem(sd_bus* bus) {
    const std::string name = kGnomeShellExtensionUuid;
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, "org.gnome.Shell", "/org/gnome/Shell",
                                       "org.gnome.Shell.Extensions", "GetExtensionInfo") < 0)
        return {FocusLack::GnomeShellSilent, "cannot ask GNOME Shell about its extension " + name};
    const Message request(call);
    sd_bus_message* answer = nullptr;
    sd_bus_error error{};  // empty, as SD_BUS_ERROR_NULL would make it in C
    // When the append fails the call is not sent: answer stays null and error empty, and the
    // reason becomes "no answer".
    const bool asked = sd_bus_message_append(call, "s", kGnomeShellExtensionUuid) >= 0 &&
                       sd_bus_call(bus, call, kAnswerTimeoutUsec, &error, &answer) >= 0;
    const Message reply(answer);
    if (!asked) {
        // The text is copied before sd_bus_error_free releases it.
        const std::string why = error.message ? Printable(error.message) : "no answer";
        sd_bus_error_free(&error);
        return {FocusLack::GnomeShellSilent,
                "GNOME Shell did not say whether it runs the extension " + name + ": " + why};
    }
    ExtensionInfo info;
    if (!ReadInfo(answer, info))
        return {FocusLack::GnomeShellSilent,
                "GNOME Shell's answer about the extension " + name + " was not understood"};
    if (info.state == kEnabled) return {};
    if (info.state == kError)
        return {FocusLack::GnomeExtensionFailed,
                "the GNOME Shell extension " + name + " failed: " + Printable(info.error)};
    if (info.state == kOutOfDate)
        return {FocusLack::GnomeExtensionOutOfDate,
                "the GNOME Shell extension " + name +
                    " is not made for this version of GNOME Shell; install the package made for this system"};
    // Any other state lands here, and so does an answer without one: an empty map reads well but
    // leaves nothing to compare.
    return {FocusLack::GnomeExtensionOff, "the GNOME Shell extension " + name +
                                              " is not enabled: gnome-extensions enable " + name +
                                              ", then log in again"};
}

}  // namespace orvane
