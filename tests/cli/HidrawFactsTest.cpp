// The hidraw nodes a bug report lists, from a sysfs, /dev and udev database of
// the test's own.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "HidrawFacts.h"

using namespace orvane;
namespace fs = std::filesystem;

namespace {

class HidrawFactsTest : public testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folders;
    // remove_all clears what an earlier process with the same id left behind.
    HidrawFactsTest() : root(fs::temp_directory_path() / ("hidraw-facts-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        places = {root / "sys", root / "dev", root / "udev"};
        fs::create_directories(places.devices);
        fs::create_directories(places.udevData);
    }
    ~HidrawFactsTest() override { fs::remove_all(root); }

    // The number is major:minor as sysfs gives it, and the udev file is named after it: 241:1 is
    // looked up as c241:1. With inDev false the node exists in sysfs only.
    void Node(const std::string& name, const std::string& hidId, const std::string& number, bool inDev) {
        const fs::path device = places.sysClass / name / "device";
        fs::create_directories(device);
        std::ofstream(device / "uevent") << "DRIVER=hid-generic\nHID_ID=" << hidId << "\nHID_NAME=x\n";
        // The length is given because the descriptor holds a zero byte, at which a plain C string
        // would end after two bytes.
        std::ofstream(device / "report_descriptor", std::ios::binary)
            << std::string("\x06\x08\x00\x09\xee", 5);
        std::ofstream(places.sysClass / name / "dev") << number << "\n";
        if (inDev) std::ofstream(places.devices / name) << "";
    }

    fs::path root;
    HidrawPlaces places;
};

TEST_F(HidrawFactsTest, ListsOurVendorsNodesWithModeTagsAndDescriptorAndNamesWhatIsMissing) {
    Node("hidraw0", "0003:0000046D:0000C52B", "241:0", true);  // another vendor's
    Node("hidraw1", "0003:00001209:00000001", "241:1", true);
    Node("hidraw2", "0003:00001209:00000002", "241:2", false);
    Node("hidraw3", "0003:10001209:00000001", "241:3", true);  // no 16-bit vendor: not ours
    // The tags come from the G: lines; the Q: line repeats uaccess, which must still be listed
    // once.
    std::ofstream(places.udevData / "c241:1") << "I:123\nG:uaccess\nQ:uaccess\nG:seat\nE:ID_INPUT=1\n";
    fs::permissions(places.devices / "hidraw1", fs::perms(0640));

    const auto facts = HidrawFacts({0x1209}, places);
    ASSERT_EQ(facts.size(), 2u);
    const auto& mouse = facts[0];
    EXPECT_EQ(mouse["path"], (places.devices / "hidraw1").string());
    EXPECT_EQ(mouse["ids"], "1209:0001");
    EXPECT_EQ(mouse["mode"], "0640");
    EXPECT_EQ(mouse["owner"], ::getpwuid(::geteuid())->pw_name);
    // No extended ACL is set, so the entries follow from mode 0640: 6 is rw-, 4 is r--, 0 is ---.
    EXPECT_EQ(mouse["acl"], "user::rw-,group::r--,other::---");
    EXPECT_EQ(mouse["udev_tags"], (std::vector<std::string>{"uaccess", "seat"}));
    EXPECT_EQ(mouse["report_descriptor"], "06080009ee");
    EXPECT_FALSE(mouse.contains("not_read"));

    const auto& loader = facts[1];
    EXPECT_EQ(loader["ids"], "1209:0002");
    ASSERT_TRUE(loader.contains("not_read"));
    // hidraw2 has neither a /dev node nor a udev file, yet its descriptor is still read, as that
    // comes from sysfs.
    EXPECT_EQ(loader["not_read"].size(), 3u) << loader.dump() << ": mode, ACL and udev tags";
    EXPECT_EQ(loader["report_descriptor"], "06080009ee");
}

// The fixture creates the device and udev folders but not the sysfs class, which only Node makes.
TEST_F(HidrawFactsTest, NoHidrawFolderIsNoNodes) { EXPECT_TRUE(HidrawFacts({0x1209}, places).empty()); }

}  // namespace
