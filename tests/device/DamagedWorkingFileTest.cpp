// A damaged working file is refused with its path and reason, set aside beside
// itself (never deleted, never replacing a kept copy), and at start-up the
// mouse is read instead: nothing of the damaged file reaches the mouse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "FakePelmar.h"
#include "MouseAnswers.h"
#include "MouseProtocol.h"
#include "MouseReconciliation.h"
#include "PageTransfer.h"
#include "RecordingHid.h"
#include "SetAsideFile.h"
#include "WorkingFileRebuild.h"

using namespace orvane;
using namespace orvane::test;
namespace fs = std::filesystem;

namespace {

// A scratch data folder made the current directory, where the record's
// relative paths lead.
class DataFolder {
public:
    // mkdtemp fills in the X's inside the pattern itself, so it needs a writable string. The old
    // current directory is noted before the change, because the destructor has to find its way
    // back to it.
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvane-damaged-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
        m_previous = fs::current_path();
        fs::current_path(m_path);
        fs::create_directories(kModel);
    }
    ~DataFolder() {
        // The folder must stop being the current directory before it is removed, and later tests
        // need relative paths to lead where they did before.
        fs::current_path(m_previous);
        fs::remove_all(m_path);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file when
    // Write returns.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static inline const fs::path kModel = "Database/VID1209_PID0001";

private:
    fs::path m_path, m_previous;
};

class DamagedWorkingFile : public testing::Test {
protected:
    // The damage is set up twice: as a reason in the fake store and as an empty file on disk that
    // can really be moved. Both must be there before Create, because the record judges its working
    // file while it is being created and keeps the result in WorkingFileAtStart.
    void SetUp() override {
        files.images[u"__default.xml"] = PatternImage(files.model, 9);
        files.damaged[u"__working.xml"] = "the file is empty";
        DataFolder::Write(DataFolder::kModel / "__working.xml", "");
        record = DeviceRecord::Create(FakePelmar::FactoryFor(files), 0x1209, 0x0001, {});
        hid.answer = [this](Report& r) { return mouse(r); };
    }

    // The order matters. The folder comes first, so it is the current directory before anything
    // else is built and is removed last. hid stands before mouse, transfer and commands, which are
    // built from it.
    DataFolder folder;
    FakePelmar::Files files;
    RecordingHid hid;
    MouseAnswers mouse{hid};
    std::unique_ptr<DeviceRecord> record;
    PageTransfer transfer{hid.EntryPoints(), hid, {}};
    DeviceCommands commands{hid.EntryPoints()};
};

TEST_F(DamagedWorkingFile, IsRefusedWithItsPathAndReasonAndLeavesTheImageAlone) {
    EXPECT_EQ(record->WorkingFileAtStart.outcome, ProfileLoad::kDamaged);
    EXPECT_EQ(record->WorkingFileAtStart.Problem(),
              "Database/VID1209_PID0001/__working.xml is damaged: the file is empty");
    // The image stays all zero: neither the damaged file nor the template has been loaded into it
    // at this point.
    EXPECT_TRUE(std::all_of(record->Image.begin(), record->Image.end(), [](uint8_t b) { return b == 0; }));

    // A pattern that is not zero makes it visible if the refused load clears or partly fills the
    // image.
    record->Image = PatternImage(files.model, 3);
    files.damaged[u"Mine.xml"] = "no DeviceHeader";
    DataFolder::Write(DataFolder::kModel / "Mine.xml", "<Foo/>");
    const ProfileLoad load = record->LoadProfile(u"Mine.xml");
    EXPECT_EQ(load.outcome, ProfileLoad::kDamaged);
    EXPECT_EQ(record->Image, PatternImage(files.model, 3)) << "a damaged file changes nothing";
    // An absent file is told apart from a damaged one, so a caller does not try to set aside
    // something that is not there.
    EXPECT_EQ(record->LoadProfile(u"Absent.xml").outcome, ProfileLoad::kMissing);
}

TEST_F(DamagedWorkingFile, IsSetAsideNumberedBesideItselfAndTheImageStartsFromTheTemplate) {
    // The plain name is already taken by an earlier copy, so the new one has to become .damaged.2
    // and the earlier text must survive.
    DataFolder::Write(DataFolder::kModel / "__working.xml.damaged", "kept before");
    const auto damaged = PrepareWorkingFileRebuild(*record);
    ASSERT_TRUE(damaged);
    ASSERT_TRUE(damaged->keptAs) << damaged->moveError;
    EXPECT_EQ(*damaged->keptAs, DataFolder::kModel / "__working.xml.damaged.2");
    EXPECT_EQ(DataFolder::Read(DataFolder::kModel / "__working.xml.damaged"), "kept before");
    EXPECT_TRUE(fs::exists(*damaged->keptAs));
    EXPECT_FALSE(fs::exists(DataFolder::kModel / "__working.xml"));
    EXPECT_NE(damaged->Description().find("kept as Database/VID1209_PID0001/__working.xml.damaged.2"),
              std::string::npos)
        << damaged->Description();
    // With the working file out of the way the image holds the template, pattern 9 from SetUp,
    // rather than the zeros it had before.
    EXPECT_EQ(record->Image, files.images[u"__default.xml"]);
}

TEST(SetAsideFile, NumbersUpWithoutReplacingAnyKeptCopy) {
    DataFolder folder;
    const fs::path file = DataFolder::kModel / "x.xml";
    // Each round writes the file anew, since setting it aside moved the last one away. Its text is
    // the name expected for it, so reading the kept copy back shows that it is the file of this
    // round.
    for (const char* expected : {"x.xml.damaged", "x.xml.damaged.2", "x.xml.damaged.3"}) {
        DataFolder::Write(file, expected);
        std::string error;
        const auto kept = SetAsideDamagedFile(file, error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(kept->filename(), expected);
        EXPECT_EQ(DataFolder::Read(*kept), expected);
    }
    // With no file to move the result is empty and the error names the path.
    std::string error;
    EXPECT_FALSE(SetAsideDamagedFile(DataFolder::kModel / "absent.xml", error));
    EXPECT_NE(error.find("absent.xml"), std::string::npos) << error;
}

TEST_F(DamagedWorkingFile, AtStartUpTheMouseIsReadWithoutAQuestionAndNothingIsWritten) {
    MouseAnswers::Page page{};
    // A button takes four bytes and its FunID is the second, so button 0 has it at 4 * 0 + 1 = 1.
    // The check of FunID below looks for this same 0x01 in the image.
    page[4 * 0 + 1] = 0x01;  // button 0 of profile 0 keeps its left click
    mouse.pages[1] = page;
    PrepareWorkingFileRebuild(*record);
    bool asked = false;
    // The question notes that it was asked and would answer no, so a wrongly asked question shows
    // up. The work is run at once on the calling thread, which means it is over when
    // ReconcileWithMouse returns.
    const ReconciliationDialogue dialogue{[&]() -> std::optional<bool> {
                                              asked = true;
                                              return false;
                                          },
                                          [] {}, [](const std::function<void()>& work) { work(); }};
    // Reset comes right before the reconciliation, so the reports looked at below are the ones it
    // sent.
    hid.Reset();
    ASSERT_TRUE(ReconcileWithMouse(transfer, commands, *record, dialogue, 0));
    EXPECT_FALSE(asked) << "there is nothing to choose between";
    // Reading pages uses the segment command too, so the direction byte has to be looked at as
    // well to tell a write from a read.
    for (const Report& set : hid.Sets())
        EXPECT_FALSE(set[1] == kSegmentCommand && set[2] == kSegmentDirectionWrite) << "a page write began";
    EXPECT_EQ(ButtonHeaderOf(record->Image.data(), 10, 0, 0)->FunID, 0x01);
    ASSERT_TRUE(files.images.contains(u"__working.xml"));
    EXPECT_EQ(files.images[u"__working.xml"], record->Image) << "the working file is rebuilt from the mouse";
}

}  // namespace
