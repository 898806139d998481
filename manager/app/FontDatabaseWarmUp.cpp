#include "FontDatabaseWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <QTextLayout>

#include "SkinText.h"

namespace {

// Lays out a caption in the skin's families. Qt keeps the fallback families
// of a family and script (a font sort over every installed font) in the
// database that all threads share, so the interface's first captions find
// them made.
void WarmFallbacks() {
    QFont skin;
    skin.setFamilies(SkinFontFamilies(QString()));
    skin.setStyleStrategy(QFont::PreferAntialias);
    skin.setPixelSize(11);
    QTextLayout layout(QStringLiteral("Orvane 800"), skin);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

}  // namespace

FontDatabaseWarmUp::FontDatabaseWarmUp() {
    m_thread = std::thread([ready = m_application.get_future()]() mutable {
        // Qt's own FcInit finds this configuration loaded and returns at once
        FcInit();
        // Qt's font database functions hold its lock, so the user-interface
        // thread's first font waits here rather than building it a second time
        if (!ready.get()) return;
        QFontDatabase::families();
        WarmFallbacks();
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
