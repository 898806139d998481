// Tells the follower (orvanectl follow) which application has the keyboard
// focus, through its ReportFocus on the session bus. The follower may start
// after the shell and end before it: the reporter watches its name, reports
// the focus at once when the name appears, and while no follower runs makes
// no call and writes nothing to the journal. A one-off reading of the focus
// (orvanectl focused) while no follower runs is told alike under a name of its own.
const FOLLOWER_NAME = 'org.orvane.Orvane2.Follower';
const READING_NAME = 'org.orvane.Orvane2.FocusReading';
const FOLLOWER_PATH = '/org/orvane/Orvane2/Follower';
// the follower refuses a report with a longer id whole
const MAX_ID_BYTES = 255;

// The WM_CLASS instance and class, the GTK application id and the sandboxed
// (Flatpak) application id, in the follower's order; one that is missing or
// too long goes as an empty string, which the follower leaves out.
function focusIds(window) {
    if (!window)
        return [];
    const encoder = new TextEncoder();
    return [
        window.get_wm_class_instance(),
        window.get_wm_class(),
        window.get_gtk_application_id(),
        window.get_sandboxed_app_id(),
    ].map(id => id && encoder.encode(id).length <= MAX_ID_BYTES ? id : '');
}

class FocusReporter {
    // display: the shell's MetaDisplay, whose focus-window is watched
    constructor(display) {
        this._display = display;
    }

    start() {
        this._cancellable = new Gio.Cancellable();
        // the unique name of each watched name's owner
        this._owners = new Map();
        this._focusChanged = this._display.connect('notify::focus-window', () => this._reportToAll());
        this._watches = [FOLLOWER_NAME, READING_NAME].map(watched => Gio.bus_watch_name(Gio.BusType.SESSION,
            watched, Gio.BusNameWatcherFlags.NONE,
            (connection, name, owner) => {
                this._connection = connection;
                this._owners.set(watched, owner);
                this._report(owner);
            },
            () => {
                this._owners.delete(watched);
            }));
    }

    stop() {
        this._display.disconnect(this._focusChanged);
        this._watches.forEach(watch => Gio.bus_unwatch_name(watch));
        this._cancellable.cancel();
        this._connection = null;
        this._owners.clear();
    }

    _reportToAll() {
        this._owners.forEach(owner => this._report(owner));
    }

    _report(owner) {
        // to the owner's own connection, so a report never reaches a later owner of the name
        this._connection.call(owner, FOLLOWER_PATH, FOLLOWER_NAME, 'ReportFocus',
            new GLib.Variant('(as)', [focusIds(this._display.focus_window)]), null,
            Gio.DBusCallFlags.NO_AUTO_START, -1, this._cancellable,
            (connection, result) => {
                try {
                    connection.call_finish(result);
                } catch {
                    // the follower ended meanwhile, or the extension was disabled; the
                    // next follower hears of the focus when its name appears
                }
            });
    }
}
