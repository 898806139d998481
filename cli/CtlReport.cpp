/*
 * Gathers facts about the program, the system and the mouse into one JSON object and writes it to
 * a file. Run fills the sections one after another, and a section that cannot be read gets a
 * "not_read" entry in place of its facts, so one failure does not stop the rest. After the file is
 * written, CollectNotRead walks the finished object and repeats those entries on standard error.
 * Only a failure to write the file makes the exit status a failure.
 */
#include "CtlReport.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "AtomicFile.h"
#include "CtlSession.h"
#include "DeviceRecord.h"
#include "FocusSourceChoice.h"
#include "HidrawFacts.h"
#include "InterruptedTransfer.h"
#include "LastRecording.h"
#include "MouseFacts.h"
#include "SessionBus.h"
#include "SystemFacts.h"

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// This text goes into the report itself and tells the user what it contains, so a section added in
// Run has to be named here too.
constexpr const char* kAbout =
    "A report of orvanectl for a bug report. It holds the facts listed in it and nothing private beyond "
    "them: the program's version and build; the kernel, distribution, desktop and session type; the hidraw "
    "nodes of the mouse's vendor with their permissions, udev tags and report descriptors; the mouse's "
    "identity, versions, active profile and memory pages; the working file's page checksums; the focus "
    "source; and the last recording of the reports exchanged with the mouse, when one was made.";

// A report waits for another program's work on the mouse only briefly: it is
// asked for when something is wrong, perhaps with a program that hangs.
constexpr std::chrono::seconds kLockWait{5};

// Works without a session bus: `bus` is then null, the candidates are still asked for, and the
// reason is kept under "session_bus". That key is present only when the bus could not be opened
// and some candidate was found.
Json FocusFacts() {
    std::string noBus, error;
    const auto bus = SessionBus::Open(noBus);
    const auto kinds = FocusSourceCandidates(bus.get(), error);
    Json facts;
    if (kinds.empty()) {
        facts["not_read"] = error;
        return facts;
    }
    // The candidates come in order, and the first one is reported as the source.
    facts["source"] = FocusSourceName(kinds.front());
    Json all = Json::array();
    for (const FocusSourceKind kind : kinds) all.push_back(FocusSourceName(kind));
    facts["candidates"] = all;
    if (!bus) facts["session_bus"] = noBus;
    return facts;
}

// Without a recording the section is a JSON null and not a "not_read", so it adds no line on
// standard error.
Json RecordingFacts(const std::filesystem::path& dataFolder) {
    const auto path = LastRecording(dataFolder);
    if (!path) return nullptr;
    Json facts;
    facts["path"] = path->string();
    std::ifstream in(*path);
    // The path was found a moment ago, but the file may have been removed since, or cannot be
    // opened.
    if (!in) {
        facts["not_read"] = "the file is gone";
        return facts;
    }
    Json lines = Json::array();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    facts["lines"] = lines;
    return facts;
}

// Every "not_read" of the report, with where it stands, for standard error.
void CollectNotRead(const Json& node, const std::string& where, std::vector<std::string>& out) {
    // Goes down through objects and arrays and builds the place as it goes; texts, numbers and
    // null end the descent. {"mouse": {"not_read": ["busy"]}} yields "mouse: busy". Each entry has
    // to be a text or an array of texts, as get<std::string> throws on other types.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "not_read") {
                if (value.is_array())
                    for (const auto& what : value) out.push_back(where + ": " + what.get<std::string>());
                else
                    out.push_back(where + ": " + value.get<std::string>());
            } else {
                // The top level has an empty place, so its keys get no leading dot: "mouse", then
                // "mouse.pages" for a key pages below it.
                CollectNotRead(value, where.empty() ? key : where + "." + key, out);
            }
        }
    } else if (node.is_array()) {
        // Elements are named by their index from 0, so the second element of "hidraw" is
        // "hidraw[1]".
        for (size_t i = 0; i < node.size(); ++i)
            CollectNotRead(node[i], where + "[" + std::to_string(i) + "]", out);
    }
}

}  // namespace

int CtlReport::Run(const std::filesystem::path& path) {
    DeviceRecord& record = m_context.record;
    // Json is the ordered kind, so the sections stand in the file in the order they are set here.
    Json report;
    report["about"] = kAbout;
    report["program"] = {
        {"name", "orvanectl"}, {"version", ORVANE_VERSION_TEXT}, {"build", ORVANE_BUILD_TEXT}};
    report["system"] = SystemFacts();
    // The record has two vendor IDs, its own and the loader's, and nodes of both are asked for.
    report["hidraw"] = HidrawFacts({record.VendorID, record.LoaderVendorID});

    std::string whyNot;
    // The lock object lives until Run returns, so it outlasts the reading of the mouse. If it is
    // not had within kLockWait, the reason takes the place of the mouse's facts and the report
    // goes on.
    const auto lock = TakeMouse(m_context.hid, record.Model(), "orvanectl report", kLockWait, whyNot);
    if (lock)
        report["mouse"] = MouseFacts(record, m_context.transfer, m_context.commands, m_context.hid);
    else
        report["mouse"] = {{"not_read", Json::array({whyNot})}};
    char modelFolder[64];
    std::snprintf(modelFolder, sizeof modelFolder, "Database/VID%.4x_PID%.4x/__working.xml",
                  unsigned(record.VendorID), unsigned(record.ProductID));
    // The path is given even when the file did not load, so the reader knows which file the
    // problem concerns.
    Json workingFile = {{"file", (m_context.dataFolder / modelFolder).string()}};
    // a working file that did not load left the image without its configuration
    if (record.WorkingFileAtStart)
        workingFile["checksums"] = WorkingFileChecksums(record);
    else
        workingFile["not_read"] = Json::array({record.WorkingFileAtStart.Problem()});
    report["working_file"] = workingFile;
    report["focus"] = FocusFacts();
    report["last_recording"] = RecordingFacts(m_context.dataFolder);

    // what other programs and the file system gave (names, paths, lines) need
    // not be UTF-8, which JSON is: such a byte becomes U+FFFD
    const std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace);
    // the pages carry the configuration's bytes, the keys of typed strings among them
    if (!WriteFileReplacing(path, text + "\n", 0600)) {
        // No report exists at the path named, so the list of unread facts is not printed either.
        m_err << "orvanectl: cannot write " << path.string() << "\n";
        return CtlSession::kFailed;
    }
    std::vector<std::string> notRead;
    CollectNotRead(report, "", notRead);
    // An incomplete report still counts as success: these lines only tell the user what is absent
    // from it.
    for (const auto& what : notRead) m_err << "orvanectl: report: not read: " << what << "\n";
    m_out << "wrote " << path.string() << "\n";
    return CtlSession::kOk;
}

}  // namespace orvane
