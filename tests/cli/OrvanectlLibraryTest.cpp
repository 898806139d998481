// orvanectl's profile library against a strict virtual mouse: profiles kept from
// the working file go into a profile of the mouse by their changed pages only,
// the working file stays equal to the mouse, and the other profiles keep every
// byte; a write cut off leaves the working file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CtlFixture.h"

using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// Page 0 belongs to no profile, so profile p has pages 2p-1 and 2p: profile 5 has pages 9 and 10.
constexpr int kPageNum = 2;  // of the sample model, whose five profiles have ten buttons each
// Compared as a whole string, so a single report of either kind since the last clear-log fails the
// check.
constexpr const char* kNoTraffic = "ok reports=0 sets=0 gets=0 early=0 refused=0 failed=0";

// Every test starts with the virtual mouse attached and a program folder of its own; the library's
// files lie in a folder below that of the model.
class OrvanectlLibrary : public CtlFixture {
protected:
    OrvanectlLibrary() : CtlFixture("orvanectl-library") {}
    void SetUp() override {
        StartInProgramFolder();
        library = folder / kModel / "Library";
    }

    // The mouse's button pages of profiles 1 to `profiles`.
    std::vector<std::string> ButtonPages(int profiles) {
        // Asked over the control line of the virtual mouse, not through orvanectl, so the answer
        // does not depend on the program under test.
        std::vector<std::string> pages;
        for (int page = 1; page <= profiles * kPageNum; ++page)
            pages.push_back(Mouse("page " + std::to_string(page)));
        return pages;
    }
    // No report went out early or was refused since the last clear-log.
    void ExpectNoneEarlyOrRefused() {
        // Only the end of the line is compared: how many reports a load needs is left open, but
        // one that came early, was refused or failed is an error.
        const std::string counters = Mouse("counters");
        EXPECT_NE(counters.find("early=0 refused=0 failed=0"), std::string::npos) << counters;
    }

    fs::path library;
};

TEST_F(OrvanectlLibrary, LoadWritesOnlyTheChangedPagesAndKeepsTheWorkingFileEqual) {
    // The counters run on from start-up, so they are cleared before each step whose traffic is
    // judged.
    ASSERT_EQ(Mouse("clear-log"), "ok");
    CtlRun r = RunCtl({"library", "save", "Quake", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "saved 'Quake' from profile 2 of the working configuration\n");
    ASSERT_EQ(RunCtl({"library", "save", "Half-Life 2", "3"}).status, 0);
    EXPECT_EQ(Mouse("counters"), kNoTraffic) << "saving does not talk to the mouse";
    EXPECT_EQ(RunCtl({"library"}).out,
              "Half-Life 2: 2400 x 2400 DPI, in profile 3\nQuake: 1600 x 1600 DPI, in profile 2\nlibrary "
              "slots: 5\n");

    // Pages 1 to 8, taken before the first load; both loads into profile 5 are compared with this
    // one snapshot.
    const std::vector<std::string> before = ButtonPages(4);
    ASSERT_EQ(Mouse("clear-log"), "ok");
    // The name is matched without regard to case, and the answer gives it as the library spells
    // it.
    r = RunCtl({"library", "load", "quake", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote 'Quake' into profile 5: 2 changed pages\n");
    ExpectNoneEarlyOrRefused();
    EXPECT_EQ(ButtonPages(4), before) << "profiles 1-4 keep every byte";
    // status exits with 0 when mouse and working file agree, so the load must have brought its
    // pages into both.
    EXPECT_EQ(RunCtl({"status"}).status, 0) << "the working file equals the mouse";
    EXPECT_EQ(RunCtl({"library"}).out,
              "Half-Life 2: 2400 x 2400 DPI, in profile 3\n"
              "Quake: 1600 x 1600 DPI, in profile 2, in profile 5\nlibrary slots: 5\n");

    ASSERT_EQ(Mouse("clear-log"), "ok");
    r = RunCtl({"library", "load", "Quake", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "profile 5 holds 'Quake' already; nothing to write\n");
    // The six reports are three sets and three gets: even with nothing to write, the load asks the
    // mouse instead of relying on the working file alone.
    EXPECT_EQ(Mouse("counters"), "ok reports=6 sets=3 gets=3 early=0 refused=0 failed=0")
        << "the checksums of profile 5's pages asked, no page written again";

    ASSERT_EQ(Mouse("clear-log"), "ok");
    // Now profile 5 holds another library profile, so the load has to replace its pages and still
    // leave pages 1 to 8 alone.
    r = RunCtl({"library", "load", "Half-Life 2", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectNoneEarlyOrRefused();
    EXPECT_EQ(ButtonPages(4), before);
    EXPECT_EQ(RunCtl({"status"}).status, 0);
}

TEST_F(OrvanectlLibrary, AWriteCutOffLeavesTheWorkingFileAsItWas) {
    ASSERT_EQ(RunCtl({"library", "save", "Quake", "2"}).status, 0);
    const std::string workingBefore = Slurp(working);
    // The break comes after page 9 has gone over and while page 10 is under way, so profile 5 ends
    // up part new, part old.
    ASSERT_EQ(Mouse("fail-report 40"), "ok");  // inside the second page
    const CtlRun cut = RunCtl({"library", "load", "Quake", "5"});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err,
              "orvanectl: writing the changed pages to the mouse failed; the working file is as it was\n");
    // A load that fails must not leave its new pages in the working file, or the file would claim
    // a state the mouse does not have.
    EXPECT_EQ(Slurp(working), workingBefore);
    EXPECT_EQ(RunCtl({"status"}).status, 3) << "the mouse differs from the working file";
    EXPECT_EQ(RunCtl({"library"}).out.find("in profile 5"), std::string::npos)
        << "a half-written profile is not listed as held";

    // every page the cut write may have reached differs from the working file, so the next load writes it
    // whole
    const CtlRun again = RunCtl({"library", "load", "Quake", "5"});
    // The repeated load needs no repair step in between: the same command finishes what was cut
    // off.
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(RunCtl({"status"}).status, 0);
}

TEST_F(OrvanectlLibrary, AProfileHalfWrittenOverTheOneTheWorkingFileNamesIsWrittenAgain) {
    ASSERT_EQ(RunCtl({"library", "save", "Quake", "2"}).status, 0);
    ASSERT_EQ(RunCtl({"library", "save", "Half-Life 2", "3"}).status, 0);
    ASSERT_EQ(RunCtl({"library", "load", "Quake", "5"}).status, 0);
    ASSERT_EQ(Mouse("fail-report 40"), "ok");
    // Page 9 is now that of Half-Life 2 and page 10 is torn, while the working file still holds
    // Quake for both.
    ASSERT_EQ(RunCtl({"library", "load", "Half-Life 2", "5"}).status, 1);
    // the working file still says profile 5 holds Quake; the mouse holds part of each
    EXPECT_EQ(RunCtl({"status"}).status, 3);
    ASSERT_EQ(Mouse("clear-log"), "ok");
    const CtlRun again = RunCtl({"library", "load", "Quake", "5"});
    ASSERT_EQ(again.status, 0) << again.err;
    // Compared with the working file alone, Quake would seem to be in place and nothing would be
    // written. Asked of the mouse, both pages differ, hence 2 changed pages.
    EXPECT_EQ(again.out, "wrote 'Quake' into profile 5: 2 changed pages\n");
    ExpectNoneEarlyOrRefused();
    EXPECT_EQ(RunCtl({"status"}).status, 0);
}

TEST_F(OrvanectlLibrary, ChangesAndTheirExitStatuses) {
    ASSERT_EQ(Mouse("clear-log"), "ok");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // The cases run in order on one library, so each relies on those before it: Quake becomes
    // Quake III, Doom is saved, fails to take that name in other case, and is removed once. Status
    // 2 is for arguments that are wrong in themselves, status 1 for well-formed ones that the
    // library or a file cannot satisfy.
    const Case cases[] = {
        {{"library", "save", "Quake", "2"}, 0, ""},
        {{"library", "save", "12", "2"},
         2,
         "orvanectl: library save: '12' cannot be a name: a name is not a number alone, which names a "
         "profile of "
         "the mouse\n"},
        {{"library", "save", "Doom", "6"}, 2, "orvanectl: library takes a profile from 1 to 5, not '6'\n"},
        {{"library", "load", "Doom", "5"}, 1, "orvanectl: the library has no profile 'Doom'\n"},
        {{"library", "rename", "quake", "Quake III"}, 0, ""},
        {{"library", "save", "Doom", "1"}, 0, ""},
        {{"library", "rename", "Doom", "QUAKE iii"},
         1,
         "orvanectl: the library has a profile 'Quake III' already\n"},
        {{"library", "remove", "doom"}, 0, ""},
        {{"library", "remove", "doom"}, 1, "orvanectl: the library has no profile 'doom'\n"},
        {{"library", "slots", "4,5"}, 0, ""},
        {{"library", "slots", "0"},
         2,
         "orvanectl: library slots: the library slots are profiles from 1 to 5 separated by commas, not 0\n"},
        {{"library", "export", "Quake III", (folder / "q3.xml").string()}, 0, ""},
        {{"library", "import", (folder / "q3.xml").string(), "Quake Live"}, 0, ""},
        {{"library", "import", (folder / "missing.xml").string()},
         1,
         "orvanectl: cannot read " + (folder / "missing.xml").string() + " as a library profile\n"},
    };
    for (const Case& c : cases) {
        const CtlRun r = RunCtl(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[2] << ": " << r.err;
        // On success only the status is checked here; the listing below shows what the commands
        // did.
        if (c.status != 0) {
            EXPECT_EQ(r.err, c.err);
        }
    }
    // An unknown subcommand and a save without its profile are both wrong usage.
    EXPECT_EQ(RunCtl({"library", "frobnicate", "x"}).status, 2);
    EXPECT_EQ(RunCtl({"library", "save", "x"}).status, 2);
    EXPECT_EQ(Mouse("counters"), kNoTraffic) << "only load talks to the mouse";
    // Quake Live was imported from the export of Quake III, so both have the same contents, and
    // both are listed in profile 2: the match goes by contents, not by name.
    EXPECT_EQ(RunCtl({"library"}).out,
              "Quake III: 1600 x 1600 DPI, in profile 2\n"
              "Quake Live: 1600 x 1600 DPI, in profile 2\nlibrary slots: 4,5\n");
    // The slots are kept in Follow.ini, beside the rules, not in the library folder.
    EXPECT_NE(Slurp(folder / "Follow.ini").find("LibrarySlots=4,5\n"), std::string::npos);
}

TEST_F(OrvanectlLibrary, ADamagedFileIsNamedAndKept) {
    ASSERT_EQ(RunCtl({"library", "save", "Quake", "2"}).status, 0);
    // Cut off inside an attribute, so the XML parser itself rejects it.
    std::ofstream(library / "7.xml") << "<LibraryProfile Name=";
    const CtlRun listed = RunCtl({"library"});
    // A damaged file does not fail the listing: the intact profiles go to stdout, the complaint to
    // stderr.
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "Quake: 1600 x 1600 DPI, in profile 2\nlibrary slots: 5\n");
    EXPECT_EQ(listed.err,
              "orvanectl: " + (library / "7.xml").string() +
                  ": it is not well-formed XML (Error parsing element attribute); it is skipped and kept "
                  "as it is\n");
    // A later save must pick another file than 7.xml, and importing the damaged file must fail
    // without changing it.
    ASSERT_EQ(RunCtl({"library", "save", "Doom", "1"}).status, 0);
    ASSERT_EQ(RunCtl({"library", "import", (library / "7.xml").string()}).status, 1);
    EXPECT_EQ(Slurp(library / "7.xml"), "<LibraryProfile Name=");
}

TEST_F(OrvanectlLibrary, RulesNameLibraryProfilesThatExist) {
    ASSERT_EQ(RunCtl({"library", "save", "Quake III", "2"}).status, 0);
    // The pattern and the profile name are separate: quake* is kept as typed, while quake iii is
    // looked up without regard to case and stored as Quake III.
    EXPECT_EQ(RunCtl({"rule", "add", "quake*", "quake iii"}).status, 0);
    // A rule for a name the library lacks is refused and not stored, so doom is absent from the
    // listing below.
    EXPECT_EQ(RunCtl({"rule", "add", "doom", "Doom"}).err, "orvanectl: the library has no profile 'Doom'\n");
    EXPECT_EQ(RunCtl({"rule", "otherwise", "QUAKE III"}).status, 0);
    // A number names a profile of the mouse directly, which is why a library profile cannot be
    // called by a number alone.
    EXPECT_EQ(RunCtl({"rule", "add", "gimp", "3"}).status, 0);
    EXPECT_EQ(
        RunCtl({"rules"}).out,
        "quake*: library profile 'Quake III'\ngimp: profile 3\notherwise: library profile 'Quake III'\n");
    EXPECT_NE(Slurp(folder / "Follow.ini").find("quake*=Quake III\ngimp=3\n"), std::string::npos)
        << "the name as the library spells it, numbers as they are";
}

}  // namespace
