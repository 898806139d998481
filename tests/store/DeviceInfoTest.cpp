/*
 * Writes small description files under a base folder of the test's own and checks what
 * LoadDeviceInfo leaves in the caller's memory. The usual course is two calls: one with the fixed
 * structure alone, which yields the counts, then one with a block sized from those counts whose
 * list addresses are already set. The size argument tells the load how far it may write, so the
 * tests vary it, along with the order and number of elements. Block puts guard bytes behind the
 * memory it hands over, so a write past the end shows up as a failed check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "StoreClient.h"

using namespace storetest;
using orvane::DeviceDescription;

namespace {

// Texts chosen for the number reader: 0xc80 is 12*256 + 8*16 = 3200, 0x64 is 100, the five digits
// of fwVendorID overflow a 16-bit field, and DownloadBMP holds no digit at all.
const std::string kFixed =
    "<Info Name=\"Test Mouse\" Type=\"Mouse\" ProfileNum=\"2\" PageNum=\"1\" ButtonNum=\"0x3\" "
    "InterfaceNum=\"2\" "
    "ComponentNum=\"1\" MaxDPI=\"0xc80\" MinDPI=\"0x190\" IncDPI=\"0x64\" UpdateFW=\"1\" "
    "fwVendorID=\"0x12345\" "
    "fwProductID=\"0x2\" DownloadBMP=\"zz\" Unknown=\"0x7\"/>";
// The XML comment takes up an index of its own. With InterfaceNum 2 the entries are the Mouse
// element and the comment, so Keys and Extra fall at 2 and 3, outside the list.
const std::string kInterfaces =
    "<Interface><I Type=\"Mouse\" FunNo=\"0x1\" Fun=\"Str_MouseSingle\" Bitmap=\"/a.png\"/>"
    "<!--c--><I Type=\"Keys\"/><I Type=\"Extra\"/></Interface>";
const std::string kComponents =
    "<Component><C Type=\"Sensor\" InterfaceNo=\"0x1\" Interface=\"Mouse\"/></Component>";
// Four elements for a ButtonNum of 3: the second has no Type, and the fourth must be dropped.
const std::string kButtons =
    "<Buttons><B Type=\"Left\" Bitmap=\"/BMP/Button01.png\"/><B Bitmap=\"/BMP/Button02.png\"/>"
    "<B Type=\"Third\"/><B Type=\"Beyond\"/></Buttons>";

// A full description block as the manager lays it out, followed by guard bytes.
struct Block {
    // The members are initialised in declaration order, so size is known before bytes is made from
    // it. Everything starts as 0xA5, and the 512 bytes after size keep that value.
    explicit Block(int interfaces, int components, int buttons)
        : size(orvane::DescriptionBlockSize(interfaces, components, buttons)), bytes(size + 512, 0xA5) {
        std::fill(bytes.begin(), bytes.begin() + long(size), 0);
        // PlaceDescriptionLists receives nothing but the block's address, so the counts must stand
        // in the fixed part before the call.
        Fixed().InterfaceNum = interfaces;
        Fixed().ComponentNum = components;
        Fixed().ButtonNum = buttons;
        orvane::PlaceDescriptionLists(bytes.data());
        // The addresses are placed now; clearing the counts makes sure that those seen after a
        // load came from the file.
        Fixed().InterfaceNum = Fixed().ComponentNum = Fixed().ButtonNum = 0;
    }
    // The description lies at the very start of bytes. The list addresses point into that same
    // memory, so a copied Block would still refer to the lists of the one it was copied from.
    DeviceDescription& Fixed() { return *reinterpret_cast<DeviceDescription*>(bytes.data()); }
    bool GuardIntact() const {
        return std::all_of(bytes.begin() + long(size), bytes.end(), [](uint8_t b) { return b == 0xA5; });
    }
    // Must stay declared before bytes, whose length is computed from it.
    size_t size;
    std::vector<uint8_t> bytes;
};

class DeviceInfo : public ::testing::Test {
protected:
    // Keeps the order of the inner elements, which matters because the first one is read as the
    // fixed part.
    void WriteInfo(const std::string& inner) {
        WriteText(base.DeviceFolder() / "__DeviceInfo.xml",
                  "<?xml version=\"1.0\"?><Root><Device>" + inner + "</Device></Root>");
    }
    // Declared before store, so the folder is there when the factory runs and outlives the object.
    BaseFolder base;
    std::unique_ptr<Pelmar> store = MakePelmar();
};

TEST_F(DeviceInfo, TwoCallsFillTheFixedPartThenTheLists) {
    WriteInfo(kFixed + kInterfaces + kComponents + kButtons);
    DeviceDescription fixed{};
    ASSERT_EQ(store->LoadDeviceInfo(&fixed, sizeof fixed), 1);
    EXPECT_EQ(Narrow(fixed.Name), "Test Mouse");
    EXPECT_EQ(Narrow(fixed.Type), "Mouse");
    EXPECT_EQ(fixed.ButtonNum, 3);
    EXPECT_EQ(fixed.MaxDPI, 3200);
    EXPECT_EQ(fixed.IncDPI, 100);
    EXPECT_EQ(fixed.fwVendorID, 0x2345) << "five hex digits keep their low 16 bits";
    EXPECT_EQ(fixed.DownloadBMP, 0) << "not a number";

    // Sized from the counts just read: 2 interfaces, 1 component and 3 buttons.
    Block block(fixed.InterfaceNum, fixed.ComponentNum, fixed.ButtonNum);
    ASSERT_EQ(store->LoadDeviceInfo(&block.Fixed(), int(block.size)), 1);
    const auto* interfaces = orvane::Interfaces(block.Fixed());
    EXPECT_EQ(Narrow(interfaces[0].Fun), "Str_MouseSingle");
    EXPECT_EQ(interfaces[0].FunNo, 1);
    EXPECT_EQ(Narrow(interfaces[1].Type), "") << "the comment is entry 1";
    EXPECT_EQ(Narrow(orvane::Components(block.Fixed())[0].Interface), "Mouse");
    const auto* buttons = orvane::Buttons(block.Fixed());
    EXPECT_EQ(Narrow(buttons[1].Type), "") << "absent attribute keeps the zero";
    EXPECT_EQ(Narrow(buttons[1].Bitmap), "/BMP/Button02.png");
    EXPECT_EQ(Narrow(buttons[2].Type), "Third");
    EXPECT_TRUE(block.GuardIntact()) << "entries beyond the counts are not written";
}

// The lists are read in the order interfaces, components, buttons, and the load stops with 0 at
// the first one missing. Lists read before that point stay filled, so without Buttons both others
// are there although the call failed. A call with the fixed part alone needs no list and succeeds
// in each case.
TEST_F(DeviceInfo, MissingListFailsTheFullCallAfterTheListsBefore) {
    struct Case {
        std::string lists;
        bool interfaceFilled, componentFilled;
    };
    const Case cases[] = {
        {kComponents + kButtons, false, false},
        {kInterfaces + kButtons, true, false},
        {kInterfaces + kComponents, true, true},
    };
    for (const auto& c : cases) {
        WriteInfo(kFixed + c.lists);
        DeviceDescription fixed{};
        EXPECT_EQ(store->LoadDeviceInfo(&fixed, sizeof fixed), 1) << c.lists;
        Block block(2, 1, 3);
        EXPECT_EQ(store->LoadDeviceInfo(&block.Fixed(), int(block.size)), 0) << c.lists;
        EXPECT_EQ(block.Fixed().ProfileNum, 2);
        EXPECT_EQ(orvane::Interfaces(block.Fixed())[0].FunNo, c.interfaceFilled ? 1 : 0) << c.lists;
        EXPECT_EQ(orvane::Components(block.Fixed())[0].InterfaceNo, c.componentFilled ? 1 : 0) << c.lists;
    }
}

TEST_F(DeviceInfo, UnreadableDescriptionLeavesTheBufferUntouched) {
    const std::string cases[] = {"", "<Root><Device></Device></Root>", "<Root><Device><Info Name=\"x\">"};
    for (const auto& xml : cases) {
        // An empty case text skips the write, so that round meets a missing file.
        if (!xml.empty()) WriteText(base.DeviceFolder() / "__DeviceInfo.xml", xml);
        DeviceDescription fixed{};
        // A value other than zero, since a zero could not show whether the field had been cleared.
        fixed.ProfileNum = 77;
        EXPECT_EQ(store->LoadDeviceInfo(&fixed, sizeof fixed), 0) << xml;
        EXPECT_EQ(fixed.ProfileNum, 77) << xml;
        EXPECT_EQ(fixed.Name[0], 0) << xml;
    }
}

// Component and Buttons stand in the second Device alone and the load still returns 1, while
// ProfileNum and FunNo must come from the first Device.
TEST_F(DeviceInfo, OnlyTheFirstDeviceElementsAreRead) {
    WriteText(base.DeviceFolder() / "__DeviceInfo.xml",
              "<Root><Device><Info ProfileNum=\"1\"/><Interface><I FunNo=\"0x1\"/></Interface></Device>"
              "<Device><Info ProfileNum=\"2\"/><Interface><I FunNo=\"0x2\"/></Interface>" +
                  kComponents + kButtons + "</Device></Root>");
    Block block(1, 1, 1);
    // Info carries no counts here and absent attributes keep what the buffer holds, so the counts
    // are set beforehand.
    block.Fixed().InterfaceNum = block.Fixed().ComponentNum = block.Fixed().ButtonNum = 1;
    EXPECT_EQ(store->LoadDeviceInfo(&block.Fixed(), int(block.size)), 1);
    EXPECT_EQ(block.Fixed().ProfileNum, 1);
    EXPECT_EQ(orvane::Interfaces(block.Fixed())[0].FunNo, 1);
}

// The Interface element has no attributes of its own, so taking it as the fixed part succeeds and
// leaves ProfileNum at zero.
TEST_F(DeviceInfo, FixedPartMustComeFirst) {
    WriteInfo(kInterfaces + kFixed + kComponents + kButtons);
    DeviceDescription fixed{};
    EXPECT_EQ(store->LoadDeviceInfo(&fixed, sizeof fixed), 1);
    EXPECT_EQ(fixed.ProfileNum, 0) << "the interface list's element was taken as the fixed part";
}

// One character of each field is kept for the terminator: 80 letters become 63 in Name and Bitmap
// and 31 in Fun, and Type keeps 15.
TEST_F(DeviceInfo, TextsAreCutToTheirFieldsWithTheirTerminator) {
    const std::string longName(80, 'N');
    WriteInfo("<Info Name=\"" + longName +
              "\" Type=\"AVeryLongTypeNameIndeed\" InterfaceNum=\"1\" ComponentNum=\"0\" "
              "ButtonNum=\"1\"/><Interface><I Fun=\"" +
              longName + "\"/></Interface><Component/><Buttons><B Bitmap=\"" + longName + "\"/></Buttons>");
    Block block(1, 0, 1);
    ASSERT_EQ(store->LoadDeviceInfo(&block.Fixed(), int(block.size)), 1);
    EXPECT_EQ(Narrow(block.Fixed().Name), std::string(63, 'N'));
    EXPECT_EQ(Narrow(block.Fixed().Type), "AVeryLongTypeNa");
    EXPECT_EQ(Narrow(orvane::Interfaces(block.Fixed())[0].Fun), std::string(31, 'N'));
    EXPECT_EQ(Narrow(orvane::Buttons(block.Fixed())[0].Bitmap), std::string(63, 'N'));
    EXPECT_TRUE(block.GuardIntact());
}

TEST_F(DeviceInfo, NeverWritesPastTheCallersBlock) {
    WriteInfo(kFixed + kInterfaces + kComponents + kButtons);
    {
        // The counts read say 3 buttons, but the caller's size holds only 2.
        Block block(2, 1, 2);
        // The third button finds no room and is dropped, which does not count as a failure.
        EXPECT_EQ(store->LoadDeviceInfo(&block.Fixed(), int(block.size)), 1);
        EXPECT_EQ(Narrow(orvane::Buttons(block.Fixed())[0].Type), "Left");
        EXPECT_TRUE(block.GuardIntact());
    }
    {
        // A size smaller than the fixed part keeps to it too.
        Block block(0, 0, 0);
        // The size ends right before PageNum: ProfileNum lies inside it and is filled, while
        // PageNum stays 0 although the file says 1.
        const int size = int(offsetof(DeviceDescription, PageNum));
        EXPECT_EQ(store->LoadDeviceInfo(&block.Fixed(), size), 1);
        EXPECT_EQ(block.Fixed().ProfileNum, 2);
        EXPECT_EQ(block.Fixed().PageNum, 0);
        EXPECT_EQ(block.Fixed().MaxDPI, 0);
    }
    {
        // Lists pointing into the fixed part are not filled; lists elsewhere are the caller's.
        Block block(2, 1, 3);
        std::vector<orvane::ButtonDesc> separate(3);
        // Filling a list at byte 8 would overwrite the fixed part just read; the intact Name shows
        // that this list was passed over.
        orvane::SetListAddress(block.Fixed().InterfaceList, block.bytes.data() + 8);
        // This list lies outside the block, so the block's size does not limit it and all three
        // buttons arrive.
        orvane::SetListAddress(block.Fixed().ButtonList, separate.data());
        EXPECT_EQ(store->LoadDeviceInfo(&block.Fixed(), int(block.size)), 1);
        EXPECT_EQ(Narrow(block.Fixed().Name), "Test Mouse");
        EXPECT_EQ(Narrow(separate[2].Type), "Third");
    }
}

}  // namespace
