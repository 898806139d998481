#include "FontDatabaseWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>

FontDatabaseWarmUp::FontDatabaseWarmUp() {
    m_thread = std::thread([ready = m_application.get_future()]() mutable {
        // Qt's own FcInit finds this configuration loaded and returns at once
        FcInit();
        // Qt's font database functions hold its lock, so the user-interface
        // thread's first font waits here rather than building it a second time
        if (ready.get()) QFontDatabase::families();
    });
}

FontDatabaseWarmUp::~FontDatabaseWarmUp() { Wait(); }

void FontDatabaseWarmUp::ApplicationReady() {
    if (m_bTold) return;
    m_bTold = true;
    m_application.set_value(true);
}

void FontDatabaseWarmUp::Wait() {
    if (!m_bTold) {
        m_bTold = true;
        m_application.set_value(false);
    }
    if (m_thread.joinable()) m_thread.join();
}
