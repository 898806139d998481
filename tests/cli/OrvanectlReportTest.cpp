// orvanectl report against the strict virtual mouse, and the mouse vmouse
// --from-report makes of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CtlFixture.h"

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Page 0 and two pages for each of the five profiles: 1 + 5 * 2.
constexpr int kSamplePageCount = 11;

class OrvanectlReport : public CtlFixture {
protected:
    OrvanectlReport() : CtlFixture("orvanectl-report") {}

    // Expects exit status 0 even where parts could not be read, since those gaps are named inside
    // the report and on stderr. The parser is told not to throw, so a broken file shows up as a
    // failed check with its text. The stderr text stays in lastErr for the caller.
    nlohmann::json Report(const fs::path& file) {
        const CtlRun run = RunCtl({"report", file.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        std::ifstream in(file);
        const auto report = nlohmann::json::parse(in, nullptr, false);
        EXPECT_FALSE(report.is_discarded()) << Slurp(file);
        lastErr = run.err;
        return report;
    }
    std::string lastErr;
};

TEST_F(OrvanectlReport, HoldsTheMouseIdentityVersionsAndEveryPageAndMakesTheSameMouseAgain) {
    StartInProgramFolder();
    ASSERT_EQ(Mouse("set-versions 03 21"), "ok");
    // The virtual mouse counts profiles from 0 and the report from 1, so active 2 appears as
    // active_profile 3.
    ASSERT_EQ(Mouse("set-active 2"), "ok");
    const fs::path file = mouse.folder / "report.json";
    const auto report = Report(file);
    EXPECT_NE(report["about"].get<std::string>().find("nothing private beyond"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600)) << "the pages carry typed strings";
    EXPECT_EQ(report["program"]["version"], "2.0.0");
    const auto& facts = report["mouse"];
    EXPECT_EQ(facts["attached"], true);
    EXPECT_EQ(facts["identity"], "1209:0001");
    EXPECT_EQ(facts["versions"]["hardware"], "03");
    EXPECT_EQ(facts["versions"]["firmware"], "21");
    EXPECT_EQ(facts["active_profile"], 3);
    EXPECT_FALSE(facts.contains("not_read")) << facts["not_read"];
    ASSERT_EQ(facts["pages"].size(), size_t(kSamplePageCount));
    const auto& sums = report["working_file"]["checksums"];
    ASSERT_EQ(sums.size(), size_t(kSamplePageCount));
    std::vector<std::string> pages;
    // Three checksums must agree for each page: the page's own in the report, the one the mouse
    // reported, and the working file's. The virtual mouse's own bytes are put aside to compare
    // with the mouse rebuilt later.
    for (int k = 0; k < kSamplePageCount; ++k) {
        const auto& page = facts["pages"][size_t(k)];
        EXPECT_EQ(page["page"], k);
        EXPECT_EQ(page["checksum"], page["reported_checksum"]) << "page " << k;
        EXPECT_EQ(page["checksum"], sums[size_t(k)]["checksum"]) << "page " << k;
        pages.push_back(Mouse("page " + std::to_string(k)));
    }
    // as read: the segments a page travels as, the mouse's own bytes
    EXPECT_EQ("ok " + facts["pages"][1]["bytes"].get<std::string>(), pages[1]);

    // The control client is tied to the first mouse's socket, so it is dropped before the stop and
    // made anew after the second start. The report lies in mouse.folder, which has to outlast Stop
    // because the second mouse is built from it.
    control.reset();
    mouse.Stop();
    std::string error;
    ASSERT_TRUE(mouse.Start(kBuiltFolder, {"--from-report", file.string(), "--strict"}, error)) << error;
    control = std::make_unique<LineClient>(mouse.Socket());
    // 59 is the length of the expected text, which leaves out the rest of the state line; a longer
    // expectation needs a longer cut.
    EXPECT_EQ(Mouse("state").substr(0, 59), "ok ids=1209:0001 loader=1209:0002 bus=1209:0001 hw=03 fw=21");
    // Counted from 0 again: the report's profile 3 has come back as 2.
    EXPECT_NE(Mouse("state").find(" active=2 "), std::string::npos);
    for (int k = 0; k < kSamplePageCount; ++k)
        EXPECT_EQ(Mouse("page " + std::to_string(k)), pages[size_t(k)]);
    // The working file has not changed since the first mouse, so equality here means the rebuilt
    // one answers orvanectl as the first did.
    const CtlRun status = RunCtl({"status"});
    EXPECT_EQ(status.status, 0) << status.out << status.err;
    EXPECT_NE(status.out.find("pages: equal to the working file"), std::string::npos) << status.out;
}

TEST_F(OrvanectlReport, WithoutAMouseSaysWhatItCouldNotReadAndStillWritesTheRest) {
    StartInProgramFolder();
    ASSERT_EQ(Mouse("detach"), "ok");
    const auto report = Report(mouse.folder / "report.json");
    EXPECT_EQ(report["mouse"]["attached"], false);
    EXPECT_EQ(report["mouse"]["loader_attached"], false);
    EXPECT_EQ(report["mouse"]["not_read"][0], "the mouse is not attached");
    // The working file's checksums need no mouse, so a detached one must not cost the report this
    // part.
    EXPECT_EQ(report["working_file"]["checksums"].size(), size_t(kSamplePageCount));
    EXPECT_TRUE(report["focus"].contains("not_read")) << "no display";
    EXPECT_NE(lastErr.find("not read: mouse: the mouse is not attached"), std::string::npos) << lastErr;
}

TEST_F(OrvanectlReport, GivesNoChecksumsOfADamagedWorkingFile) {
    StartInProgramFolder();
    // Well-formed XML with a root that is not a configuration: the damage is found in the
    // contents, not by the parser.
    std::ofstream(working, std::ios::trunc) << "<Foo/>";
    const auto report = Report(mouse.folder / "report.json");
    EXPECT_FALSE(report["working_file"].contains("checksums")) << "they would be those of zeros";
    ASSERT_TRUE(report["working_file"].contains("not_read"));
    const std::string why = report["working_file"]["not_read"][0];
    EXPECT_NE(why.find("__working.xml is damaged: "), std::string::npos) << why;
    EXPECT_NE(lastErr.find("not read: working_file: "), std::string::npos) << lastErr;
    EXPECT_EQ(report["mouse"]["pages"].size(), size_t(kSamplePageCount)) << "the mouse is read all the same";
}

TEST_F(OrvanectlReport, CarriesTheLastRecording) {
    StartInProgramFolder();
    const fs::path recording = mouse.folder / "status.rec";
    // The report is told nothing of this path; it has to find the most recent recording by itself.
    ASSERT_EQ(RunCtl({"--record", recording.string(), "status"}).status, 0);
    const auto report = Report(mouse.folder / "report.json");
    EXPECT_EQ(report["last_recording"]["path"], recording.string());
    const auto& lines = report["last_recording"]["lines"];
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], "orvane-recording 1");
    std::ifstream in(recording);
    std::string line;
    // i counts the lines of the file; comparing it with the array's size afterwards also catches
    // lines the report has beyond them.
    size_t i = 0;
    while (std::getline(in, line)) EXPECT_EQ(lines[i++], line);
    EXPECT_EQ(i, lines.size());
}

// a file name is any bytes, and a report is UTF-8: a byte that is none becomes U+FFFD
TEST_F(OrvanectlReport, CarriesARecordingWhoseNameIsNoUtf8) {
    StartInProgramFolder();
    // The byte 0xFF cannot occur in UTF-8, so copying the name unchanged would make the report
    // invalid.
    const fs::path recording = mouse.folder / "status-\xff.rec";
    ASSERT_EQ(RunCtl({"--record", recording.string(), "status"}).status, 0);
    const auto report = Report(mouse.folder / "report.json");
    EXPECT_EQ(report["last_recording"]["path"], (mouse.folder / "status-\xEF\xBF\xBD.rec").string());
    // Only the name shown is altered; the recording is still opened under its real bytes, or its
    // lines would be missing.
    EXPECT_EQ(report["last_recording"]["lines"][0], "orvane-recording 1");
}

TEST_F(OrvanectlReport, VmouseRefusesAFileThatIsNoReport) {
    MakeProgramFolder();
    const fs::path file = mouse.folder / "not-a-report.json";
    // Three stages of wrong input: JSON that does not close, a mouse object without contents, and
    // identity present but a page of a single byte.
    for (const char* text :
         {"{", "{\"mouse\": {}}",
          "{\"mouse\": {\"model_ids\": \"1209:0001\", \"pages\": [{\"page\": 0, \"bytes\": \"00\"}]}}"}) {
        std::ofstream(file, std::ios::trunc) << text;
        std::string error;
        EXPECT_FALSE(mouse.Start(kBuiltFolder, {"--from-report", file.string()}, error)) << text;
        // Stopped after each case, so the next start does not depend on how far the refused one
        // got.
        mouse.Stop();
    }
}

}  // namespace
