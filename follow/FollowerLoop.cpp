/*
 * Turns focus, timer, input, rules and signal events into profile switches on the mouse. Focus
 * events feed ProfileFollower, whose answer arms or stops the settle timer; when that expires,
 * ApplyRule asks it for a profile and Switch sends it under the mouse lock. Input reports tell it
 * what the mouse chose itself and are the occasion to notice the mouse coming back. The rules and
 * ProfileFollower count profiles from 1, the mouse's side from 0, so a number is shifted by one
 * wherever it crosses.
 */
#include "FollowerLoop.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>

#include <csignal>
#include <ostream>

#include "DeviceRecord.h"
#include "FileChangeWatcher.h"
#include "FocusSource.h"
#include "FollowRules.h"
#include "InputReportReader.h"
#include "InterruptedTransfer.h"
#include "MouseLock.h"
#include "OwnedDescriptor.h"
#include "ProfileAnnouncement.h"
#include "ProfileFollower.h"

namespace orvane {

namespace {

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

// Starts the one-shot settle timer again, or stops it.
void SetTimer(int timer, ProfileFollower::Settle settle, std::chrono::milliseconds after) {
    if (settle == ProfileFollower::Settle::Keep) return;
    // A zero time disarms a timerfd, which is what Stop needs, and the zero interval makes it fire
    // once. For Restart `after` must therefore be above zero: 1500 ms becomes 1 s and 500000000
    // ns.
    itimerspec when{};
    if (settle == ProfileFollower::Settle::Restart) {
        when.it_value.tv_sec = after.count() / 1000;
        when.it_value.tv_nsec = (after.count() % 1000) * 1000000;
    }
    timerfd_settime(timer, 0, &when, nullptr);
}

class Follower {
public:
    Follower(const FollowerSetup& setup, std::ostream& out, std::ostream& err)
        : m_setup(setup), m_out(out), m_err(err), m_decide(LoadRules()) {}

    int Run();

private:
    FollowRules LoadRules() {
        return FollowRules::Load(m_setup.rulesFile, m_setup.record.ProfileNum(),
                                 [this](const std::string& message) { m_err << message << std::endl; });
    }
    // Asks the mouse's profile when it has just come, then applies the rule.
    void CheckMouse();
    // The settled application's rule, when the mouse needs it.
    void ApplyRule();
    // Sends the rule's profile; the caller holds the lock.
    void Switch(int profile);
    std::optional<MouseLock> Lock();
    void TakeInput();

    // The setup and the streams are declared before m_decide because its initializer calls
    // LoadRules, which reads the setup and may write to m_err.
    const FollowerSetup& m_setup;
    std::ostream& m_out;
    std::ostream& m_err;
    ProfileFollower m_decide;
    bool m_attached = false;
};

std::optional<MouseLock> Follower::Lock() {
    std::string whyNot;
    auto lock = TakeMouse(m_setup.hid, m_setup.record.Model(), "orvanectl follow", whyNot);
    if (!lock) m_err << "orvanectl: " << whyNot << std::endl;
    return lock;
}

void Follower::CheckMouse() {
    const bool attached = m_setup.commands.Attached(m_setup.record);
    const bool arrived = attached && !m_attached;
    m_attached = attached;
    if (!arrived) return;
    // Forgetting comes before the lock, so when the mouse is busy no stale profile is kept and the
    // rule stays open for a later settle.
    m_decide.ForgetMouse();
    const auto lock = Lock();
    if (!lock) return;
    // A mouse that reports profile 1 is recorded as holding 2, so a rule for 2 then sends nothing.
    // This has to come before Settled, which compares with it.
    if (const auto active = m_setup.commands.GetActiveProfile(m_setup.record)) m_decide.MouseHolds(*active + 1);
    if (const auto profile = m_decide.Settled()) Switch(*profile);
}

void Follower::ApplyRule() {
    if (!m_attached) return;
    const auto profile = m_decide.Settled();
    if (!profile) return;
    if (const auto lock = Lock()) Switch(*profile);
}

void Follower::Switch(int profile) {
    // Settled gives a profile only for an application with at least one id, so front() is valid
    // here.
    const std::string& id = m_decide.Application().front();
    if (!m_setup.commands.SetActiveProfile(m_setup.record, profile - 1)) {
        // a mouse that left meanwhile gets the profile when it is back
        if (!m_setup.commands.Attached(m_setup.record)) {
            m_attached = false;
            m_decide.ForgetMouse();
            return;
        }
        m_err << "orvanectl: " << id << ": selecting profile " << profile << " on the mouse failed" << std::endl;
        return;
    }
    m_decide.MouseHolds(profile);
    m_out << id << ": profile " << profile << std::endl;
}

void Follower::TakeInput() {
    // The last announcement in the batch stands. CheckMouse follows, so a mouse that has just come
    // back is asked afresh.
    for (const InputReport& report : m_setup.input.Drain())
        if (const auto profile = AnnouncedProfile(report.bytes.data(), report.bytes.size(), report.deviceName,
                                                  m_setup.record.Model()))
            m_decide.MouseHolds(*profile + 1);
    CheckMouse();
}

int Follower::Run() {
    std::string error;
    const auto rulesWatcher = FileChangeWatcher::Watch(m_setup.rulesFile, error);
    if (!rulesWatcher) m_err << "orvanectl: " << error << "; changes to the rules need a restart" << std::endl;
    const OwnedDescriptor signals = SignalDescriptor();
    const OwnedDescriptor settle(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK));
    m_setup.input.Register();
    SetTimer(settle.Get(), m_decide.FocusMoved(m_setup.focus.Focused()), m_setup.settle);
    CheckMouse();

    enum { kSignals, kFocus, kSettle, kInput, kRules, kCount };
    // The order must match the enum. poll ignores a descriptor of -1 and leaves its revents 0, so
    // without a watcher the rules branch is not taken.
    pollfd fds[kCount] = {{signals.Get(), POLLIN, 0},
                          {m_setup.focus.Fd(), POLLIN, 0},
                          {settle.Get(), POLLIN, 0},
                          {m_setup.input.Fd(), POLLIN, 0},
                          {rulesWatcher ? rulesWatcher->Descriptor() : -1, POLLIN, 0}};
    for (;;) {
        if (poll(fds, kCount, -1) < 0) {
            if (errno == EINTR) continue;
            m_err << "orvanectl: waiting for events failed" << std::endl;
            return 1;
        }
        if (fds[kSignals].revents) return 0;
        if (fds[kFocus].revents) {
            if (m_setup.focus.Drain() == FocusDrain::Disconnected) {
                m_err << "orvanectl: the " << m_setup.focus.Kind() << " display went away" << std::endl;
                return 1;
            }
            // This runs before the timer's turn: setting the timer clears an expiry from the same
            // round, so the read below finds nothing and no rule is applied too early.
            SetTimer(settle.Get(), m_decide.FocusMoved(m_setup.focus.Focused()), m_setup.settle);
        }
        if (fds[kSettle].revents) {
            uint64_t expirations = 0;
            if (read(settle.Get(), &expirations, sizeof expirations) > 0) ApplyRule();
        }
        if (fds[kInput].revents) TakeInput();
        // New rules leave an application that is already settled alone; they count from the next
        // focus on another application or the mouse's return.
        if (fds[kRules].revents && rulesWatcher->TakeChanges()) m_decide.SetRules(LoadRules());
    }
}

}  // namespace

int RunFollower(const FollowerSetup& setup, std::ostream& out, std::ostream& err) {
    return Follower(setup, out, err).Run();
}

}  // namespace orvane
