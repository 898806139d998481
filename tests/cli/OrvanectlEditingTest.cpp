// orvanectl's editing commands (show, button, dpi) and its profile files (export,
// import) from a program folder of its own against the vmouse program: the pages that
// reached the mouse, the working file and what the commands say.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CtlFixture.h"
#include "HexText.h"
#include "OrvaneRecords.h"
#include "PageLayout.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// the model: 5 profiles of 10 buttons on 2 pages each
constexpr int kProfiles = 5;
constexpr int kButtons = 10;
// Must match the model that the mouse runs with, because both directions, unpacking its pages and
// building pages to compare, go through this layout.
const PageLayout kLayout(kProfiles, 2, kButtons);

// A step as (UsageID, Usage, MiniSec).
using Step = std::array<int, 3>;

// Takes the button by value and returns it changed, so fields not named here, such as BtnIndex,
// keep what the mouse had. Steps past the given ones become zero, so a step left over from an
// earlier function shows as a difference in the page.
ButtonHeader WithFunction(ButtonHeader button, uint8_t funId, uint8_t funExt, uint8_t buttonSize,
                          const std::vector<Step>& steps) {
    button.FunID = funId;
    button.FunExt = funExt;
    button.ButtonSize = buttonSize;
    for (size_t i = 0; i < kStepsPerButton; ++i)
        button.Steps[i] = i < steps.size()
                              ? UsageRecord{uint8_t(steps[i][0]), uint8_t(steps[i][1]), uint16_t(steps[i][2])}
                              : UsageRecord{};
    return button;
}

// Press and release of a mouse button, 20 ms each, as the show command prints them: 00.02s.
const std::vector<Step> kClick = {{0x4D, 0x80, 2}, {0x4D, 0x00, 2}};

// Runs the real orvanectl and checks it from outside. A test takes the mouse's pages as an image,
// changes in it what the command should change, runs the command and compares all pages with that
// image. The mouse is asked over its control connection, apart from the way orvanectl reaches it.
// Each test starts its own mouse and copies the model anew, so edits do not carry over to the next
// test.
class OrvanectlEditing : public CtlFixture {
protected:
    OrvanectlEditing() : CtlFixture("orvanectl-editing") {}
    // The German files are for the tests that call UseLanguage; without a Setup.ini the output is
    // expected in English.
    void SetUp() override { StartInProgramFolder({"English", "German"}); }

    // Reports the mouse took since the last clear-log.
    int ReportCount() {
        // The number follows a three-character prefix in the reply.
        const int count = std::atoi(Mouse("log").c_str() + 3);
        // The log's lines come after the reply. They must be read off here, or the next request
        // would take one of them for its answer.
        for (int i = 0; i < count; ++i) control->ReadLine();
        return count;
    }
    // Reads one page as the mouse holds it: hex digits behind a three-character prefix. The length
    // is tested first, so that a short reply such as an error fails the check with its text
    // instead of being cut. After a failure the test goes on with whatever bytes were converted.
    std::vector<uint8_t> Page(int page) {
        const std::string reply = Mouse("page " + std::to_string(page));
        std::vector<uint8_t> bytes(kPageBytes);
        EXPECT_TRUE(reply.size() > 3 &&
                    FromHex(std::string_view(reply).substr(3), bytes.data(), bytes.size()))
            << reply;
        return bytes;
    }
    // The configuration the mouse's pages hold.
    std::vector<uint8_t> MouseImage() {
        std::vector<uint8_t> image(ImageSize(kProfiles, kButtons));
        for (int page = 0; page < kLayout.PageCount(); ++page) {
            const std::vector<uint8_t> bytes = Page(page);
            // The device header is copied from page 0 alone; Unpack puts the rest of each page in
            // its place in the image.
            if (page == 0) std::memcpy(DeviceHeaderOf(image.data()), bytes.data(), sizeof(DeviceHeader));
            kLayout.Unpack(bytes.data(), page, image.data());
        }
        return image;
    }
    // Every page of the mouse is the page built from `image`.
    void ExpectMouseHolds(const std::vector<uint8_t>& image) {
        // Goes the other way from MouseImage and compares whole pages, so a wrong byte anywhere in
        // a page fails, also outside the button that was edited. The page number in the message
        // tells where.
        std::vector<uint8_t> built(kPageBytes);
        for (int page = 0; page < kLayout.PageCount(); ++page) {
            kLayout.Build(image.data(), page, built.data());
            EXPECT_EQ(Page(page), built) << "page " << page;
        }
    }
    void ExpectMouseEqualsWorkingFile() {
        // Lets orvanectl itself compare the mouse with the file. This finds an edit that reached
        // the mouse but was not saved, which the page checks alone would miss.
        const CtlRun r = RunCtl({"status"});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("pages: equal to the working file"), std::string::npos) << r.out;
    }
    void UseLanguage(const std::string& language) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the next command reads it.
        std::ofstream(folder / "Setup.ini") << "[SystemInfo.Desc]\nLanguage=" << language << "\n";
    }
};

struct FunctionCase {
    std::vector<std::string> words;  // after "button 3"
    uint8_t funId, funExt, buttonSize;
    std::vector<Step> steps;
};

TEST_F(OrvanectlEditing, ButtonGivesEachFunctionAndOnlyItsPageChanges) {
    // Times are in units of 10 ms: the hold of 150 ms gives 15 for the press, and the release
    // keeps the default 2. A macro or string has a size of four bytes per step, so four steps give
    // 16, while the double click has four steps and the size 8. Profile 3 is stored from zero, as
    // 2.
    const FunctionCase cases[] = {
        {{"off"}, 0x00, 0, 0, {}},
        {{"left"}, 0x01, 0, 8, kClick},
        {{"right", "--mode", "continue"}, 0x21, 1, 8, kClick},
        {{"middle"}, 0x01, 2, 8, kClick},
        {{"button4"}, 0x01, 3, 8, kClick},
        {{"button5"}, 0x01, 4, 8, kClick},
        {{"double"}, 0x01, 5, 8, {{0x4D, 0x80, 2}, {0x4D, 0x00, 2}, {0x4D, 0x80, 2}, {0x4D, 0x00, 2}}},
        {{"key", "F5", "150"}, 0x03, 0, 8, {{0x3E, 0x80, 15}, {0x3E, 0x00, 2}}},
        {{"macro", "+LCtrl", "c", "100ms", "-LCtrl"},
         0x04,
         0,
         16,
         {{0xE0, 0x80, 2}, {0x06, 0x80, 2}, {0x06, 0x00, 10}, {0xE0, 0x00, 2}}},
        {{"string", "Ab1!"},
         0x05,
         0,
         16,
         {{0x04, 0x00, 0}, {0x05, 0x80, 0}, {0x1E, 0x00, 0}, {0x1E, 0x80, 0}}},
        {{"profile", "3"}, 0x0A, 2, 0, {}},
    };
    for (const FunctionCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        // Read anew for each case, since the cases build on each other: the button starts with the
        // function the last one gave it.
        std::vector<uint8_t> expected = MouseImage();
        // Both indexes count from zero: profile 1 and button 3. The reference points into the
        // image, so assigning to it changes the expected pages.
        ButtonHeader& button = *ButtonHeaderOf(expected.data(), kButtons, 0, 2);
        button = WithFunction(button, c.funId, c.funExt, c.buttonSize, c.steps);

        std::vector<std::string> args = {"--profile", "1", "button", "3"};
        args.insert(args.end(), c.words.begin(), c.words.end());
        const CtlRun r = RunCtl(args);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        // A profile takes two pages and a button lies in one of them, so writing more than one
        // page would mean that unchanged data was sent as well.
        EXPECT_NE(r.out.find("wrote 1 changed page"), std::string::npos) << r.out;
        ExpectMouseHolds(expected);
    }
    ExpectMouseEqualsWorkingFile();
}

TEST_F(OrvanectlEditing, ModeAloneChangesOnlyTheClickModeAndSelectsTheProfile) {
    std::vector<uint8_t> expected = MouseImage();
    ButtonHeader& singleKey = *ButtonHeaderOf(expected.data(), kButtons, 1, 8);  // F5 in the working file
    // Guards the assumption about the sample file. Toggle is 0x40, so the single key 0x03 becomes
    // 0x43, with its key and its time untouched.
    ASSERT_EQ(singleKey.FunID, 0x03);
    singleKey.FunID = 0x43;
    CtlRun r = RunCtl({"button", "9", "--mode", "toggle", "--profile", "2"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ExpectMouseHolds(expected);
    // The mouse counts profiles from zero, so active=1 is profile 2: editing a profile also makes
    // it the active one. The next command relies on this, as it names no profile.
    EXPECT_NE(Mouse("state").find("active=1"), std::string::npos) << "applied as the window does";

    // without --profile the mouse's active profile is edited
    singleKey.FunID = 0x03;
    r = RunCtl({"button", "9", "--mode", "normal"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ExpectMouseHolds(expected);
    ExpectMouseEqualsWorkingFile();
}

TEST_F(OrvanectlEditing, DpiSetsTheResolutionInThePanelsSteps) {
    std::vector<uint8_t> expected = MouseImage();
    ProfileHeader& second = *ProfileHeaderOf(expected.data(), kButtons, 1);
    // Rates count hundreds of DPI: 1200 gives 12 and 1600 gives 16.
    second.X_Rate = 12;
    second.Y_Rate = 16;
    CtlRun r = RunCtl({"--profile", "2", "dpi", "1200", "1600"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ExpectMouseHolds(expected);

    // the ends of the model's range, 400 to 3200; Y follows X when not given
    for (const auto& [dpi, rate] : {std::pair{"3200", 32}, std::pair{"400", 4}}) {
        second.X_Rate = second.Y_Rate = uint8_t(rate);
        // No profile is named, so this edits profile 2, which the command before the loop made
        // active.
        r = RunCtl({"dpi", dpi});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        ExpectMouseHolds(expected);
    }
    ExpectMouseEqualsWorkingFile();
}

TEST_F(OrvanectlEditing, RefusalsGiveTheEnglishMessageAndWriteNothing) {
    UseLanguage("German");  // the messages stay English all the same
    const std::string before = Slurp(working);
    const std::string needOneButton =
        "Each profile needs one button with the left click. Give the left click to another button first.";
    const std::string notSupported = "This mouse does not support this function. Please choose another one.";
    // The first three would take away the only plain left click of profile 1: by switching it off,
    // by another function, or by a mode alone. Button 6 of profile 1 already has Switch DPI in the
    // sample model, as the show test finds, yet assigning it is refused there as on a button
    // without it.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--profile", "1", "button", "1", "off"}, needOneButton},
        {{"--profile", "1", "button", "1", "macro", "A"}, needOneButton},
        {{"--profile", "1", "button", "1", "--mode", "toggle"}, needOneButton},
        {{"--profile", "1", "button", "6", "switch-dpi"}, notSupported},
        {{"--profile", "3", "button", "2", "switch-dpi"}, notSupported},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        // Cleared before each command, so that the count below covers this command alone.
        ASSERT_EQ(Mouse("clear-log"), "ok");
        const CtlRun r = RunCtl(args);
        // Status 1 stands for a well-formed edit that the rules refuse; malformed words give 2, as
        // in the next test.
        EXPECT_EQ(r.status, 1);
        // Compares all of standard error, so a further line or a German text would fail.
        EXPECT_EQ(r.err, "orvanectl: " + message + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReportCount(), 0);
        EXPECT_EQ(Slurp(working), before);
    }
}

TEST_F(OrvanectlEditing, MalformedEditsExitTwoNamingTheFaultAndWriteNothing) {
    const std::string before = Slurp(working);
    // Nine plain key names give 18 steps, two over the 16 that a button holds. 350 is below the
    // range and off the steps of 100, 3300 is only too high and 850 only off the steps. The hold
    // mode and profile 6 are well-formed words that do not suit the button or the model, and they
    // exit with 2 as well.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"button", "1", "macro", "A", "B", "C", "D", "E", "F", "G", "H", "I"}, "18 steps"},
        {{"button", "1", "string", "Ab c"}, "' '"},
        {{"button", "1", "string", "abcdefghijklmnopq"}, "17 characters"},
        {{"button", "2", "key", "Foo"}, "'Foo'"},
        {{"button", "2", "macro", "A", "15ms"}, "'15ms'"},
        {{"button", "11", "left"}, "'11'"},
        {{"button", "2", "profile", "6"}, "'6'"},
        {{"button", "2", "fly"}, "'fly'"},
        {{"button", "2", "--mode", "fast"}, "'fast'"},
        {{"--profile", "1", "button", "10", "--mode", "hold"}, "--mode"},  // a macro has no hold
        {{"--profile", "6", "button", "2", "left"}, "--profile 6"},
        {{"dpi", "350"}, "'350'"},
        {{"dpi", "3300"}, "'3300'"},
        {{"dpi", "850"}, "'850'"},
    };
    for (const auto& [args, named] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        ASSERT_EQ(Mouse("clear-log"), "ok");
        const CtlRun r = RunCtl(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(named), std::string::npos) << r.err;
        EXPECT_EQ(ReportCount(), 0);
        // The file must stay the same byte for byte; rewriting it with equal settings but another
        // layout would fail too.
        EXPECT_EQ(Slurp(working), before);
    }
}

TEST_F(OrvanectlEditing, WithoutTheMouseEditsAreRefusedSoTheWorkingFileKeepsMatchingIt) {
    const std::string before = Slurp(working);
    // Takes the mouse away from orvanectl while its control connection stays open.
    ASSERT_EQ(Mouse("detach"), "ok");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"button", "3", "off"}, std::vector<std::string>{"dpi", "1200"}}) {
        const CtlRun r = RunCtl(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("no mouse 1209:0001 is attached"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Slurp(working), before);
    // Showing needs no mouse: it has the working file to read, so it succeeds where the edits
    // failed.
    const CtlRun r = RunCtl({"show"});
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind with position 0 looks at the start of the output only, so "Profile 1" further down
    // does not count.
    EXPECT_EQ(r.out.rfind("Profile 1\n", 0), 0u) << "the first profile when no mouse tells its own";
}

TEST_F(OrvanectlEditing, ShowListsTheProfileInTheLanguageOfSetupIni) {
    // Gives the macro button a mode other than normal, for the last lines expected below. It comes
    // before clear-log because this edit does send reports.
    ASSERT_EQ(RunCtl({"--profile", "1", "button", "10", "--mode", "toggle"}).status, 0);
    ASSERT_EQ(Mouse("clear-log"), "ok");
    CtlRun r = RunCtl({"--profile", "1", "show"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The line break in front ties a button to the start of a line. Button 7 must follow directly
    // on the click mode of button 6, so Switch DPI lists no steps. Stored times print in
    // hundredths of a second: 2 gives 00.02s.
    for (const char* lines : {
             "Profile 1\nX resolution (DPI): 800\nY resolution (DPI): 800\n",
             "\nButton 1: Left click\n  Click mode: normal\n  CLK↓ 00h00min00.02s\n  CLK↑ 00h00min00.02s\n",
             "\nButton 6: Switch DPI\n  Click mode: normal\nButton 7: Double click\n",
             "\nButton 8: Switch profile: Profile 2\n",
             "\nButton 10: Key macro\n  Click mode: Toggle\n  LCtrl↓ 00h00min00.05s\n  C↓ 00h00min00.05s\n",
         })
        EXPECT_NE(r.out.find(lines), std::string::npos) << lines << "\nin\n" << r.out;
    EXPECT_EQ(ReportCount(), 0) << "show writes nothing";

    // The string must come back as the text that was typed, Ab1!, although the mouse keeps it as
    // key steps. The labels around it change with the language and the text does not.
    ASSERT_EQ(RunCtl({"--profile", "1", "button", "5", "string", "Ab1!"}).status, 0);
    UseLanguage("German");
    r = RunCtl({"--profile", "1", "show"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* lines : {"\nButton 1: Linksklick\n  Klickmodus: normal\n",
                              "\nButton 5: Textfolge: Ab1!\n", "\nButton 8: Profil wechseln: Profil 2\n"})
        EXPECT_NE(r.out.find(lines), std::string::npos) << lines << "\nin\n" << r.out;
}

TEST_F(OrvanectlEditing, ExportedConfigurationsComeBackWithImportFromAnyFolder) {
    // Outside the program folder and with a space in the name, so that a path cut at the space or
    // taken as relative to the store would fail.
    const fs::path mine = mouse.folder / "elsewhere" / "my keys.xml";
    fs::create_directories(mine.parent_path());
    ASSERT_EQ(RunCtl({"--profile", "1", "button", "3", "key", "F5"}).status, 0);
    const std::vector<uint8_t> withKey = MouseImage();
    const CtlRun exported = RunCtl({"export", mine.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Changes the button after the export. Without this the mouse would already hold the exported
    // state, and an import that did nothing would pass.
    ASSERT_EQ(RunCtl({"--profile", "1", "button", "3", "off"}).status, 0);

    const CtlRun imported = RunCtl({"--profile", "1", "import", mine.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    ExpectMouseHolds(withKey);
    ExpectMouseEqualsWorkingFile();
    // Import must leave no file behind in the model's folder whose name starts with "__im".
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / kModel))
        EXPECT_EQ(entry.path().filename().string().rfind("__im", 0), std::string::npos) << entry.path();
}

TEST_F(OrvanectlEditing, ImportRefusesFilesThatAreNoConfigurationOfTheModel) {
    const fs::path broken = mouse.folder / "broken.xml";
    // Unfinished XML: both elements stay open.
    std::ofstream(broken) << "<PelmarProfile><Profile1>";
    // Taken from the built folder, because the test's program folder has only the one model. The
    // file belongs to another product id, so it must be refused for not fitting this model.
    const fs::path otherModel = kBuiltFolder / "Database/VID1209_PID0003/__default.xml";
    const std::string before = Slurp(working);
    // The last two are a path where nothing exists and a folder, so opening or reading fails
    // before there is anything to parse.
    for (const fs::path& file : {broken, otherModel, mouse.folder / "missing.xml", mouse.folder}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(Mouse("clear-log"), "ok");
        const CtlRun r = RunCtl({"--profile", "1", "import", file.string()});
        EXPECT_EQ(r.status, 1);
        // The message must name the file as it was given on the command line.
        EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
        EXPECT_EQ(ReportCount(), 0);
        // A failed import must leave the settings in use alone, in the file as in the mouse.
        EXPECT_EQ(Slurp(working), before);
    }
}

}  // namespace
