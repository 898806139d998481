// The top bar's indicator, for a session where no StatusNotifier host shows
// the tray's item (GNOME Shell without the AppIndicator extension): the
// follower's active profile, and the tray's menu. It only shows the follower's
// state and asks the follower for changes; the program folder's Orvane2 opens
// the window.
const WATCHER_NAME = 'org.kde.StatusNotifierWatcher';
const WATCHER_PATH = '/StatusNotifierWatcher';
const PROFILES = 5;
// The tray's menu texts by their string keys, in English: the extension reads
// no string files inside the shell, so the menu shows these until the
// follower gives them in the language of Setup.ini (MenuTexts).
const ENGLISH_TEXTS = {
    Str_TrayProfile: 'Profile %d',
    Str_TrayFollowing: 'Follow applications',
    Str_TrayRules: 'Application rules…',
    Str_TrayOpen: 'Open Orvane2',
};

// `text` with its first printf conversion (%d or %s) replaced by `value`, as the tray fills in its texts.
function fillIn(text, value) {
    return text.replace(/%[ds]/, () => value);
}

// Logs the first error of a kind only, so a follower that keeps failing never fills the journal.
const loggedErrors = new Set();
function logOnce(what, error) {
    if (loggedErrors.has(what))
        return;
    loggedErrors.add(what);
    console.warn(`orvane2@orvane.org: ${what}: ${error.message}`);
}

// A proxy made without blocking; `ready(proxy)` is called once it is there.
function newProxy(name, path, iface, cancellable, ready) {
    Gio.DBusProxy.new_for_bus(Gio.BusType.SESSION, Gio.DBusProxyFlags.DO_NOT_AUTO_START, null,
        name, path, iface, cancellable, (source, result) => {
            try {
                ready(Gio.DBusProxy.new_for_bus_finish(result));
            } catch (error) {
                if (!error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                    logOnce(`cannot reach ${name}`, error);
            }
        });
}

// Tells `changed(hosted)` whether a StatusNotifier host shows items on the
// session bus, at the start and each time that changes.
class HostWatch {
    constructor(changed) {
        this._changed = changed;
        this._hosted = null;
        this._asked = 0;
    }

    start() {
        this._cancellable = new Gio.Cancellable();
        newProxy(WATCHER_NAME, WATCHER_PATH, WATCHER_NAME, this._cancellable, proxy => {
            this._proxy = proxy;
            // a watcher tells of hosts by its signals, not always by PropertiesChanged
            this._signals = [
                proxy.connect('notify::g-name-owner', () => this._read()),
                proxy.connect('g-signal', () => this._read()),
                proxy.connect('g-properties-changed', () => this._read()),
            ];
            this._read();
        });
    }

    stop() {
        this._cancellable.cancel();
        this._signals?.forEach(signal => this._proxy.disconnect(signal));
        this._signals = null;
        this._proxy = null;
    }

    _read() {
        if (!this._proxy.g_name_owner) {
            ++this._asked;
            this._tell(false);
            return;
        }
        // only the latest answer counts: an earlier one may arrive after it
        const asked = ++this._asked;
        this._proxy.call('org.freedesktop.DBus.Properties.Get',
            new GLib.Variant('(ss)', [WATCHER_NAME, 'IsStatusNotifierHostRegistered']),
            Gio.DBusCallFlags.NO_AUTO_START, -1, this._cancellable, (proxy, result) => {
                try {
                    const [value] = proxy.call_finish(result).deepUnpack();
                    if (asked === this._asked)
                        this._tell(value.unpack() === true);
                } catch (error) {
                    if (error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED) || asked !== this._asked)
                        return;
                    // a watcher that cannot say has no host we know of
                    this._tell(false);
                }
            });
    }

    _tell(hosted) {
        if (hosted === this._hosted)
            return;
        this._hosted = hosted;
        this._changed(hosted);
    }
}

// The indicator, made once the shell's interface modules are at hand.
let ProfileIndicator = null;
function profileIndicatorClass(ui) {
    ProfileIndicator ??= ui.GObject.registerClass(class ProfileIndicator extends ui.PanelMenu.Button {
        // programFolder: where Orvane2 is
        _init(programFolder) {
            super._init(0.5, 'Orvane2');
            this._programFolder = programFolder;
            this._label = new ui.St.Label({text: '–', y_align: ui.Clutter.ActorAlign.CENTER});
            this.add_child(this._label);
            this._texts = ENGLISH_TEXTS;
            this._profiles = [];
            for (let profile = 1; profile <= PROFILES; profile++) {
                const item = new ui.PopupMenu.PopupMenuItem('');
                item.connect('activate', () => this._call('SelectProfile', new GLib.Variant('(u)', [profile])));
                this.menu.addMenuItem(item);
                this._profiles.push(item);
            }
            // the library's profiles below the five, as the follower names them
            this._library = new ui.PopupMenu.PopupMenuSection();
            this.menu.addMenuItem(this._library);
            this._libraryItems = [];
            this.menu.addMenuItem(new ui.PopupMenu.PopupSeparatorMenuItem());
            this._following = new ui.PopupMenu.PopupSwitchMenuItem('', false);
            this._following.connect('toggled', (item, on) => this._call('SetFollowing', new GLib.Variant('(b)', [on])));
            this.menu.addMenuItem(this._following);
            this._rules = this.menu.addAction('', () => this._startManager(['--application-rules']));
            this._openManager = this.menu.addAction('', () => this._startManager([]));
            this._ornaments = ui.PopupMenu.Ornament;
            this._showTexts();

            // the library and the texts are read again as the menu opens: the follower watches neither
            this._asked = {LibraryProfiles: 0, MenuTexts: 0};
            this._menuOpened = this.menu.connect('open-state-changed', (menu, open) => {
                if (open)
                    this._askMenu();
            });
            this._cancellable = new Gio.Cancellable();
            this.connect('destroy', () => this._dropFollower());
            newProxy(FOLLOWER_NAME, FOLLOWER_PATH, FOLLOWER_NAME, this._cancellable, proxy => {
                this._follower = proxy;
                this._followerSignals = [
                    proxy.connect('notify::g-name-owner', () => {
                        this._askMenu();
                        this._show();
                    }),
                    proxy.connect('g-properties-changed', () => this._show()),
                ];
                this._askMenu();
                this._show();
            });
        }

        _property(name) {
            return this._follower?.g_name_owner ? this._follower.get_cached_property(name)?.unpack() : undefined;
        }

        _show() {
            const active = this._property('ActiveProfile');
            const connected = this._property('MouseConnected') === true;
            this._label.text = connected && active >= 1 && active <= PROFILES ? `${active}` : '–';
            this._profiles.forEach((item, index) => {
                item.setOrnament(index + 1 === active ? this._ornaments.DOT : this._ornaments.NONE);
                item.setSensitive(connected);
            });
            this._libraryItems.forEach(item => item.setSensitive(connected));
            this._following.setToggleState(this._property('Following') === true);
            this._following.setSensitive(Boolean(this._follower?.g_name_owner));
        }

        _askMenu() {
            if (!this._follower?.g_name_owner) {
                // the names come from the follower alone, and only it can put one into the mouse;
                // an answer still on its way is of the follower that went
                Object.keys(this._asked).forEach(method => ++this._asked[method]);
                this._showLibrary([]);
                return;
            }
            this._ask('LibraryProfiles', names => this._showLibrary(names));
            this._ask('MenuTexts', texts => {
                this._texts = {...ENGLISH_TEXTS};
                for (const key of Object.keys(ENGLISH_TEXTS)) {
                    if (typeof texts[key] === 'string')
                        this._texts[key] = texts[key];
                }
                this._showTexts();
            });
        }

        // Asks the follower's `method`, which takes nothing; `answered(value)`
        // gets the latest call's answer only, as an earlier one may come after it.
        _ask(method, answered) {
            const asked = ++this._asked[method];
            this._follower.call(method, null, Gio.DBusCallFlags.NO_AUTO_START, -1, this._cancellable,
                (proxy, result) => {
                    let value;
                    try {
                        [value] = proxy.call_finish(result).deepUnpack();
                    } catch (error) {
                        if (!error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                            logOnce(`the follower did not answer ${method}`, error);
                        return;
                    }
                    if (asked === this._asked[method])
                        answered(value);
                });
        }

        _showTexts() {
            this._profiles.forEach((item, index) => {
                item.label.text = fillIn(this._texts.Str_TrayProfile, `${index + 1}`);
            });
            this._following.label.text = this._texts.Str_TrayFollowing;
            this._rules.label.text = this._texts.Str_TrayRules;
            this._openManager.label.text = this._texts.Str_TrayOpen;
        }

        _showLibrary(names) {
            const shown = this._libraryItems.map(item => item.label.text);
            if (names.length === shown.length && names.every((name, index) => name === shown[index]))
                return;
            this._library.removeAll();
            this._libraryItems = names.map(name => {
                const item = new ui.PopupMenu.PopupMenuItem(name);
                item.connect('activate', () => this._call('SelectLibraryProfile', new GLib.Variant('(s)', [name])));
                this._library.addMenuItem(item);
                return item;
            });
            this._show();
        }

        _call(method, parameters) {
            if (!this._follower?.g_name_owner)
                return;
            this._follower.call(method, parameters, Gio.DBusCallFlags.NO_AUTO_START, -1, this._cancellable,
                (proxy, result) => {
                    try {
                        proxy.call_finish(result);
                    } catch (error) {
                        if (!error.matches(Gio.IOErrorEnum, Gio.IOErrorEnum.CANCELLED))
                            logOnce(`the follower refused ${method}`, error);
                    }
                });
        }

        _startManager(options) {
            try {
                Gio.Subprocess.new([GLib.build_filenamev([this._programFolder, 'Orvane2']), ...options],
                    Gio.SubprocessFlags.NONE);
            } catch (error) {
                logOnce('cannot start Orvane2', error);
            }
        }

        _dropFollower() {
            this._cancellable.cancel();
            this.menu.disconnect(this._menuOpened);
            this._followerSignals?.forEach(signal => this._follower.disconnect(signal));
            this._followerSignals = null;
            this._follower = null;
        }
    });
    return ProfileIndicator;
}

// The program folder: the extension's folder is a link from the data folders
// to PROGRAM/gnome-shell/orvane2@orvane.org.
function programFolder(extensionPath) {
    let folder = Gio.File.new_for_path(extensionPath);
    try {
        const target = GLib.file_read_link(extensionPath);
        folder = folder.get_parent().resolve_relative_path(target);
    } catch {
        // not a link: the program folder's own copy
    }
    return folder.get_parent().get_parent().get_path();
}

// Shows the indicator while no StatusNotifier host does the tray's item.
// ui() gives the shell's interface modules: Clutter, GObject, St, Main, PanelMenu, PopupMenu.
class IndicatorSwitch {
    constructor(ui, extensionPath) {
        this._ui = ui;
        this._extensionPath = extensionPath;
    }

    start() {
        this._hosts = new HostWatch(hosted => (hosted ? this._hide() : this._show()));
        this._hosts.start();
    }

    stop() {
        this._hosts.stop();
        this._hide();
    }

    _show() {
        try {
            const ui = this._ui();
            const Indicator = profileIndicatorClass(ui);
            this._indicator = new Indicator(programFolder(this._extensionPath));
            ui.Main.panel.addToStatusArea('orvane2@orvane.org', this._indicator);
        } catch (error) {
            logOnce('cannot show the indicator', error);
        }
    }

    _hide() {
        this._indicator?.destroy();
        this._indicator = null;
    }
}
