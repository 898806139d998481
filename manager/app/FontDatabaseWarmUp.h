// Builds the font database on a helper thread while the start-up connects to
// the display and loads its modules. The first skinned dialog needs the
// database for its font, and building it (fontconfig's configuration and
// caches, then Qt's list of every installed font) is a fifth of the start's
// work; a dialog that gets there first simply waits for the helper. It then
// lays out a caption in the skin font, so the fallback font lists, kept in the
// database for all threads, are made too.
#pragma once

#include <future>
#include <thread>

class FontDatabaseWarmUp {
public:
    // Starts reading fontconfig's configuration, which needs nothing of Qt.
    FontDatabaseWarmUp();
    // Waits for the helper; Qt's part runs only after ApplicationReady.
    ~FontDatabaseWarmUp();

    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

    // The application object exists: Qt's font database may be built now.
    void ApplicationReady();
    // Waits for the helper to finish; call before the application object goes.
    void Wait();

private:
    std::promise<bool> m_application;
    bool m_bTold = false;
    std::thread m_thread;
};
