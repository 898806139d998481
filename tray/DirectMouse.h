// The mouse itself, for the tray while no follower runs: its profile from the
// mouse's own announcements (the input reader, as the follower uses it), one
// question when it arrives, and a profile chosen in the menu. Every report goes
// out under the mouse's lock. The lock is never waited for: a busy mouse is
// tried again every 100 ms, and only while something waits for it, so the tray
// keeps answering the desktop and sleeps otherwise.
#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "DeviceCommands.h"
#include "InputReportReader.h"

class QSocketNotifier;

namespace orvane {

class DeviceRecord;

class DirectMouse : public QObject {
    Q_OBJECT
public:
    // `record` (the model) outlives this object.
    DirectMouse(const HidEntryPoints& hid, const DeviceRecord& record, QObject* parent = nullptr);
    ~DirectMouse() override;

    bool Connected() const { return m_connected; }
    // From 1; 0 when not known.
    int ActiveProfile() const { return m_active; }

    // Selects `profile` (from 1) as soon as the mouse is free; a later choice
    // replaces one that still waits.
    void SelectProfile(int profile);

signals:
    void Changed();
    // A choice failed or waits for the mouse: a line for the journal.
    void Failed(const QString& message);

private:
    void TakeInput();
    void CheckMouse();
    // Does what waits for the mouse, if its lock is free now.
    void Serve();

    HidEntryPoints m_hid;
    const DeviceRecord& m_record;
    DeviceCommands m_commands;
    InputReportReader m_input;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_retry;
    bool m_connected = false;
    int m_active = 0;
    bool m_askMouse = false;  // the mouse came: what it holds is to be asked
    std::optional<int> m_chosen;
};

}  // namespace orvane
