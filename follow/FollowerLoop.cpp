#include "FollowerLoop.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "DeviceRecord.h"
#include "FileChangeWatcher.h"
#include "FocusSource.h"
#include "FollowMarker.h"
#include "FollowRules.h"
#include "FollowerService.h"
#include "InputReportReader.h"
#include "InterruptedTransfer.h"
#include "LibrarySlotChoice.h"
#include "MouseLock.h"
#include "OwnedDescriptor.h"
#include "PrintableText.h"
#include "ProfileAnnouncement.h"
#include "ProfileFollower.h"
#include "ProfileLibrary.h"
#include "PutLibraryProfile.h"
#include "SessionBus.h"
#include "SwitchNotifier.h"
#include "WideText.h"

namespace orvane {

namespace {

// A switch that found the mouse busy tries again this often, only while it waits.
constexpr std::chrono::milliseconds kLockRetry{100};

// SIGTERM and SIGINT as a descriptor; they are blocked for the process, so
// they arrive only there.
OwnedDescriptor SignalDescriptor() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Without the block a signal would take its default action and end the process before Run
    // could return.
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    return OwnedDescriptor(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
}

timespec Timespec(std::chrono::milliseconds after) {
    return {time_t(after.count() / 1000), long(after.count() % 1000) * 1000000};
}

// Starts the one-shot settle timer again, or stops it.
void SetTimer(int timer, ProfileFollower::Settle settle, std::chrono::milliseconds after) {
    if (settle == ProfileFollower::Settle::Keep) return;
    itimerspec when{};
    if (settle == ProfileFollower::Settle::Restart) when.it_value = Timespec(after);
    timerfd_settime(timer, 0, &when, nullptr);
}

// Whether a timer expired since it was last read; reading rearms its descriptor.
bool Expired(int timer) {
    uint64_t expirations = 0;
    return read(timer, &expirations, sizeof expirations) > 0;
}

class Follower : public FollowerControl {
public:
    Follower(const FollowerSetup& setup, std::ostream& out, std::ostream& err)
        : m_setup(setup),
          m_out(out),
          m_err(err),
          m_decide(LoadRules()),
          m_following(setup.pausedFile.empty() || !FollowMarker(setup.pausedFile).Present()) {}

    int Run();

    Selection SelectProfile(unsigned profile) override;
    Selection SelectLibraryProfile(const std::string& name) override;
    void SetFollowing(bool following) override;
    // the desktop's reports never end the follower: their source does not disconnect
    void FocusReported() override { TakeFocus(); }
    FollowerState State() const override;

private:
    // One descriptor of the loop and what is done when it is readable: nothing
    // to go on, or the follower's exit status.
    struct Source {
        int fd;
        std::function<std::optional<int>()> ready;
    };

    FollowRules LoadRules() {
        return FollowRules::Load(m_setup.rulesFile, m_setup.record.ProfileNum(),
                                 [this](const std::string& message) { m_err << message << std::endl; });
    }
    std::optional<int> TakeFocus();
    // Notes a mouse that came or left.
    void CheckMouse();
    // Does what waits for the mouse (asking a mouse that came what it holds,
    // the due rule) if its lock is free now, else tries again shortly.
    void Serve();
    // Sends the rule's profile, or puts its library profile into a library
    // slot and sends that; the caller holds the lock.
    void Switch(const RuleTarget& target);
    void SwitchLibrary(const std::string& name);
    // The outcome of putting a library profile into a library slot: the slot
    // and what the line printed calls it, or why it was not put there.
    struct LibraryPut {
        Selection outcome;
        int slot = 0;
        std::string shown;
        std::string why;
    };
    // Puts library profile `name` into the library slot that holds it or was
    // filled longest ago, by its changed pages; the caller holds the lock.
    LibraryPut PutLibrary(const std::string& name);
    // Selects `profile` for the due rule; `what` names it in the line printed.
    void Select(int profile, const std::string& what);
    // Starts the retry timer, repeating every `after`, or stops it (zero).
    void RetryIn(std::chrono::milliseconds after);
    void TakeInput();
    // The due rule's profile while following; paused, nothing is due.
    std::optional<RuleTarget> DueUnlessPaused() {
        if (!m_following) return std::nullopt;
        return m_decide.Due();
    }

    const FollowerSetup& m_setup;
    std::ostream& m_out;
    std::ostream& m_err;
    ProfileFollower m_decide;
    OwnedDescriptor m_settle{timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)};
    OwnedDescriptor m_retry{timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)};
    bool m_attached = false;
    bool m_askMouse = false;  // the mouse came: what it holds is to be asked
    bool m_waiting = false;   // the mouse's lock was refused; the retry timer runs
    bool m_following;
    LibrarySlotChoice m_slots;
};

std::optional<int> Follower::TakeFocus() {
    const FocusDrain drained = m_setup.focus.Drain();
    if (drained == FocusDrain::Disconnected) {
        m_err << "orvanectl: the " << m_setup.focus.Kind() << " display went away" << std::endl;
        return 1;
    }
    if (drained == FocusDrain::Refused) {
        FocusProblem refusal = m_setup.focus.Refusal();
        refusal.text = "cannot see which application has the focus: " + refusal.text;
        m_err << "orvanectl: " << Tagged(refusal) << std::endl;
        return kFollowerSeesNoFocus;
    }
    SetTimer(m_settle.Get(), m_decide.FocusMoved(m_setup.focus.Focused()), m_setup.settle);
    return std::nullopt;
}

void Follower::CheckMouse() {
    const bool attached = m_setup.commands.Attached(m_setup.record);
    const bool arrived = attached && !m_attached;
    m_attached = attached;
    if (!arrived) return;
    m_decide.ForgetMouse();
    m_askMouse = true;
}

void Follower::Serve() {
    std::optional<RuleTarget> due = m_attached ? DueUnlessPaused() : std::nullopt;
    if (!m_attached || (!m_askMouse && !due)) return RetryIn({});
    // the loop never waits for the lock: signals, the focus and the rules stay heard
    std::string whyNot;
    const auto lock = TakeMouse(m_setup.hid, m_setup.record.Model(), "orvanectl follow",
                                std::chrono::milliseconds(0), whyNot);
    if (!lock) {
        if (!m_waiting)
            m_out << (due ? Printable(m_decide.Application().front()) + ": " : std::string())
                  << "waits for the mouse (" << whyNot << ")" << std::endl;
        return RetryIn(kLockRetry);
    }
    RetryIn({});
    if (m_askMouse) {
        m_askMouse = false;
        if (const auto active = m_setup.commands.GetActiveProfile(m_setup.record))
            m_decide.MouseHolds(*active + 1);
        due = DueUnlessPaused();
    }
    if (due) Switch(*due);
}

void Follower::RetryIn(std::chrono::milliseconds after) {
    if (after.count() == 0 && !m_waiting) return;  // stopped already
    m_waiting = after.count() > 0;
    const itimerspec when{Timespec(after), Timespec(after)};
    timerfd_settime(m_retry.Get(), 0, &when, nullptr);
}

void Follower::Switch(const RuleTarget& target) {
    if (target.library.empty()) return Select(target.profile, "profile " + std::to_string(target.profile));
    SwitchLibrary(target.library);
}

void Follower::SwitchLibrary(const std::string& name) {
    const LibraryPut put = PutLibrary(name);
    if (put.outcome == Selection::Selected) return Select(put.slot, put.shown);
    if (put.outcome == Selection::NoMouse) {
        m_attached = false;
        m_decide.ForgetMouse();
        return;
    }
    m_err << "orvanectl: " << Printable(m_decide.Application().front()) << ": " << put.why << std::endl;
    m_decide.Abandon();
}

Follower::LibraryPut Follower::PutLibrary(const std::string& name) {
    const std::string what = "library profile " + PrintableQuoted(name);
    DeviceRecord& record = m_setup.record;
    const ProfileLibrary library = ProfileLibrary::InDataFolder(
        m_setup.rulesFile.parent_path(), record.VendorID, record.ProductID, record.ButtonNum());
    const ProfileLibrary::Listing listing = library.List();
    for (const std::string& problem : listing.problems) m_err << "orvanectl: " << problem << std::endl;
    const ProfileLibrary::Entry* entry = listing.Find(name);
    if (!entry) return {Selection::NoSuchProfile, 0, {}, "there is no " + what};
    if (!m_setup.transfer) return {Selection::Failed, 0, {}, "cannot write " + what};
    record.DiscardReferenceImage();
    record.EnsureReferenceImage();
    const std::vector<uint8_t> working = *record.ReferenceImage;
    const int slot = m_slots.Choose(m_decide.Rules().LibrarySlots(), [&](int s) {
        return ProfileHolds(working, record.ButtonNum(), s - 1, entry->profile.record);
    });
    const LibraryWrite write =
        PutLibraryProfile(record, *m_setup.transfer, m_setup.commands, slot - 1, entry->profile.record);
    if (!write.done) {
        if (!m_setup.commands.Attached(record))
            return {Selection::NoMouse, slot, {}, "no mouse is connected"};
        return {Selection::Failed,
                slot,
                {},
                "putting " + what + " into profile " + std::to_string(slot) + " failed: " + write.why};
    }
    m_slots.Used(slot);
    std::string shown = what + " in profile " + std::to_string(slot);
    if (write.pagesWritten > 0)
        shown += " (wrote " + std::to_string(write.pagesWritten) + " page" +
                 (write.pagesWritten == 1 ? "" : "s") + ")";
    return {Selection::Selected, slot, shown, {}};
}

void Follower::Select(int profile, const std::string& what) {
    const std::string id = Printable(m_decide.Application().front());
    if (!m_setup.commands.SetActiveProfile(m_setup.record, profile - 1)) {
        // a mouse that left meanwhile gets the profile when it is back
        if (!m_setup.commands.Attached(m_setup.record)) {
            m_attached = false;
            m_decide.ForgetMouse();
            return;
        }
        m_err << "orvanectl: " << id << ": selecting profile " << profile << " on the mouse failed"
              << std::endl;
        m_decide.Abandon();
        return;
    }
    m_decide.Applied(profile);
    m_out << id << ": " << what << std::endl;
    if (const auto choice = m_decide.Rules().ChoiceFor(m_decide.Application());
        m_setup.notifier && choice && !choice->otherwise)
        m_setup.notifier->Switched(choice->id, choice->pattern, profile);
}

FollowerControl::Selection Follower::SelectProfile(unsigned profile) {
    if (profile < 1 || profile > unsigned(m_setup.record.ProfileNum())) return Selection::OutOfRange;
    if (!m_setup.commands.Attached(m_setup.record)) return Selection::NoMouse;
    // a bus call never waits: a flood of them would hold SIGTERM and the focus back
    std::string whyNot;
    const auto lock = TakeMouse(m_setup.hid, m_setup.record.Model(), "orvanectl follow",
                                std::chrono::milliseconds(0), whyNot);
    if (!lock) return Selection::Busy;
    if (!m_setup.commands.SetActiveProfile(m_setup.record, int(profile) - 1))
        return m_setup.commands.Attached(m_setup.record) ? Selection::Failed : Selection::NoMouse;
    m_decide.UserChose(int(profile));
    m_out << "profile " << profile << " selected over the session bus" << std::endl;
    return Selection::Selected;
}

FollowerControl::Selection Follower::SelectLibraryProfile(const std::string& name) {
    if (!m_setup.commands.Attached(m_setup.record)) return Selection::NoMouse;
    // as SelectProfile, a bus call never waits for the mouse
    std::string whyNot;
    const auto lock = TakeMouse(m_setup.hid, m_setup.record.Model(), "orvanectl follow",
                                std::chrono::milliseconds(0), whyNot);
    if (!lock) return Selection::Busy;
    const LibraryPut put = PutLibrary(name);
    if (put.outcome != Selection::Selected) {
        if (put.outcome == Selection::Failed) m_err << "orvanectl: " << put.why << std::endl;
        return put.outcome;
    }
    if (!m_setup.commands.SetActiveProfile(m_setup.record, put.slot - 1))
        return m_setup.commands.Attached(m_setup.record) ? Selection::Failed : Selection::NoMouse;
    m_decide.UserChose(put.slot);
    m_out << put.shown << " selected over the session bus" << std::endl;
    return Selection::Selected;
}

void Follower::SetFollowing(bool following) {
    if (following == m_following) return;
    m_following = following;
    if (following) m_decide.Reapply();
    m_out << (following ? "follows the focus again" : "paused") << std::endl;
    std::string error;
    if (!m_setup.pausedFile.empty() && !FollowMarker(m_setup.pausedFile).Set(!following, error))
        m_err << "orvanectl: " << error << "; the next follower follows at its start" << std::endl;
}

FollowerState Follower::State() const {
    FollowerState state;
    const std::optional<int> holds = m_decide.MouseProfile();
    state.activeProfile = m_attached && holds ? unsigned(*holds) : 0;
    state.profileCount = unsigned(m_setup.record.ProfileNum());
    state.mouseConnected = m_attached;
    // what applies to the application the rules decided for last, as the rules are now
    if (const FocusIds& ruled = m_decide.Ruled(); !ruled.empty()) {
        const auto choice = m_decide.Rules().ChoiceFor(ruled);
        state.application = choice ? choice->id : ruled.front();
        // Follow.ini is the user's text, in whatever encoding their editor chose
        state.rule = choice ? WellFormedUtf8(choice->pattern) : std::string(kKeepWord);
    }
    state.following = m_following;
    state.focused = m_setup.focus.Focused();
    state.focusSource = m_setup.focusSourceName;
    return state;
}

void Follower::TakeInput() {
    for (const InputReport& report : m_setup.input.Drain())
        if (const auto profile = AnnouncedProfile(report.bytes.data(), report.bytes.size(), report.deviceName,
                                                  m_setup.record.Model())) {
            m_decide.MouseHolds(*profile + 1);
        }
    CheckMouse();
}

int Follower::Run() {
    std::string error;
    const auto rulesWatcher = FileChangeWatcher::Watch(m_setup.rulesFile, error);
    if (!rulesWatcher)
        m_err << "orvanectl: " << error << "; changes to the rules need a restart" << std::endl;
    if (!m_following) m_out << "paused, as it was left" << std::endl;
    const OwnedDescriptor signals = SignalDescriptor();
    m_setup.input.Register();
    if (m_setup.service) m_setup.service->SetControl(this);
    SetTimer(m_settle.Get(), m_decide.FocusMoved(m_setup.focus.Focused()), m_setup.settle);
    CheckMouse();
    // callers that saw the name appear may ask at once
    if (m_setup.service) m_setup.service->Update(State());

    // signals first: SIGTERM ends the follower whatever else waits
    const std::vector<Source> sources = {
        {signals.Get(), [] { return std::optional<int>(0); }},
        {m_setup.focus.Fd(), [this] { return TakeFocus(); }},
        {m_settle.Get(),
         [this] {
             if (Expired(m_settle.Get())) m_decide.Settled();
             return std::nullopt;
         }},
        {m_retry.Get(),
         [this] {
             Expired(m_retry.Get());
             return std::nullopt;
         }},
        {m_setup.input.Fd(),
         [this] {
             TakeInput();
             return std::nullopt;
         }},
        {rulesWatcher ? rulesWatcher->Descriptor() : -1,
         [&] {
             if (rulesWatcher->TakeChanges()) m_decide.SetRules(LoadRules());
             return std::nullopt;
         }},
    };
    std::vector<pollfd> fds;
    for (const Source& source : sources) fds.push_back({source.fd, POLLIN, 0});
    // the bus last: what it asks for changes as its connection has work queued
    fds.push_back({-1, 0, 0});
    for (;;) {
        if (m_setup.bus && !m_setup.bus->Process()) {
            m_err << "orvanectl: the session bus went away" << std::endl;
            return 1;
        }
        // whatever woke the loop, or a call the bus brought, may have made a
        // switch due or freed the mouse
        Serve();
        if (m_setup.service) m_setup.service->Update(State());
        if (m_setup.bus) fds.back() = m_setup.bus->Wait();
        if (poll(fds.data(), fds.size(), m_setup.bus ? m_setup.bus->WaitMilliseconds() : -1) < 0) {
            if (errno == EINTR) continue;
            m_err << "orvanectl: waiting for events failed" << std::endl;
            return 1;
        }
        for (size_t i = 0; i < sources.size(); ++i)
            if (fds[i].revents)
                if (const auto status = sources[i].ready()) return *status;
    }
}

}  // namespace

int RunFollower(const FollowerSetup& setup, std::ostream& out, std::ostream& err) {
    const int status = Follower(setup, out, err).Run();
    if (setup.service) setup.service->SetControl(nullptr);
    return status;
}

}  // namespace orvane
