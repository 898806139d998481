// What a desktop's panel reads of a tray item over the bus: its properties
// (tooltip, icon pictures) and its menu (com.canonical.dbusmenu), and the
// clicks it sends back.
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace orvane::test {

struct MenuEntry {
    int id = 0;
    QVariantMap properties;  // label, toggle-type, toggle-state, enabled, ...

    QString Label() const { return properties.value(QStringLiteral("label")).toString(); }
    bool Enabled() const { return properties.value(QStringLiteral("enabled"), true).toBool(); }
    int ToggleState() const { return properties.value(QStringLiteral("toggle-state"), -1).toInt(); }
    QString ToggleType() const { return properties.value(QStringLiteral("toggle-type")).toString(); }
};

class TrayBusProbe {
public:
    // `item` as the watcher was given it: a bus name, or a name and a path.
    TrayBusProbe(QDBusConnection bus, const QString& item);

    // The item's title, which panels show in their list of items.
    QString Title() const;
    // The tooltip's title and text, joined by a line break.
    QString ToolTip() const;
    // The item's picture `pixels` wide, as the panel would show it; none when
    // the item sends no picture of that size.
    std::optional<QImage> IconPicture(int pixels) const;
    // The menu's entries in order, separators left out.
    QList<MenuEntry> Menu() const;
    // Clicks the entry `id`, as a panel does.
    void Click(int id) const;
    // A left click on the item itself, as a panel sends it.
    void Activate() const;

private:
    QVariant Property(const QString& name) const;

    QDBusConnection m_bus;
    QString m_service;
    QString m_path;
};

}  // namespace orvane::test
