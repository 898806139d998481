// The program's one private message (number 0x464): a profile chosen on the mouse,
// a key event of the keyboard hook, or firmware progress, depending on the window
// that receives it. Posted with QCoreApplication::postEvent, so any thread may send it.
#pragma once

#include <QEvent>
#include <cstdint>

class UserMessageEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 100);

    UserMessageEvent(uintptr_t wParam, intptr_t lParam) : QEvent(kType), m_wParam(wParam), m_lParam(lParam) {}

    uintptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }

private:
    uintptr_t m_wParam;
    intptr_t m_lParam;
};
