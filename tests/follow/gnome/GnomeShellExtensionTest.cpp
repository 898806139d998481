// What the follower concludes from GNOME Shell's answer about its extension,
// asked over a private bus of a stand-in shell that answers as told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "GnomeShellExtension.h"
#include "PrivateBusDaemon.h"

using namespace orvane;
using testing::HasSubstr;

namespace {

// The test's own session bus, with connections to it.
class PrivateBus {
public:
    // Each call opens a separate connection that the caller must release, or returns null if a
    // step fails. Being a bus client makes sd-bus say Hello to the daemon, without which no name
    // could be requested.
    sd_bus* Connect() const {
        sd_bus* bus = nullptr;
        if (sd_bus_new(&bus) < 0) return nullptr;
        if (sd_bus_set_address(bus, m_daemon.Address().c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
            sd_bus_start(bus) < 0)
            return sd_bus_unref(bus);
        return bus;
    }
    bool Running() const { return m_daemon.Running(); }

private:
    test::PrivateBusDaemon m_daemon;
};

// org.gnome.Shell with GetExtensionInfo answered by `answer`, which fills the
// reply, served on a thread of its own while the test asks.
class StandInShell {
public:
    using Answer = std::function<int(sd_bus_message* reply)>;

    // The object is added before the name is requested, so whoever finds the name finds the method
    // too. The thread starts last and then has the connection to itself until it is joined, since
    // an sd-bus connection must not be used by two threads at once. On failure no thread starts,
    // which is what Serving tells.
    StandInShell(const PrivateBus& bus, Answer answer) : m_answer(std::move(answer)), m_bus(bus.Connect()) {
        // Static because sd-bus keeps using the table after this constructor returns; the instance
        // reaches Reply through the userdata pointer instead.
        static const sd_bus_vtable vtable[] = {
            SD_BUS_VTABLE_START(0),
            SD_BUS_METHOD("GetExtensionInfo", "s", "a{sv}", &StandInShell::Reply, SD_BUS_VTABLE_UNPRIVILEGED),
            SD_BUS_VTABLE_END};
        if (!m_bus ||
            sd_bus_add_object_vtable(m_bus, nullptr, "/org/gnome/Shell", "org.gnome.Shell.Extensions", vtable,
                                     this) < 0 ||
            sd_bus_request_name(m_bus, "org.gnome.Shell", 0) < 0)
            return;
        m_serving = std::thread([this] {
            while (!m_stop) {
                // A positive result means something was handled and more may be queued, so it asks
                // again before waiting.
                if (sd_bus_process(m_bus, nullptr) > 0) continue;
                // The wait is in microseconds: after at most 50 ms the loop looks at m_stop again.
                sd_bus_wait(m_bus, 50'000);
            }
        });
    }
    // The thread must be joined before the connection is touched here, and before m_serving is
    // destroyed, as destroying a joinable std::thread ends the program.
    ~StandInShell() {
        m_stop = true;
        if (m_serving.joinable()) m_serving.join();
        // let go of the name at once, for the next case's stand-in
        if (m_bus) sd_bus_release_name(m_bus, "org.gnome.Shell");
        sd_bus_flush_close_unref(m_bus);
    }
    bool Serving() const { return m_serving.joinable(); }

private:
    // A negative return makes sd-bus answer the caller with an error, so a call for another
    // extension fails instead of getting this case's answer.
    static int Reply(sd_bus_message* call, void* self, sd_bus_error*) {
        const char* uuid = nullptr;
        if (sd_bus_message_read(call, "s", &uuid) < 0 || std::string(uuid) != kGnomeShellExtensionUuid)
            return -EINVAL;
        sd_bus_message* reply = nullptr;
        if (sd_bus_message_new_method_return(call, &reply) < 0) return -ENOMEM;
        int result = static_cast<StandInShell*>(self)->m_answer(reply);
        if (result >= 0) result = sd_bus_send(nullptr, reply, nullptr);
        // Drops this function's own reference whether or not the reply was sent; a queued message
        // is kept by the bus.
        sd_bus_message_unref(reply);
        return result;
    }

    Answer m_answer;
    sd_bus* m_bus;
    std::atomic<bool> m_stop{false};
    std::thread m_serving;
};

struct AnswerCase {
    const char* what;
    StandInShell::Answer answer;
    const char* expected;  // "" for no problem
    FocusLack lack;        // the kind the follower names it by
};

// The double parameter matters: the message reads its values as variadic arguments, where an int
// given for a "d" would be misread. Callers may thus write State(r, 1).
int State(sd_bus_message* reply, double state) {
    return sd_bus_message_append(reply, "a{sv}", 3, "uuid", "s", kGnomeShellExtensionUuid, "state", "d",
                                 state, "hasPrefs", "b", 0);
}

}  // namespace

TEST(GnomeShellExtension, EachAnswerOfTheShellComesToItsVerdict) {
    PrivateBus bus;
    ASSERT_TRUE(bus.Running()) << "dbus-daemon did not start";
    const std::string notEnabled =
        "not enabled: gnome-extensions enable orvane2@orvane.org, then log in again";
    const AnswerCase cases[] = {
        {"enabled, among other keys", [](sd_bus_message* r) { return State(r, 1); }, "", FocusLack::Other},
        {"disabled", [](sd_bus_message* r) { return State(r, 2); }, notEnabled.c_str(),
         FocusLack::GnomeExtensionOff},
        {"found at start but not enabled", [](sd_bus_message* r) { return State(r, 6); }, notEnabled.c_str(),
         FocusLack::GnomeExtensionOff},
        {"unknown to the shell", [](sd_bus_message* r) { return sd_bus_message_append(r, "a{sv}", 0); },
         notEnabled.c_str(), FocusLack::GnomeExtensionOff},
        {"failed, with control characters in its error",
         [](sd_bus_message* r) {
             // The escape byte must come back as the visible text \x1B, so that the shell's error
             // cannot steer a terminal.
             return sd_bus_message_append(r, "a{sv}", 2, "error", "s", "SyntaxError\x1b[2J", "state", "d",
                                          3.0);
         },
         "orvane2@orvane.org failed: SyntaxError\\x1B[2J", FocusLack::GnomeExtensionFailed},
        {"out of date", [](sd_bus_message* r) { return State(r, 4); },
         "not made for this version of GNOME Shell", FocusLack::GnomeExtensionOutOfDate},
        {"a state that is no number",
         [](sd_bus_message* r) { return sd_bus_message_append(r, "a{sv}", 1, "state", "s", "1"); },
         "was not understood", FocusLack::GnomeShellSilent},
    };
    sd_bus* client = bus.Connect();
    ASSERT_TRUE(client);
    for (const AnswerCase& c : cases) {
        // Lives for one round, so the name is free again for the next row and unowned after the
        // loop.
        StandInShell shell(bus, c.answer);
        ASSERT_TRUE(shell.Serving()) << c.what;
        const FocusProblem problem = GnomeShellExtensionProblem(client);
        if (*c.expected) {
            EXPECT_THAT(problem.text, HasSubstr(c.expected)) << c.what;
            EXPECT_EQ(problem.lack, c.lack) << c.what;
        } else {
            EXPECT_EQ(problem.text, "") << c.what;
        }
    }
    // no shell at all
    const FocusProblem silent = GnomeShellExtensionProblem(client);
    EXPECT_THAT(silent.text,
                HasSubstr("GNOME Shell did not say whether it runs the extension orvane2@orvane.org: "));
    EXPECT_EQ(silent.lack, FocusLack::GnomeShellSilent);
    sd_bus_flush_close_unref(client);
}
