// A StatusNotifier host as the AppIndicator extension makes one: the watcher
// org.kde.StatusNotifierWatcher on the session bus, with a host registered,
// until the process ends.
//
//   gjs StandInHost.js
const {Gio, GLib} = imports.gi;

const WATCHER = 'org.kde.StatusNotifierWatcher';
const xml = `<node><interface name="${WATCHER}">
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>`;
const object = Gio.DBusExportedObject.wrapJSObject(xml, {IsStatusNotifierHostRegistered: true});
object.export(Gio.DBus.session, '/StatusNotifierWatcher');
Gio.bus_own_name_on_connection(Gio.DBus.session, WATCHER, Gio.BusNameOwnerFlags.NONE,
    () => object.emit_signal('StatusNotifierHostRegistered', null), () => imports.system.exit(1));
new GLib.MainLoop(null, false).run();
