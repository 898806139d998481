// Recordings that vmouse --replay reads, and reports of orvanectl that vmouse
// --from-report reads: the fuzzed bytes are both files. A recording read is
// replayed report for report, in time, as the program that made it would send
// it, and the replay must take each one; a report read makes a mouse whose
// pages are those of the report.
#include <chrono>
#include <sstream>
#include <string>

#include "FuzzWorkspace.h"
#include "RecordedReport.h"
#include "ReplayMouse.h"
#include "ReportImport.h"

using namespace orvane;
using orvane::fuzz::Fail;

namespace {

void Replay(const std::vector<RecordedReport>& reports) {
    const auto start = ReplayMouse::Clock::now();
    std::string said;
    ReplayMouse replay(
        reports, [&said](const std::string& line) { said += line; }, start);
    // five seconds between reports outlast every pause and every restart
    auto now = start;
    for (const RecordedReport& r : reports) {
        now += std::chrono::seconds(5);
        if (!replay.Exists(r.address, now)) return;  // a loader the mouse underneath never entered
        Report report = r.report;
        const bool ok = r.kind == RecordedReport::Kind::Set ? replay.Set(r.address, report, now)
                                                            : replay.Get(r.address, report, now);
        if (!said.empty()) Fail("a report as recorded was taken for a difference");
        if (ok != r.ok) Fail("a report did not end as recorded");
        if (ok && r.kind == RecordedReport::Kind::Get && report != r.answer)
            Fail("a get was not answered as recorded");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream recording(text);
    std::string error;
    if (const auto reports = ParseRecording(recording, error)) {
        Replay(*reports);
    } else if (error.empty()) {
        Fail("a refused recording says nothing");
    }
    std::istringstream report(text);
    VirtualMouse mouse;
    if (!ImportReportText(report, mouse, error) && error.empty()) Fail("a refused report says nothing");
    return 0;
}
