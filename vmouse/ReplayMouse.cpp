/*
 * Plays a recorded session back to a caller, with a strict virtual mouse underneath to judge the
 * pauses. A set or get must pass Exists() and then Expected(), which compares it with the
 * recording at m_next; only a match advances m_next and reaches the mouse underneath. The caller
 * then gets the recorded result, unless that mouse refused the report as early. A mismatch sets
 * m_differed, which makes Exists() false from then on and so ends the replay.
 */
#include "ReplayMouse.h"

#include <cstring>

#include "FirmwareProtocol.h"
#include "HexText.h"

namespace orvane {

namespace {

// Takes the first address seen on each side, mouse and loader. A side that the recording lacks
// keeps the defaults of Identity.
VirtualMouse::Identity RecordedIdentity(const std::vector<RecordedReport>& reports) {
    VirtualMouse::Identity identity;
    bool mouseSeen = false;
    bool loaderSeen = false;
    for (const RecordedReport& r : reports) {
        if (!r.loader && !mouseSeen) {
            identity.ids = r.address;
            mouseSeen = true;
        }
        if (r.loader && !loaderSeen) {
            identity.loaderIds = r.address;
            loaderSeen = true;
        }
    }
    return identity;
}

const char* KindWord(RecordedReport::Kind kind) { return kind == RecordedReport::Kind::Set ? "set" : "get"; }

std::string Hex(const Report& report) { return ToHex(report.data(), report.size()); }

}  // namespace

// RecordedIdentity() must read m_reports, as the parameter has been moved from by then; this
// relies on m_reports being declared before m_mouse.
ReplayMouse::ReplayMouse(std::vector<RecordedReport> reports, Say say, Clock::time_point start)
    : m_reports(std::move(reports)), m_say(std::move(say)), m_mouse(RecordedIdentity(m_reports), start) {
    m_mouse.SetStrict(true);
    // a recording that begins at the loader (a download that found the mouse
    // in its loader) finds it there: restarted into it, and back, before the start
    if (!m_reports.empty() && m_reports.front().loader) {
        // Dated back so that the restart's absence is over by `start`: with an absence of 1500 ms
        // the switch happens 1501 ms earlier.
        const auto before = start - std::chrono::milliseconds(m_mouse.Loader().Settings().restartAbsenceMs + 1);
        m_mouse.Set(m_mouse.Ids().ids, LoaderReport(kEnterLoader), before);
        m_mouse.ClearLog();
    }
}

bool ReplayMouse::Exists(DeviceAddress address, Clock::time_point now) const {
    return !m_differed && m_mouse.Exists(address, now);
}

void ReplayMouse::Differ(const std::string& expected, const Report& got) {
    m_differed = true;
    m_say("replay: report " + std::to_string(m_next + 1) + ": expected " + expected + ", got " + Hex(got));
}

bool ReplayMouse::Expected(RecordedReport::Kind kind, DeviceAddress address, const Report& report) {
    if (m_next >= m_reports.size()) {
        Differ("no more reports", report);
        return false;
    }
    const RecordedReport& recorded = m_reports[m_next];
    if (recorded.kind != kind || !(recorded.address == address)) {
        // the same bytes may go out as the other kind or to the other node:
        // the message then names both
        m_differed = true;
        m_say("replay: report " + std::to_string(m_next + 1) + ": expected " + KindWord(recorded.kind) + " " +
              Hex(recorded.report) + (recorded.loader ? " to the loader" : " to the mouse") + ", got " +
              KindWord(kind) + " " + Hex(report));
        return false;
    }
    if (recorded.report != report) {
        Differ(Hex(recorded.report), report);
        return false;
    }
    return true;
}

// Callers advance m_next first, so here it is already the one-based number of the report that
// arrived. A refused report therefore uses up its place in the recording.
bool ReplayMouse::CameEarly(int refusedBefore) {
    if (m_mouse.Counters().refused == refusedBefore) return false;
    const ReportLogEntry& entry = m_mouse.Log().back();
    m_say("replay: report " + std::to_string(m_next) + " came " + std::to_string(entry.gapUs) +
          " us after the one before, which needs " + std::to_string(entry.requiredPauseMs) + " ms: refused");
    return true;
}

bool ReplayMouse::Set(DeviceAddress address, const Report& report, Clock::time_point now) {
    if (!Exists(address, now) || !Expected(RecordedReport::Kind::Set, address, report)) return false;
    const RecordedReport& recorded = m_reports[m_next++];
    const int refused = m_mouse.Counters().refused;
    m_mouse.Set(address, report, now);
    // CameEarly() stands first so that a refusal is reported even where the recorded call failed
    // as well.
    return !CameEarly(refused) && recorded.ok;
}

bool ReplayMouse::Get(DeviceAddress address, Report& report, Clock::time_point now) {
    if (!Exists(address, now) || !Expected(RecordedReport::Kind::Get, address, report)) return false;
    const RecordedReport& recorded = m_reports[m_next++];
    const int refused = m_mouse.Counters().refused;
    // The mouse underneath answers into a copy, so its own answer never reaches the caller and
    // `report` keeps the request when the call fails.
    Report underneath = report;
    m_mouse.Get(address, underneath, now);
    if (CameEarly(refused)) return false;
    if (!recorded.ok) return false;
    // the loader's busy answers decide its pauses; the recorded mouse's count them
    if (m_mouse.Loader().LoaderMode() && recorded.answer[1] == kFirmwareCommand) {
        const bool busy = recorded.answer[2] == kStatusBusy[0] && recorded.answer[3] == kStatusBusy[1];
        m_mouse.RequirePauseAfterLast(busy ? kBusyStatusPauseMs : 0);
    }
    report = recorded.answer;
    return true;
}

// Once all is replayed, next is one past total: 3 reports taken of 3 give next=4 total=3.
std::string ReplayMouse::Progress() const {
    return "next=" + std::to_string(m_next + 1) + " total=" + std::to_string(m_reports.size()) +
           " differed=" + (m_differed ? "1" : "0") + " early=" + std::to_string(m_mouse.Counters().early);
}

}  // namespace orvane
