// The GNOME Shell extension in one of its forms, loaded by gjs as the shell
// loads it (the ES module with import, the script through imports), with a
// stand-in for the shell's display and a stand-in follower on a private
// session bus: what it reports, when, and that disable() stops it.
//
//   dbus-run-session -- gjs -m GnomeExtensionTest.js module|script FORM_FOLDER
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import GObject from 'gi://GObject';
import System from 'system';

const [form, folder] = ARGV;
const FOLLOWER = 'org.orvane.Orvane2.Follower';
// the name of a one-off reading of the focus (orvanectl focused) while no follower runs
const READING = 'org.orvane.Orvane2.FocusReading';
const FOLLOWER_PATH = '/org/orvane/Orvane2/Follower';
const FOLLOWER_XML = `<node><interface name="${FOLLOWER}">
  <method name="ReportFocus"><arg type="as" direction="in"/></method>
  <method name="Marker"/>
</interface></node>`;

function fail(message) {
    throw new Error(message);
}

// MetaDisplay as far as the extension uses it: focus-window and its notify signal
const StubDisplay = GObject.registerClass({
    Properties: {
        'focus-window': GObject.ParamSpec.jsobject('focus-window', '', '', GObject.ParamFlags.READWRITE),
    },
}, class StubDisplay extends GObject.Object {
    get focus_window() {
        return this._focus ?? null;
    }

    set focus_window(window) {
        this._focus = window;
        this.notify('focus-window');
    }
});

function stubWindow(instance, wmClass, gtkId, sandboxedId) {
    return {
        get_wm_class_instance: () => instance,
        get_wm_class: () => wmClass,
        get_gtk_application_id: () => gtkId,
        get_sandboxed_app_id: () => sandboxedId,
    };
}

// A follower on a connection of its own, as orvanectl follow is, under `name`
// (a one-off reading's is READING). The reporter's connection is the
// process's shared one, so a Marker call sent there after an event arrives
// after any report the event caused.
class StubFollower {
    constructor(name = FOLLOWER) {
        this.name = name;
        this.reports = [];
        this.markers = 0;
        this._connection = Gio.DBusConnection.new_for_address_sync(
            Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, null),
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            null, null);
        this._object = Gio.DBusExportedObject.wrapJSObject(FOLLOWER_XML, {
            ReportFocus: ids => this.reports.push(ids),
            Marker: () => this.markers++,
        });
        this._object.export(this._connection, FOLLOWER_PATH);
        this._connection.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'RequestName', new GLib.Variant('(su)', [name, 0]), null, Gio.DBusCallFlags.NONE, -1, null);
    }

    end() {
        this._object.unexport();
        this._connection.close_sync(null);
    }
}

// A StatusNotifier host's watcher, as the AppIndicator extension serves it:
// with it the extension leaves the top bar to the tray's item, so the shell's
// interface, which is not there outside the shell, is never touched.
function standInHost() {
    const xml = `<node><interface name="org.kde.StatusNotifierWatcher">
      <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    </interface></node>`;
    const object = Gio.DBusExportedObject.wrapJSObject(xml, {IsStatusNotifierHostRegistered: true});
    object.export(Gio.DBus.session, '/StatusNotifierWatcher');
    // owned before the extension looks
    Gio.DBus.session.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
        'RequestName', new GLib.Variant('(su)', ['org.kde.StatusNotifierWatcher', 0]), null,
        Gio.DBusCallFlags.NONE, -1, null);
}

function spinUntil(what, done) {
    const deadline = GLib.get_monotonic_time() + 10 * GLib.USEC_PER_SEC;
    while (!done()) {
        if (GLib.get_monotonic_time() > deadline)
            fail(`timed out waiting for ${what}`);
        GLib.MainContext.default().iteration(true);
    }
}

// Every report the extension sent up to now, in order.
function reportsSoFar(follower) {
    const before = follower.markers;
    Gio.DBus.session.call(follower.name, FOLLOWER_PATH, FOLLOWER, 'Marker', null, null,
        Gio.DBusCallFlags.NONE, -1, null, null);
    spinUntil('the marker', () => follower.markers > before);
    return follower.reports.splice(0);
}

function expectReports(follower, expected, when) {
    const seen = JSON.stringify(reportsSoFar(follower));
    if (seen !== JSON.stringify(expected))
        fail(`${when}: reported ${seen}, expected ${JSON.stringify(expected)}`);
}

async function loadExtension() {
    if (form === 'script') {
        imports.searchPath.unshift(folder);
        return imports.extension.init({path: folder});
    }
    // the shell's own modules are not there outside the shell: a copy imports
    // stand-ins (the shell's interface ones empty, as only a shown indicator
    // uses them), and goes once loaded
    const copy = GLib.dir_make_tmp('orvane-extension-XXXXXX');
    const files = ['extension.js', 'shell-extension.js', 'shell-interface.js'];
    try {
        const [, source] = GLib.file_get_contents(`${folder}/extension.js`);
        let text = new TextDecoder().decode(source);
        const shellModule = 'resource:///org/gnome/shell/extensions/extension.js';
        if (!text.includes(`from '${shellModule}'`))
            fail(`the module does not import ${shellModule}`);
        text = text.replace(shellModule, `./${files[1]}`)
            .replace(/'(resource:\/\/\/org\/gnome\/shell\/ui\/\w+\.js|gi:\/\/(St|Clutter))'/g, `'./${files[2]}'`);
        GLib.file_set_contents(`${copy}/${files[0]}`, text);
        GLib.file_set_contents(`${copy}/${files[1]}`,
            'export class Extension { constructor(metadata) { this.metadata = metadata; this.path = metadata.path; } }\n');
        GLib.file_set_contents(`${copy}/${files[2]}`, 'export default {};\n');
        const module = await import(`file://${copy}/${files[0]}`);
        return new module.default({uuid: 'orvane2@orvane.org', path: folder});
    } finally {
        for (const file of files)
            GLib.unlink(`${copy}/${file}`);
        GLib.rmdir(copy);
    }
}

async function main() {
    globalThis.global = {display: new StubDisplay()};
    const display = global.display;
    standInHost();
    const extension = await loadExtension();
    const alpha = stubWindow('alpha', 'Alpha', 'org.example.Alpha', null);
    display.focus_window = alpha;
    extension.enable();
    // focus changes while no follower runs go nowhere; one that starts hears of the focus at once
    display.focus_window = null;
    display.focus_window = alpha;
    let follower = new StubFollower();
    spinUntil('the first report', () => follower.reports.length > 0);
    expectReports(follower, [['alpha', 'Alpha', 'org.example.Alpha', '']], 'a follower started');

    // the ids in the follower's order, a missing one or one over 255 bytes sent empty
    const cases = [
        [stubWindow('gamma', 'XLogo', null, null), ['gamma', 'XLogo', '', '']],
        [stubWindow('beta', 'Beta', '', 'org.example.Beta'), ['beta', 'Beta', '', 'org.example.Beta']],
        [stubWindow('x'.repeat(255), 'é'.repeat(128), '€'.repeat(85), 'y'.repeat(256)),
            ['x'.repeat(255), '', '€'.repeat(85), '']],
        [null, []],
    ];
    for (const [window, ids] of cases) {
        display.focus_window = window;
        expectReports(follower, [ids], `focus on ${JSON.stringify(ids)}`);
    }

    // a one-off reading beside the follower hears of the focus at once, and both hear each change
    const reading = new StubFollower(READING);
    spinUntil('the report to the reading', () => reading.reports.length > 0);
    expectReports(reading, [[]], 'a reading started');
    display.focus_window = alpha;
    expectReports(reading, [['alpha', 'Alpha', 'org.example.Alpha', '']], 'a focus change, to the reading');
    expectReports(follower, [['alpha', 'Alpha', 'org.example.Alpha', '']], 'a focus change, to the follower');
    reading.end();

    // a follower that ends and another that starts: the new one hears of the focus at once
    follower.end();
    display.focus_window = alpha;
    follower = new StubFollower();
    spinUntil('the report to the next follower', () => follower.reports.length > 0);
    expectReports(follower, [['alpha', 'Alpha', 'org.example.Alpha', '']], 'the next follower started');

    extension.disable();
    display.focus_window = null;
    expectReports(follower, [], 'a focus change after disable()');
    extension.enable();
    spinUntil('the report after enable()', () => follower.reports.length > 0);
    expectReports(follower, [[]], 'enabled again');
    // one report a change: nothing of the first enable() is left connected
    display.focus_window = alpha;
    expectReports(follower, [['alpha', 'Alpha', 'org.example.Alpha', '']], 'a focus change after enabling again');
    extension.disable();
    const notify = GObject.signal_lookup('notify', StubDisplay);
    if (GObject.signal_has_handler_pending(display, notify, GLib.quark_from_string('focus-window'), false))
        fail('disable() left a handler on the display');
    print(`${form} form: passed`);
}

let status = 1;
const loop = new GLib.MainLoop(null, false);
main().then(() => {
    status = 0;
}, error => printerr(`FAILED (${form} form): ${error.message}\n${error.stack}`)).finally(() => loop.quit());
loop.run();
System.exit(status);
