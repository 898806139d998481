#include "KeyboardHook.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "PhysicalKeyCode.h"
#include "UserMessageEvent.h"
#include "WaylandKeymap.h"

namespace cravel {

namespace {

constexpr uint8_t kVkLeftCtrl = 0xA2, kVkRightCtrl = 0xA3, kVkLeftAlt = 0xA4, kVkRightAlt = 0xA5;
constexpr uint8_t kVkF10 = 0x79;

bool isAlt(uint8_t vk) { return vk == kVkLeftAlt || vk == kVkRightAlt; }

}  // namespace

KeyboardHook::KeyboardHook() = default;
KeyboardHook::~KeyboardHook() = default;

bool KeyboardHook::start(QObject* target) {
    if (!target || !QCoreApplication::instance()) return false;
    if (!m_active) {
        QCoreApplication::instance()->installEventFilter(this);
        if (QGuiApplication::platformName() == QLatin1String("wayland"))
            m_waylandKeymap = WaylandKeymap::Connect();
    }
    m_active = true;
    m_target = target;
    m_held.reset();
    m_altAlone = false;
    m_previous.reset();
    m_clock.start();
    return true;
}

void KeyboardHook::stop() {
    if (!m_active) return;
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    m_active = false;
    m_target = nullptr;
    m_waylandKeymap.reset();
}

bool KeyboardHook::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // claiming the key keeps shortcuts and default buttons from firing
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            deliver(*static_cast<QKeyEvent*>(event));
            return true;
        default:
            return false;
    }
}

void KeyboardHook::deliver(const QKeyEvent& key) {
    if (key.isAutoRepeat()) return;
    const uint8_t vk = virtualKeyOf(key);
    if (vk == 0) return;
    const bool press = key.type() == QEvent::KeyPress;
    if (press && isHeld(vk)) return;  // a repeat the platform did not mark as such

    const uintptr_t message = keyboardMessage(vk, press);
    m_held.set(vk, press);
    if (press) m_altAlone = isAlt(vk);

    // Synthetic events carry no time stamp; the hook's own clock stands in for it.
    const uint32_t now = key.timestamp() ? uint32_t(key.timestamp()) : uint32_t(m_clock.elapsed());
    const uint16_t elapsed = millisecondsSincePrevious(now);
    if (m_target)
        QCoreApplication::postEvent(m_target, new UserMessageEvent(message, intptr_t(vk) | (intptr_t(elapsed) << 16)));
}

// Windows sends the system variants for F10 and for keys typed while Alt is down
// without Ctrl; releasing Alt is a system message only when nothing was typed with it.
uintptr_t KeyboardHook::keyboardMessage(uint8_t vk, bool press) const {
    const bool ctrl = isHeld(kVkLeftCtrl) || isHeld(kVkRightCtrl);
    const bool altHeld = isHeld(kVkLeftAlt) || isHeld(kVkRightAlt);
    bool system;
    if (press)
        system = !ctrl && (isAlt(vk) || altHeld || vk == kVkF10);
    else if (isAlt(vk))
        system = !ctrl && m_altAlone;
    else
        system = !ctrl && (altHeld || vk == kVkF10);
    if (press) return system ? kWmSysKeyDown : kWmKeyDown;
    return system ? kWmSysKeyUp : kWmKeyUp;
}

// Qt's native scan code is the xkb key code on X11 and on Wayland alike; on
// Wayland the compositor's keymap in force says which key it is.
uint8_t KeyboardHook::virtualKeyOf(const QKeyEvent& key) {
    return m_waylandKeymap ? m_waylandKeymap->VirtualKeyOf(key.nativeScanCode())
                           : VirtualKeyFromXkbKeycode(key.nativeScanCode());
}

uint16_t KeyboardHook::millisecondsSincePrevious(uint32_t now) {
    uint32_t elapsed = 0;
    if (m_previous) elapsed = now - *m_previous;  // unsigned: survives the clock's wrap
    m_previous = now;
    return elapsed > 0xFFFF ? 0xFFFF : uint16_t(elapsed);
}

}  // namespace cravel
