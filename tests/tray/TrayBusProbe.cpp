/*
 * Reads a tray item and clicks on it through blocking D-Bus calls, as a panel would. The
 * constructor splits the item's registration into the service and object path that the calls go
 * to. Property fetches one value, which the title, tooltip and picture are decoded from. The menu
 * and its clicks first fetch the item's Menu path, then call the object there. Nothing is cached,
 * so a caller can poll until a change shows.
 */
#include "TrayBusProbe.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QtEndian>

namespace orvane::test {

namespace {

// Bounds one call, not one method: Menu and Click each make two calls in a row.
constexpr int kTimeoutMs = 5000;

struct Picture {
    int width = 0;
    int height = 0;
    QByteArray argb;  // network byte order
};

// Reading advances the argument, so the caller's next read starts just after the array.
QList<Picture> ReadPictures(const QDBusArgument& argument) {
    QList<Picture> pictures;
    argument.beginArray();
    while (!argument.atEnd()) {
        Picture picture;
        argument.beginStructure();
        argument >> picture.width >> picture.height >> picture.argb;
        argument.endStructure();
        pictures << picture;
    }
    argument.endArray();
    return pictures;
}

// Flattens the layout tree depth first: an entry comes before its children, and siblings keep
// their order.
void ReadMenu(const QDBusArgument& argument, QList<MenuEntry>& entries) {
    MenuEntry entry;
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    // Only the entry itself is left out here; the children of the root, id 0, are still read
    // below.
    if (entry.id != 0 &&
        entry.properties.value(QStringLiteral("type")).toString() != QLatin1String("separator"))
        entries << entry;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        ReadMenu(child.variant().value<QDBusArgument>(), entries);
    }
    argument.endArray();
    argument.endStructure();
}

}  // namespace

TrayBusProbe::TrayBusProbe(QDBusConnection bus, const QString& item) : m_bus(std::move(bus)) {
    // "name/Path" gives service "name" and path "/Path", the slash kept; ":1.7" has no slash and
    // gets the default path.
    const qsizetype slash = item.indexOf(QLatin1Char('/'));
    m_service = slash < 0 ? item : item.left(slash);
    m_path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
}

QVariant TrayBusProbe::Property(const QString& name) const {
    QDBusMessage get = QDBusMessage::createMethodCall(
        m_service, m_path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierItem") << name;
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kTimeoutMs);
    // An error or a timeout gives an invalid QVariant, which the callers turn into an empty string
    // or no picture.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

QString TrayBusProbe::Title() const { return Property(QStringLiteral("Title")).toString(); }

QString TrayBusProbe::ToolTip() const {
    const QVariant value = Property(QStringLiteral("ToolTip"));
    if (!value.canConvert<QDBusArgument>()) return {};
    // Must be const: on a non-const QDBusArgument, beginStructure would be the overload that
    // writes.
    const QDBusArgument argument = value.value<QDBusArgument>();
    QString iconName;
    QString title;
    QString text;
    argument.beginStructure();
    argument >> iconName;
    // The pictures are dropped, but must be read to reach the title behind them.
    ReadPictures(argument);
    argument >> title >> text;
    argument.endStructure();
    return text.isEmpty() ? title : title + QLatin1Char('\n') + text;
}

std::optional<QImage> TrayBusProbe::IconPicture(int pixels) const {
    const QVariant value = Property(QStringLiteral("IconPixmap"));
    if (!value.canConvert<QDBusArgument>()) return std::nullopt;
    for (const Picture& picture : ReadPictures(value.value<QDBusArgument>())) {
        // Four bytes a pixel: at 22 pixels the data must hold 1936 bytes, which keeps the loop
        // below within it.
        if (picture.width != pixels || picture.height != pixels || picture.argb.size() != pixels * pixels * 4)
            continue;
        QImage image(pixels, pixels, QImage::Format_ARGB32);
        const auto* bytes = reinterpret_cast<const uchar*>(picture.argb.constData());
        for (int y = 0; y < pixels; ++y)
            for (int x = 0; x < pixels; ++x)
                image.setPixel(x, y, qFromBigEndian<quint32>(bytes + 4 * (y * pixels + x)));
        return image;
    }
    return std::nullopt;
}

QList<MenuEntry> TrayBusProbe::Menu() const {
    const QVariant menuPath = Property(QStringLiteral("Menu"));
    QDBusMessage layout =
        QDBusMessage::createMethodCall(m_service, menuPath.value<QDBusObjectPath>().path(),
                                       QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    // From the root, at any depth, with all properties.
    layout << 0 << -1 << QStringList();
    const QDBusMessage reply = m_bus.call(layout, QDBus::Block, kTimeoutMs);
    QList<MenuEntry> entries;
    // The layout is the second value of the reply, after the revision.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2) return entries;
    ReadMenu(reply.arguments().at(1).value<QDBusArgument>(), entries);
    return entries;
}

void TrayBusProbe::Click(int id) const {
    const QVariant menuPath = Property(QStringLiteral("Menu"));
    QDBusMessage event =
        QDBusMessage::createMethodCall(m_service, menuPath.value<QDBusObjectPath>().path(),
                                       QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
    // The wrapper makes the data travel as a D-Bus variant, not as a plain integer.
    event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
          << uint(QDateTime::currentSecsSinceEpoch());
    m_bus.call(event, QDBus::Block, kTimeoutMs);
}

void TrayBusProbe::Activate() const {
    QDBusMessage activate = QDBusMessage::createMethodCall(
        m_service, m_path, QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << 0 << 0;
    m_bus.call(activate, QDBus::Block, kTimeoutMs);
}

}  // namespace orvane::test
