#include "GamescopeNesting.h"

#include <strings.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "GamescopeFocusSource.h"
#include "NestedGamescopeDisplay.h"

namespace orvane {

namespace {

void Watch(int epoll, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
}

// gamescope's SDL window on the desktop is of class "gamescope"
bool IsGamescopeWindow(const FocusIds& ids) {
    return std::any_of(ids.begin(), ids.end(),
                       [](const std::string& id) { return strcasecmp(id.c_str(), "gamescope") == 0; });
}

}  // namespace

GamescopeNesting::GamescopeNesting(std::unique_ptr<FocusSource> desktop)
    : m_desktop(std::move(desktop)),
      m_wake(epoll_create1(EPOLL_CLOEXEC)),
      m_retry(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
    Watch(m_wake, m_desktop->Fd());
    Watch(m_wake, m_retry);
    LookInside(true);
}

GamescopeNesting::~GamescopeNesting() {
    CloseInside();
    close(m_retry);
    close(m_wake);
}

const FocusIds& GamescopeNesting::Focused() const {
    return m_inside && !m_inside->Focused().empty() ? m_inside->Focused() : m_desktop->Focused();
}

const char* GamescopeNesting::Inside() const { return m_inside ? kGamescopeSourceName : nullptr; }

FocusDrain GamescopeNesting::Drain() {
    const FocusIds before = Focused();
    uint64_t expirations = 0;
    const bool retryDue = read(m_retry, &expirations, sizeof expirations) > 0;
    const FocusDrain desktop = m_desktop->Drain();
    if (desktop == FocusDrain::Disconnected || desktop == FocusDrain::Refused) return desktop;
    // the nested gamescope ending leaves the desktop: its window's ids count again
    if (m_inside && m_inside->Drain() == FocusDrain::Disconnected) CloseInside();
    LookInside(retryDue);
    return Focused() == before ? FocusDrain::Unchanged : FocusDrain::Changed;
}

void GamescopeNesting::LookInside(bool retryDue) {
    if (!IsGamescopeWindow(m_desktop->Focused())) {
        CloseInside();
        m_looked = false;
        return Retry(false);
    }
    // the desktop wakes for much besides the focus: processes are read only
    // when another gamescope window has the focus, or the wait is over
    const std::optional<int> told = m_desktop->FocusedProcess();
    if (m_looked && told == m_toldProcess && (m_inside || !retryDue)) return;
    CloseInside();
    m_looked = true;
    m_toldProcess = told;
    // a desktop that does not tell the window's process: the one gamescope running
    const std::optional<int> process = told ? told : OnlyGamescopeProcess();
    const std::string display = process ? NestedGamescopeDisplay(*process) : std::string();
    FocusProblem ignored;
    if (!display.empty()) m_inside = GamescopeFocusSource::Open(display, ignored);
    if (m_inside) Watch(m_wake, m_inside->Fd());
    Retry(!m_inside);
}

void GamescopeNesting::CloseInside() {
    if (!m_inside) return;
    epoll_ctl(m_wake, EPOLL_CTL_DEL, m_inside->Fd(), nullptr);
    m_inside.reset();
}

void GamescopeNesting::Retry(bool on) {
    if (on == m_retrying) return;
    m_retrying = on;
    itimerspec when{};
    if (on) when.it_value = when.it_interval = {1, 0};
    timerfd_settime(m_retry, 0, &when, nullptr);
}

}  // namespace orvane
