// The manager's start: hand-over, command line, module binding, debug mode, the
// main window run modally, module release.
#pragma once

#include <QString>
#include <functional>

#include "MarkerRequest.h"
#include "ModuleBinder.h"

namespace orvane {

class StartupContext;

class COrvane2App {
public:
    // Runs the main window modally; returns when it has closed.
    using MainWindowRun = std::function<void(StartupContext&)>;

    COrvane2App(StartupContext& context, StartupMessage show, MainWindowRun runMainWindow,
                std::function<void(int milliseconds)> wait);

    // The whole start. `newcomer` is what a running manager is asked for;
    // `commandLine` the mouse's identifiers as typed, joined by blanks. Returns
    // when the process may end: after the main window closed, after a failed
    // binding, or when a running manager stayed (it shows its window instead,
    // or did not answer).
    void InitInstance(const MarkerRequest& newcomer, const QString& commandLine, const QString& programFolder);

    // The message box of start-up failures (caption "PelmarCenter").
    static void ShowStartupMessage(const QString& text);

private:
    StartupContext& m_context;
    StartupMessage m_show;
    MainWindowRun m_runMainWindow;
    std::function<void(int)> m_wait;
};

}  // namespace orvane
