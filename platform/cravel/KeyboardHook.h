// Turns the application's key presses and releases into 0x464 messages for one window.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

class QKeyEvent;

namespace cravel {

class WaylandKeymap;

// Windows keyboard messages carried in wParam.
inline constexpr uintptr_t kWmKeyDown = 0x100;
inline constexpr uintptr_t kWmKeyUp = 0x101;
inline constexpr uintptr_t kWmSysKeyDown = 0x104;
inline constexpr uintptr_t kWmSysKeyUp = 0x105;

// While active, every key event of the application is swallowed; presses and
// releases of keys with a virtual-key code are posted to the target as
// UserMessageEvent(keyboard message, virtual key | milliseconds since the previous
// delivered key event << 16). Auto-repeated presses of a held key are not delivered.
class KeyboardHook : public QObject {
public:
    KeyboardHook();
    ~KeyboardHook() override;

    // Starts (or restarts, for another target) delivery. Needs a running
    // QCoreApplication; returns false without one or without a target.
    bool start(QObject* target);
    // Stops delivery; does nothing when not active.
    void stop();
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(const QKeyEvent& key);
    uintptr_t keyboardMessage(uint8_t vk, bool press) const;
    uint16_t millisecondsSincePrevious(uint32_t now);
    uint8_t virtualKeyOf(const QKeyEvent& key);
    bool isHeld(uint8_t vk) const { return m_held.test(vk); }

    bool m_active = false;
    QPointer<QObject> m_target;
    std::bitset<256> m_held;
    bool m_altAlone = false;  // Alt is down and no other key went down since
    std::optional<uint32_t> m_previous;
    QElapsedTimer m_clock;
    std::unique_ptr<WaylandKeymap> m_waylandKeymap;  // on Wayland, while active
};

}  // namespace cravel
