// The focus under KDE Plasma (Wayland and X11 sessions alike): KWin's focus
// script reports each activation to the follower's object on the session bus,
// which hands it to the FocusReports this source reads. Its descriptor joins
// the reports' and the script's retries (epoll), so the owner waits on one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "FocusProblem.h"
#include "FocusReports.h"
#include "FocusSource.h"
#include "KWinScript.h"

namespace orvane {

class SessionBus;

class KWinFocusSource : public FocusSource {
public:
    // The focus script's file in the program folder.
    static std::filesystem::path ScriptFile(const std::filesystem::path& programFolder) {
        return programFolder / "kwin" / "focus.js";
    }

    // Loads the focus script of `programFolder` into KWin as `scriptName`; none with `problem`.
    static std::unique_ptr<KWinFocusSource> Open(SessionBus& bus, FocusReports& reports,
                                                 const std::filesystem::path& programFolder,
                                                 const std::string& scriptName,
                                                 std::function<void(const std::string&)> complain,
                                                 FocusProblem& problem);

    ~KWinFocusSource() override;
    KWinFocusSource(const KWinFocusSource&) = delete;
    KWinFocusSource& operator=(const KWinFocusSource&) = delete;

    int Fd() const override { return m_events; }
    FocusDrain Drain() override;
    FocusProblem Refusal() const override;
    const FocusIds& Focused() const override { return m_reports.Focused(); }
    const char* Kind() const override { return "KWin"; }

private:
    KWinFocusSource(FocusReports& reports, std::unique_ptr<KWinScript> script, int events)
        : m_reports(reports), m_script(std::move(script)), m_events(events) {}

    FocusReports& m_reports;
    std::unique_ptr<KWinScript> m_script;
    int m_events;  // an epoll descriptor over the reports and the script's retries
};

}  // namespace orvane
