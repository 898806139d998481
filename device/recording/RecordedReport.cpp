/*
 * Turns the text of a recording back into reports. The header line must match whole; then each
 * line that is not empty or a comment is split into seven words and checked field by field. The
 * first bad line ends the parse with nothing returned, so a caller gets the whole recording or
 * none of it.
 */
#include "RecordedReport.h"

#include <charconv>
#include <sstream>

#include "RecordingFormat.h"

namespace orvane {

namespace {

bool ParseHexBytes(const std::string& text, uint8_t* bytes, size_t count) {
    if (text.size() != 2 * count) return false;
    for (size_t i = 0; i < count; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 2 * i;
        const auto [end, failed] = std::from_chars(first, first + 2, value, 16);
        // The conversion stops at the first character that is no digit and still succeeds: "4g"
        // would pass as 4 without the check on `end`.
        if (failed != std::errc() || end != first + 2) return false;
        bytes[i] = uint8_t(value);
    }
    return true;
}

bool ParseId(const std::string& text, uint16_t& id) {
    uint8_t bytes[2];
    if (!ParseHexBytes(text, bytes, 2)) return false;
    // The high byte comes first: "12ab" gives 0x12 and 0xab, so 0x12ab.
    id = uint16_t(bytes[0] << 8 | bytes[1]);
    return true;
}

bool ParseLine(const std::string& line, RecordedReport& out) {
    std::istringstream words(line);
    std::string time, node, vendor, product, kind, report, outcome, rest;
    if (!(words >> time >> node >> vendor >> product >> kind >> report >> outcome) || (words >> rest))
        return false;
    const auto [end, failed] = std::from_chars(time.data(), time.data() + time.size(), out.timeUs);
    if (failed != std::errc() || end != time.data() + time.size() || out.timeUs < 0) return false;
    if (node != "mouse" && node != "loader") return false;
    out.loader = node == "loader";
    if (!ParseId(vendor, out.address.vendor) || !ParseId(product, out.address.product)) return false;
    if (kind != "set" && kind != "get") return false;
    out.kind = kind == "set" ? RecordedReport::Kind::Set : RecordedReport::Kind::Get;
    if (!ParseHexBytes(report, out.report.data(), out.report.size())) return false;
    // A word other than "fail" counts as ok only for now: a set must then say "ok", and a get must
    // give its answer in hex.
    out.ok = outcome != "fail";
    if (out.kind == RecordedReport::Kind::Set) return outcome == "ok" || outcome == "fail";
    return !out.ok || ParseHexBytes(outcome, out.answer.data(), out.answer.size());
}

}  // namespace

std::optional<std::vector<RecordedReport>> ParseRecording(std::istream& in, std::string& error) {
    std::string line;
    if (!std::getline(in, line) || line != kRecordingHeader) {
        error = std::string("not a recording: the first line is not \"") + kRecordingHeader + "\"";
        return std::nullopt;
    }
    std::vector<RecordedReport> reports;
    for (int number = 2; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        RecordedReport report;
        if (!ParseLine(line, report)) {
            error = "line " + std::to_string(number) + " is not understood";
            return std::nullopt;
        }
        reports.push_back(report);
    }
    return reports;
}

}  // namespace orvane
