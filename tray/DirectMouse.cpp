/*
 * Tracks whether the mouse is attached and which profile it holds, and sends it a chosen profile
 * under its lock. Input on the reader's descriptor runs TakeInput, which takes announcements and
 * then calls CheckMouse; a change of connection, a choice or the retry timer runs Serve. They
 * share m_active, which counts from 1 while the mouse's commands count from 0.
 */
#include "DirectMouse.h"

#include <QSocketNotifier>

#include "DeviceRecord.h"
#include "InterruptedTransfer.h"
#include "ProfileAnnouncement.h"

namespace orvane {

namespace {

constexpr std::chrono::milliseconds kLockRetry{100};
constexpr const char* kHolder = "orvane2-tray";

}  // namespace

DirectMouse::DirectMouse(const HidEntryPoints& hid, const DeviceRecord& record, QObject* parent)
    : QObject(parent), m_hid(hid), m_record(record), m_commands(hid) {
    m_retry.setInterval(kLockRetry);
    connect(&m_retry, &QTimer::timeout, this, &DirectMouse::Serve);
    m_input.Register();
    m_notifier = new QSocketNotifier(m_input.Fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DirectMouse::TakeInput);
    // Called once by hand, so a mouse already attached is found without waiting for input.
    TakeInput();
}

DirectMouse::~DirectMouse() = default;

void DirectMouse::SelectProfile(int profile) {
    m_chosen = profile;
    Serve();
}

void DirectMouse::TakeInput() {
    const int before = m_active;
    for (const InputReport& report : m_input.Drain())
        if (const auto index = AnnouncedProfile(report.bytes.data(), report.bytes.size(), report.deviceName,
                                                m_record.Model());
            index && *index < m_record.ProfileNum())
            m_active = *index + 1;
    const bool wasConnected = m_connected;
    CheckMouse();
    if (m_active != before || m_connected != wasConnected) emit Changed();
}

void DirectMouse::CheckMouse() {
    const bool connected = m_commands.Attached(m_record);
    if (connected == m_connected) return;
    m_connected = connected;
    m_active = 0;
    m_askMouse = connected;
    // A choice still waiting when the mouse leaves is dropped, not applied at its return.
    if (!connected) m_chosen.reset();
    Serve();
}

void DirectMouse::Serve() {
    // A choice made without a mouse stays in m_chosen, with no retries, until CheckMouse sees one
    // arrive.
    if (!m_connected || (!m_askMouse && !m_chosen)) return m_retry.stop();
    std::string whyNot;
    const auto lock = TakeMouse(m_hid, m_record.Model(), kHolder, std::chrono::milliseconds(0), whyNot);
    if (!lock) {
        // While the timer runs, its retries end here without repeating the message.
        if (!m_retry.isActive()) {
            if (m_chosen)
                emit Failed(QStringLiteral("profile %1 waits for the mouse (%2)")
                                .arg(*m_chosen)
                                .arg(QString::fromStdString(whyNot)));
            m_retry.start();
        }
        return;
    }
    m_retry.stop();
    const int before = m_active;
    if (m_askMouse) {
        // Cleared before asking, so a failed question is not repeated until the mouse arrives
        // again.
        m_askMouse = false;
        if (const auto active = m_commands.GetActiveProfile(m_record);
            active && *active < m_record.ProfileNum())
            m_active = *active + 1;
    }
    if (m_chosen) {
        const int profile = *m_chosen;
        m_chosen.reset();
        if (m_commands.SetActiveProfile(m_record, profile - 1))
            m_active = profile;
        else
            emit Failed(QStringLiteral("selecting profile %1 on the mouse failed").arg(profile));
    }
    if (m_active != before) emit Changed();
}

}  // namespace orvane
