#include "SwitchNotifier.h"

#include "PrintableText.h"
#include "SessionBus.h"

namespace orvane {

namespace {

constexpr const char* kNotifications = "org.freedesktop.Notifications";
constexpr const char* kNotificationsPath = "/org/freedesktop/Notifications";

// What other programs gave us, as notification text: control characters
// escaped, and never markup for a server that reads some (<b>, &amp;).
std::string Shown(const std::string& outside) {
    std::string shown;
    for (const char c : Printable(outside)) {
        if (c == '<')
            shown += "\u2039";
        else if (c == '>')
            shown += "\u203a";
        else if (c == '&')
            shown += "\uff06";
        else
            shown += c;
    }
    return shown;
}

}  // namespace

SwitchNotifier::~SwitchNotifier() { sd_bus_slot_unref(m_asking); }

void SwitchNotifier::Switched(const std::string& application, const std::string& rule, int profile) {
    if (!m_on.Present()) return;
    const std::string summary = "Profile " + std::to_string(profile);
    const std::string body = Shown(application) + " \u2014 rule " + Shown(rule);
    // the answer to an earlier call, if still due, no longer matters
    m_asking = sd_bus_slot_unref(m_asking);
    sd_bus_call_method_async(m_bus.Get(), &m_asking, kNotifications, kNotificationsPath, kNotifications,
                             "Notify", OnAnswer, this, "susssasa{sv}i", "Orvane II", m_shown,
                             "org.orvane.Orvane2", summary.c_str(), body.c_str(), 0, 1, "desktop-entry", "s",
                             "org.orvane.Orvane2", -1);
}

int SwitchNotifier::OnAnswer(sd_bus_message* answer, void* self, sd_bus_error*) {
    auto& notifier = *static_cast<SwitchNotifier*>(self);
    notifier.m_asking = sd_bus_slot_unref(notifier.m_asking);
    uint32_t id = 0;
    if (!sd_bus_message_is_method_error(answer, nullptr) && sd_bus_message_read(answer, "u", &id) >= 0)
        notifier.m_shown = id;
    return 0;
}

}  // namespace orvane
