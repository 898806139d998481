/*
 * Answers one request line to the virtual mouse. Handle splits the line into words, offers them to
 * the loader's requests, then chooses by the verb and the number of words. The reply starts as
 * kBadRequest and is replaced only once a request is understood, so an unknown verb or a bad
 * argument just falls through to the return. exist, set and get go to the replay when there is
 * one, otherwise to the mouse itself.
 */
#include "MouseRequests.h"

#include <optional>
#include <vector>

#include "HexText.h"
#include "LoaderRequests.h"
#include "ReplayMouse.h"
#include "VirtualMouse.h"

namespace orvane {

namespace {

// Splits at spaces, taking a run of them as one and dropping those at either end: " page  3 "
// gives "page" and "3". The words are views into `line` and are valid only as long as its text is.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) break;
        // After the last word find returns npos, the largest size_t, which min turns into the end
        // of the line.
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Takes one to four hex digits for each part, so "1" is 0x0001; nothing comes back unless both
// parts are valid.
std::optional<DeviceAddress> Address(std::string_view vendor, std::string_view product) {
    const auto v = ParseHexNumber(vendor, 4, 0xFFFF);
    const auto p = ParseHexNumber(product, 4, 0xFFFF);
    if (!v || !p) return std::nullopt;
    return DeviceAddress{uint16_t(*v), uint16_t(*p)};
}

std::string Hex16(uint16_t v) {
    // High byte first, whatever the host's byte order: 0x1209 becomes "1209".
    const uint8_t bytes[2] = {uint8_t(v >> 8), uint8_t(v)};
    return ToHex(bytes, 2);
}

std::string IdsText(DeviceAddress a) { return Hex16(a.vendor) + ":" + Hex16(a.product); }

// One log entry as space-separated fields: arrival, direction, report bytes, gap, required pause
// and flags. An entry both early and refused ends in "er"; one without flags ends in "-", so the
// number of fields stays the same.
std::string LogLine(const ReportLogEntry& e) {
    std::string flags;
    if (e.early) flags += 'e';
    if (e.refused) flags += 'r';
    if (e.failed) flags += 'f';
    if (flags.empty()) flags = "-";
    return std::to_string(e.arrivalUs) + (e.kind == ReportLogEntry::Kind::Set ? " set " : " get ") +
           ToHex(e.report.data(), e.report.size()) + " " + std::to_string(e.gapUs) + " " +
           std::to_string(e.requiredPauseMs) + " " + flags;
}

const std::string kOk = "ok";
const std::string kFail = "fail";
const std::string kBadRequest = "fail unknown or malformed request";

}  // namespace

MouseRequests::Outcome MouseRequests::Handle(std::string_view line) {
    const auto w = Words(line);
    Outcome out{kBadRequest};
    // The verb is read from w[0] next, so a line that is empty or all spaces must end here.
    if (w.empty()) return out;
    const std::string_view verb = w[0];
    if (HandleLoaderRequest(m_mouse.Loader(), w, out.reply)) return out;

    // The word count is part of the match: a "set" with three words passes by here, matches
    // nothing below and keeps the bad request reply.
    if ((verb == "exist" && w.size() == 3) || ((verb == "set" || verb == "get") && w.size() == 4)) {
        const auto address = Address(w[1], w[2]);
        Report report{};
        // FromHex wants exactly two digits for each byte of the report, so a shorter or longer one
        // is refused before the mouse sees it. exist has no fourth word and leaves the report
        // zeroed.
        if (!address || (w.size() == 4 && !FromHex(w[3], report.data(), report.size()))) return out;
        bool taken;
        if (verb == "exist") {
            taken = m_replay ? m_replay->Exists(*address) : m_mouse.Exists(*address);
        } else if (verb == "set") {
            taken = m_replay ? m_replay->Set(*address, report) : m_mouse.Set(*address, report);
        } else {
            // get brings a report along too: the same buffer goes into Get and is printed as the
            // reply.
            taken = m_replay ? m_replay->Get(*address, report) : m_mouse.Get(*address, report);
        }
        // A bare "fail" means a well-formed request that was not taken; a malformed one has the
        // longer text.
        out.reply = !taken ? kFail : verb == "get" ? kOk + " " + ToHex(report.data(), report.size()) : kOk;
        return out;
    }
    if (w.size() == 1) {
        if (verb == "subscribe") {
            // Replaces the whole outcome. The second field is set here alone, the third by quit
            // alone.
            out = {kOk, true, false};
        } else if (verb == "detach" || verb == "attach") {
            m_mouse.SetAttached(verb == "attach");
            out.reply = kOk;
        } else if (verb == "replay") {
            out.reply = m_replay ? "ok " + m_replay->Progress() : kFail + " not replaying";
        } else if (verb == "clear-faults") {
            m_mouse.ClearFaults();
            out.reply = kOk;
        } else if (verb == "counters") {
            const ReportCounters& c = m_mouse.Counters();
            out.reply = "ok reports=" + std::to_string(c.reports) + " sets=" + std::to_string(c.sets) +
                        " gets=" + std::to_string(c.gets) + " early=" + std::to_string(c.early) +
                        " refused=" + std::to_string(c.refused) + " failed=" + std::to_string(c.failed);
        } else if (verb == "log") {
            // The count comes first, so a reader knows how many lines follow: two entries give "ok
            // 2" and two more lines.
            out.reply = "ok " + std::to_string(m_mouse.Log().size());
            for (const ReportLogEntry& e : m_mouse.Log()) out.reply += "\n" + LogLine(e);
        } else if (verb == "clear-log") {
            m_mouse.ClearLog();
            out.reply = kOk;
        } else if (verb == "state") {
            const auto& ids = m_mouse.Ids();
            out.reply = "ok ids=" + IdsText(ids.ids) + " loader=" + IdsText(ids.loaderIds) +
                        " bus=" + IdsText(m_mouse.BusIds()) + " hw=" + ToHex(&ids.hardwareVersion, 1) +
                        " fw=" + ToHex(&ids.firmwareVersion, 1) +
                        " active=" + std::to_string(m_mouse.ActiveProfile()) +
                        " attached=" + (m_mouse.Attached() ? "1" : "0") +
                        " access=" + (m_mouse.AccessOpen() ? "1" : "0") +
                        " mode=" + (m_mouse.Loader().LoaderMode() ? "loader" : "normal");
        } else if (verb == "save") {
            out.reply = m_save() ? kOk : kFail + " cannot write the state file";
        } else if (verb == "quit") {
            m_save();
            out = {kOk, false, true};
        }
        return out;
    }
    if (w.size() == 2) {
        // Parsed ahead for the verbs that take a number from 0 to 255. It is empty for "strict on"
        // or "fail-report 300", so those two verbs are tested before the check of `number`.
        const auto number = ParseDecimal(w[1], 255);
        if (verb == "strict" && (w[1] == "on" || w[1] == "off")) {
            m_mouse.SetStrict(w[1] == "on");
            out.reply = kOk;
        } else if (verb == "fail-report") {
            const auto nth = ParseDecimal(w[1], 1000000);
            // Zero is no valid count here and keeps the bad request reply.
            if (nth && *nth > 0) {
                m_mouse.FailReport(*nth);
                out.reply = kOk;
            }
        } else if (!number) {
            // Below this branch `number` has a value and can be dereferenced.
            return out;
        } else if (verb == "profile-report") {
            m_mouse.ChooseProfile(*number);
            out.reply = kOk;
        } else if (verb == "set-active") {
            m_mouse.SetActiveProfile(*number);
            // The profile is already set in the mouse at this point: a fail here tells of the
            // state file alone.
            out.reply = m_save() ? kOk : kFail + " cannot write the state file";
        } else if (verb == "page") {
            const auto page = m_mouse.PageAt(*number);
            out.reply = "ok " + ToHex(page.data(), page.size());
        } else if (verb == "checksum") {
            out.reply = "ok " + Hex16(m_mouse.Checksum(*number));
        }
        return out;
    }
    if (w.size() == 3) {
        if (verb == "fake-identity") {
            const auto address = Address(w[1], w[2]);
            if (address) {
                m_mouse.FakeIdentity(*address);
                out.reply = kOk;
            }
        } else if (verb == "set-versions") {
            const auto hw = ParseHexNumber(w[1], 2, 0xFF);
            const auto fw = ParseHexNumber(w[2], 2, 0xFF);
            // Both versions must parse before either is set: "12 a" gives 0x12 and 0x0A, while "12
            // xyz" changes nothing.
            if (hw && fw) {
                m_mouse.SetVersions(uint8_t(*hw), uint8_t(*fw));
                out.reply = m_save() ? kOk : kFail + " cannot write the state file";
            }
        }
    }
    return out;
}

}  // namespace orvane
