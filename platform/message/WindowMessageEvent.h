// The posted window message 0x464 (WM_USER + 100) as a Qt event.
//
// One event type serves the three senders of this message: a profile chosen on the
// mouse (main window), key events from the keyboard hook (macro editor) and firmware
// progress (progress dialog). Post it with QCoreApplication::postEvent, which is safe
// from any thread; the receiver gets it in order with its other events.
#pragma once

#include <QEvent>
#include <cstdint>

namespace orvane {

inline constexpr int kUserMessage = 0x464;  // WM_USER + 100

class WindowMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 100);

    WindowMessageEvent(uintptr_t wParam, intptr_t lParam) : QEvent(kType), m_wParam(wParam), m_lParam(lParam) {}

    uintptr_t wParam() const { return m_wParam; }
    intptr_t lParam() const { return m_lParam; }

private:
    uintptr_t m_wParam;
    intptr_t m_lParam;
};

}  // namespace orvane
