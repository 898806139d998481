#include "FocusReports.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "WideText.h"

namespace orvane {

FocusReports::FocusReports() : m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

FocusReports::~FocusReports() {
    if (m_wake >= 0) close(m_wake);
}

void FocusReports::Report(FocusIds ids) {
    // the bus carries UTF-8 only, but a desktop's plug-in is another program
    for (std::string& id : ids) id = WellFormedUtf8(id);
    m_reported = std::move(ids);
    m_heard = true;
    const uint64_t one = 1;
    // the counter only saturates, which still leaves it readable
    (void)!write(m_wake, &one, sizeof one);
}

FocusDrain FocusReports::Drain() {
    uint64_t count = 0;
    (void)!read(m_wake, &count, sizeof count);
    if (m_reported == m_focused) return FocusDrain::Unchanged;
    m_focused = m_reported;
    return FocusDrain::Changed;
}

}  // namespace orvane
