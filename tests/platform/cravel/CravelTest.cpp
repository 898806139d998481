/*
 * Tests the keyboard hook library through its exported functions, and the mapping from X key codes
 * to Windows virtual keys by direct calls. For the hook, made-up key events are sent to a
 * Receiver, the hook swallows them and posts UserMessageEvents in their place, and delivered()
 * flushes and returns those. wParam is the kind of message: 0x100 and 0x101 for press and release,
 * 0x104 and 0x105 for their system forms. lParam holds the virtual key in its low 16 bits and the
 * milliseconds since the previous message above them.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestApplication.h"
#include "Cravel.h"
#include "PhysicalKeyCode.h"
#include "UserMessageEvent.h"

namespace {

// X key codes (Linux input code + 8) of the keys the tests press.
constexpr uint32_t kA = 38, kX = 53, kLeftShift = 50, kLeftCtrl = 37, kLeftAlt = 64, kF10 = 76;

// Receives what the hook posts and what gets past it.
class Receiver : public QObject {
public:
    std::vector<std::pair<uintptr_t, intptr_t>> messages;
    int keyEventsSeen = 0;

protected:
    // Posted messages are recorded and end here, while key events are only counted. A count of 0
    // therefore means that the hook held every key back.
    bool event(QEvent* e) override {
        if (e->type() == UserMessageEvent::kType) {
            auto* m = static_cast<UserMessageEvent*>(e);
            messages.emplace_back(m->WParam(), m->LParam());
            return true;
        }
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) ++keyEventsSeen;
        return QObject::event(e);
    }
};

class CravelLibrary : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    void SetUp() override {
        const std::string path = std::string(getenv("ORVANE_PROGRAM_DIR")) + "/libCravel.so";
        // RTLD_NOW resolves all functions at load time, so a missing dependency fails here with a
        // message and not in the middle of a test.
        m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_library, nullptr) << dlerror();
        init = reinterpret_cast<InitKeyboardFn>(dlsym(m_library, "InitKeyboard"));
        uninit = reinterpret_cast<UninitKeyboardFn>(dlsym(m_library, "UninitKeyboard"));
        ASSERT_TRUE(init && uninit);
    }
    void TearDown() override {
        // The hook's code lives in the library, so it has to be stopped before dlclose unmaps it.
        // The checks matter because TearDown also runs after a failed assertion in SetUp.
        if (uninit) uninit();
        if (m_library) dlclose(m_library);
    }

    void key(QEvent::Type type, uint32_t xkbKeycode, quint64 timestamp, bool autoRepeat = false) {
        // Only the native scan code identifies the key; the Qt key is unknown and the modifiers
        // are empty, so the hook has to follow Alt and Ctrl from the events themselves.
        QKeyEvent e(type, Qt::Key_unknown, Qt::NoModifier, xkbKeycode, 0, 0, QString(), autoRepeat);
        e.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&receiver, &e);
    }
    void press(uint32_t code, quint64 t) { key(QEvent::KeyPress, code, t); }
    void release(uint32_t code, quint64 t) { key(QEvent::KeyRelease, code, t); }
    std::vector<std::pair<uintptr_t, intptr_t>> delivered() {
        QCoreApplication::sendPostedEvents(&receiver);
        // Hands over the messages and empties the list, so the next call returns only newer ones.
        return std::exchange(receiver.messages, {});
    }

    Receiver receiver;
    InitKeyboardFn init = nullptr;
    UninitKeyboardFn uninit = nullptr;

private:
    void* m_library = nullptr;
};

using Messages = std::vector<std::pair<uintptr_t, intptr_t>>;

TEST_F(CravelLibrary, DeliversPressAndReleaseWithTimeSincePreviousAndSwallowsThem) {
    ASSERT_NE(init(&receiver), 0);
    press(kA, 1000);
    release(kA, 1150);
    press(kLeftShift, 1150);
    // The first press has no predecessor and carries 0. The release comes 150 ms later, and Shift
    // goes down in the same millisecond, so its time is 0 again. 0xA0 is the left Shift, not Shift
    // in general.
    EXPECT_EQ(delivered(), (Messages{{0x100, 0x41}, {0x101, 0x41 | (150 << 16)}, {0x100, 0xA0}}));
    EXPECT_EQ(receiver.keyEventsSeen, 0);
}

TEST_F(CravelLibrary, LongPausesSaturateAtSixteenBits) {
    init(&receiver);
    press(kA, 1000);
    release(kA, 1000 + 70000);
    press(kA, 1000 + 70000 + 65535);
    // 70000 ms does not fit 16 bits and is held at 0xFFFF, while 65535 just fits. The cast comes
    // before the shift because 0xFFFF << 16 would overflow an int.
    EXPECT_EQ(delivered(), (Messages{{0x100, 0x41}, {0x101, 0x41 | (intptr_t(0xFFFF) << 16)}, {0x100, 0x41 | (intptr_t(0xFFFF) << 16)}}));
}

TEST_F(CravelLibrary, AutoRepeatOfAHeldKeyIsNotDelivered) {
    init(&receiver);
    press(kA, 100);
    key(QEvent::KeyRelease, kA, 600, true);
    key(QEvent::KeyPress, kA, 600, true);
    press(kA, 650);  // a repeat the platform left unmarked
    release(kA, 700);
    // The time runs from the last message delivered, 700 - 100 = 600; the swallowed repeats at 600
    // and 650 do not restart it.
    EXPECT_EQ(delivered(), (Messages{{0x100, 0x41}, {0x101, 0x41 | (600 << 16)}}));
    EXPECT_EQ(receiver.keyEventsSeen, 0) << "repeats are swallowed too";
}

TEST_F(CravelLibrary, AltSelectsTheSystemMessagesAsWindowsWould) {
    init(&receiver);
    press(kLeftAlt, 0);
    release(kLeftAlt, 0);  // Alt alone
    press(kLeftAlt, 0);
    press(kX, 0);
    release(kX, 0);
    release(kLeftAlt, 0);  // Alt after typing with it
    press(kLeftCtrl, 0);
    press(kLeftAlt, 0);
    press(kX, 0);  // Ctrl+Alt is not a system combination
    release(kX, 0);
    release(kLeftAlt, 0);
    release(kLeftCtrl, 0);
    press(kF10, 0);
    release(kF10, 0);
    std::vector<uintptr_t> kinds;
    for (const auto& [w, l] : delivered()) kinds.push_back(w);
    // In order: Alt alone gives 104, 105. Alt with X gives 104, 104, 105, and then a plain 101,
    // because Alt was used. With Ctrl held, all six are plain. F10 is a system key even without
    // Alt.
    EXPECT_EQ(kinds, (std::vector<uintptr_t>{0x104, 0x105, 0x104, 0x104, 0x105, 0x101, 0x100, 0x100, 0x100, 0x101,
                                             0x101, 0x101, 0x104, 0x105}));
}

TEST_F(CravelLibrary, InactiveHookLetsKeysThroughAndPostsNothing) {
    EXPECT_NE(uninit(), 0) << "stopping an inactive hook does nothing";
    init(&receiver);
    uninit();
    press(kA, 0);
    release(kA, 10);
    // Nothing is posted, and both key events reach the receiver. The null target below is refused
    // with 0.
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(receiver.keyEventsSeen, 2);
    EXPECT_EQ(init(nullptr), 0);
}

TEST(PhysicalKeyCode, NamesKeysByTheirUsLayoutVirtualKey) {
    // Return (36) and keypad Enter (104) share 0x0D, while left and right modifiers stay apart.
    // Codes without a key give 0, including 100000, so the lookup has to check its range.
    const std::pair<uint32_t, uint8_t> cases[] = {
        {38, 0x41},  {58, 0x4D},  {19, 0x30},  {10, 0x31},  {67, 0x70},  {96, 0x7B},  {191, 0x7C},
        {202, 0x87}, {90, 0x60},  {91, 0x6E},  {104, 0x0D}, {36, 0x0D},  {106, 0x6F}, {63, 0x6A},
        {82, 0x6D},  {86, 0x6B},  {110, 0x24}, {115, 0x23}, {111, 0x26}, {116, 0x28}, {113, 0x25},
        {114, 0x27}, {118, 0x2D}, {119, 0x2E}, {112, 0x21}, {117, 0x22}, {20, 0xBD},  {21, 0xBB},
        {34, 0xDB},  {35, 0xDD},  {47, 0xBA},  {48, 0xDE},  {49, 0xC0},  {51, 0xDC},  {59, 0xBC},
        {60, 0xBE},  {61, 0xBF},  {50, 0xA0},  {62, 0xA1},  {37, 0xA2},  {105, 0xA3}, {64, 0xA4},
        {108, 0xA5}, {9, 0x1B},   {65, 0x20},  {22, 0x08},  {23, 0x09},  {66, 0x14},  {133, 0x5B},
        {0, 0},      {7, 0},      {255, 0},    {100000, 0},
    };
    for (const auto& [xkb, vk] : cases) EXPECT_EQ(cravel::VirtualKeyFromXkbKeycode(xkb), vk) << "X key code " << xkb;
}

// A keymap as a virtual keyboard sends it (wtype makes one per run): keys numbered
// from the lowest code in the order of need, named freely, one symbol each. One key
// keeps the name of a place on the keyboard, which says more than its symbol.
constexpr char kVirtualKeyboardKeymap[] = R"keymap(xkb_keymap {
xkb_keycodes "(unnamed)" { minimum = 8; maximum = 14; <K1> = 9; <K2> = 10; <K3> = 11; <K4> = 12; <AC01> = 13; };
xkb_types "(unnamed)" { include "complete" };
xkb_compatibility "(unnamed)" { include "complete" };
xkb_symbols "(unnamed)" {
key <K1> { [ a ] }; key <K2> { [ B ] }; key <K3> { [ Return ] }; key <K4> { [ eacute ] }; key <AC01> { [ q ] };
};
};)keymap";

// One deleter for both libxkbcommon types; the overload drops the reference that unique_ptr holds.
struct KeymapRelease {
    void operator()(xkb_context* p) const { xkb_context_unref(p); }
    void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
};

TEST(PhysicalKeyCode, NamesKeysOfAnyKeymapByPlaceElseBySymbol) {
    if (!std::filesystem::exists("/usr/share/X11/xkb/symbols/us")) GTEST_SKIP() << "no xkb keymap data";
    // The flag keeps environment variables from replacing the layout names asked for below.
    const std::unique_ptr<xkb_context, KeymapRelease> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    const auto fromNames = [&](const char* layout) {
        const xkb_rule_names names{"evdev", "pc105", layout, "", nullptr};
        return std::unique_ptr<xkb_keymap, KeymapRelease>(
            xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    };
    const auto us = fromNames("us"), de = fromNames("de");
    const std::unique_ptr<xkb_keymap, KeymapRelease> virtualKeyboard(xkb_keymap_new_from_string(
        context.get(), kVirtualKeyboardKeymap, XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    ASSERT_TRUE(us && de && virtualKeyboard);

    const struct {
        xkb_keymap* keymap;
        xkb_keycode_t key;
        uint8_t vk;
        const char* what;
    } cases[] = {
        {us.get(), 38, 0x41, "A on a US keyboard"},
        {de.get(), 52, 0x5A, "the key typing y on a German keyboard is the US Z"},
        {de.get(), 50, 0xA0, "left Shift"},
        {virtualKeyboard.get(), 9, 0x41, "a virtual key typing a"},
        {virtualKeyboard.get(), 10, 0x42, "a virtual key typing B, found shifted"},
        {virtualKeyboard.get(), 11, 0x0D, "a virtual key typing Return"},
        {virtualKeyboard.get(), 12, 0, "a virtual key typing what no US key types"},
        {virtualKeyboard.get(), 13, 0x41, "a virtual key named after a place"},
        {virtualKeyboard.get(), 200, 0, "a key code the keymap lacks"},
    };
    // A known place name wins over the symbol: virtual key 13 types q but is named AC01, the place
    // of the US A, so it gives 0x41. Only keys without such a name are matched by symbol against
    // the US keymap, and a symbol not found there gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(cravel::VirtualKeyInKeymap(c.keymap, c.key, us.get()), c.vk) << c.what;
}

}  // namespace
