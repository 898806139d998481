/*
 * Compares keyboard layouts built from xkb keymaps with the built-in US table and checks which
 * layout is opened when none is named. Without an X server the choice falls to the environment,
 * and to the US keymap if that names nothing usable. Those tests change variables of the whole
 * process, so they do it through scoped objects that put the old values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ButtonMaking.h"
#include "KeyboardString.h"
#include "UsKeyboardLayout.h"
#include "XkbKeyboardLayout.h"

using namespace orvane;
using orvane::testing_buttons::MakeButton;

namespace {

class XkbLayout : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so a machine without keymap data
        // reports skipped tests, not failures.
        if (!std::filesystem::exists("/usr/share/X11/xkb/symbols/us")) GTEST_SKIP() << "no xkb keymap data";
    }
};

// Sets (or with nullptr unsets) an environment variable for the scope of a test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        // The old value is copied before the change because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* saved = std::getenv(name)) m_saved = saved;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        // An empty optional means that the variable did not exist, which differs from an empty
        // value: it is then removed again instead of being set to "".
        if (m_saved)
            setenv(m_name.c_str(), m_saved->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::optional<std::string> m_saved;
};

// Keeps the test off any X server of the session.
class WithoutDisplay : ScopedVariable {
public:
    WithoutDisplay() : ScopedVariable("DISPLAY", nullptr) {}
};

void ExpectSameKeysAsBuiltInUs(const KeyboardLayout& layout) {
    const UsKeyboardLayout us;
    // Unlike a keyboard string, a layout is also asked for the space, so the loop covers 95
    // characters.
    for (char32_t c = U' '; c <= U'~'; ++c) {
        EXPECT_EQ(layout.KeyFor(c).virtualKey, us.KeyFor(c).virtualKey) << char(c);
        EXPECT_EQ(layout.KeyFor(c).shift, us.KeyFor(c).shift) << char(c);
    }
}

TEST_F(XkbLayout, UsKeymapTypesEveryCharacterOnTheKeyOfTheBuiltInTable) {
    const auto us = OpenXkbKeyboardLayout("us");
    ASSERT_TRUE(us);
    ExpectSameKeysAsBuiltInUs(*us);
    EXPECT_EQ(us->KeyFor(U'\u00e9').virtualKey, LayoutKey::kNoKey);
}

TEST_F(XkbLayout, UsKeymapStoresTheKnownString) {
    const auto us = OpenXkbKeyboardLayout("us");
    ASSERT_TRUE(us);
    ButtonHeader button = MakeButton(FunctionKind::KeybdString);
    ASSERT_TRUE(WriteKeyboardString(button, u"Ab1!", *us));
    EXPECT_EQ(button.Steps[0].UsageID, 0x04);
    EXPECT_EQ(button.Steps[1].UsageID, 0x05);
    EXPECT_EQ(button.Steps[2].UsageID, 0x1E);
    EXPECT_EQ(button.Steps[3].UsageID, 0x1E);
    EXPECT_EQ(ReadKeyboardString(button), u"Ab1!");
}

// A German keyboard swaps Y and Z and moves the symbols: the key is the one pressed.
TEST_F(XkbLayout, OtherLayoutsNameThePhysicalKeyByItsUsName) {
    const auto de = OpenXkbKeyboardLayout("de");
    ASSERT_TRUE(de);
    EXPECT_EQ(de->KeyFor(U'z').virtualKey, 0x59);
    EXPECT_EQ(de->KeyFor(U'y').virtualKey, 0x5A);
    // On a German keyboard the slash is Shift and 7, so the answer is the key 0x37 with shift. In
    // the same way ü sits on the key that a US keyboard labels [, which is 0xDB.
    EXPECT_EQ(de->KeyFor(U'/').virtualKey, 0x37);
    EXPECT_TRUE(de->KeyFor(U'/').shift);
    EXPECT_EQ(de->KeyFor(U'\u00fc').virtualKey, 0xDB);
    EXPECT_EQ(de->KeyFor(U'-').virtualKey, 0xBF) << "the main block's key, not the keypad's";
    EXPECT_EQ(de->KeyFor(U'<').virtualKey, LayoutKey::kNoKey) << "the extra key has no US name";
}

TEST_F(XkbLayout, UnknownLayoutsOpenNothing) { EXPECT_FALSE(OpenXkbKeyboardLayout("no-such-layout")); }

TEST_F(XkbLayout, WithoutAnXServerTheUsKeymapIsUsed) {
    const WithoutDisplay noDisplay;
    // With the display gone too, neither source names a layout, which leaves the US keymap.
    const ScopedVariable noLayout("XKB_DEFAULT_LAYOUT", nullptr);
    const auto layout = OpenXkbKeyboardLayout();
    ASSERT_TRUE(layout);
    ExpectSameKeysAsBuiltInUs(*layout);
}

// A Wayland session without XWayland: the layout the compositor's environment names.
TEST_F(XkbLayout, WithoutAnXServerTheEnvironmentsLayoutIsUsed) {
    const WithoutDisplay noDisplay;
    // The variant is removed as well, since one set in the session would be combined with "de" and
    // could change the keys or name a keymap that does not exist.
    const ScopedVariable german("XKB_DEFAULT_LAYOUT", "de"), noVariant("XKB_DEFAULT_VARIANT", nullptr);
    const auto layout = OpenXkbKeyboardLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->KeyFor(U'y').virtualKey, 0x5A);

    // This object saves "de" and is destroyed before the one named german, so the values return in
    // reverse order and the session's own comes back last.
    const ScopedVariable unknown("XKB_DEFAULT_LAYOUT", "no-such-layout");
    const auto fallback = OpenXkbKeyboardLayout();
    ASSERT_TRUE(fallback);
    ExpectSameKeysAsBuiltInUs(*fallback);
}

// Stands outside the fixture so that it also runs where no xkb keymap data is installed; a layout
// must come back even then.
TEST(KeyboardLayoutOpening, AlwaysGivesALayout) {
    const WithoutDisplay noDisplay;
    const auto layout = OpenKeyboardLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->KeyFor(U'a').virtualKey, 0x41);
}

}  // namespace
