// For the end-to-end tests only. GNOME Shell starts in the overview, where no
// window takes the focus, and offers no way to focus a window from outside:
// this extension leaves the overview once the shell has started and serves
// org.orvane.Test.Shell on the session bus:
//   Windows() -> as          "INSTANCE CLASS" of every window, in stacking order
//   Activate(s name) -> x    focuses the window whose WM_CLASS instance or class this is;
//                            -1 when there is none, else when the shell's focus moved
//                            there (notify::focus-window; CLOCK_MONOTONIC, in microseconds)
//   Pass(as names, u ms) -> at  focuses each of these windows in turn, ms milliseconds
//                            apart, and answers when the focus moved to each (as Activate)
//   Application(s name) -> s the id of the application (its menu entry) the shell takes
//                            that window for, "window:N" for none; "" when there is no such window
//   Indicator() -> as        orvane2@orvane.org's top-bar indicator: none when it is not in the
//                            top bar, else its text, then its menu's items ("* " before a marked
//                            one, " [on]" or " [off]" after a switch)
//   OpenIndicatorMenu() -> b opens that menu; false when there is no indicator
//   ChooseIndicatorItem(s label) -> b  activates the menu item of that text (a switch: toggles it);
//                            false when there is none
const {Clutter, Gio, GLib, Shell} = imports.gi;
const Main = imports.ui.main;
const PopupMenu = imports.ui.popupMenu;

const TEST_INTERFACE = `<node>
  <interface name="org.orvane.Test.Shell">
    <method name="Windows"><arg type="as" direction="out"/></method>
    <method name="Activate"><arg type="s" direction="in"/><arg type="x" direction="out"/></method>
    <method name="Pass"><arg type="as" direction="in"/><arg type="u" direction="in"/><arg type="ax" direction="out"/></method>
    <method name="Application"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
    <method name="Indicator"><arg type="as" direction="out"/></method>
    <method name="OpenIndicatorMenu"><arg type="b" direction="out"/></method>
    <method name="ChooseIndicatorItem"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  </interface>
</node>`;

// The items of `menu`, those of its sections in their places.
function menuItems(menu) {
    return menu._getMenuItems()
        .flatMap(item => (item instanceof PopupMenu.PopupMenuSection ? menuItems(item) : [item]));
}

function windows() {
    return global.get_window_actors().map(actor => actor.meta_window);
}

function windowNamed(name) {
    return windows().find(w => w.get_wm_class_instance() === name || w.get_wm_class() === name);
}

class TestShell {
    constructor() {
        // enabled before orvane2@orvane.org, so this runs before its report goes
        this._focusChanged = global.display.connect('notify::focus-window', () => {
            this._focusMoved = GLib.get_monotonic_time();
        });
    }

    stop() {
        global.display.disconnect(this._focusChanged);
    }

    Windows() {
        return windows().map(w => `${w.get_wm_class_instance()} ${w.get_wm_class()}`);
    }

    Activate(name) {
        const window = windowNamed(name);
        if (!window)
            return -1;
        Main.overview.hide();
        // the focus moves within the call, and the extension reports it as notify::focus-window is sent
        this._focusMoved = -1;
        Main.activateWindow(window);
        if (global.display.focus_window !== window)
            return -1;
        return this._focusMoved >= 0 ? this._focusMoved : GLib.get_monotonic_time();
    }

    Application(name) {
        const window = windowNamed(name);
        return window ? Shell.WindowTracker.get_default().get_window_app(window).get_id() : '';
    }

    Indicator() {
        const indicator = Main.panel.statusArea['orvane2@orvane.org'];
        if (!indicator || !indicator.get_parent())
            return [];
        const label = indicator.get_first_child();
        const items = menuItems(indicator.menu)
            .filter(item => !(item instanceof PopupMenu.PopupSeparatorMenuItem))
            .map(item => {
                const marked = item._ornament === PopupMenu.Ornament.DOT ? '* ' : '';
                const state = item instanceof PopupMenu.PopupSwitchMenuItem ? ` [${item.state ? 'on' : 'off'}]` : '';
                return `${marked}${item.label.text}${state}`;
            });
        return [label.text, ...items];
    }

    OpenIndicatorMenu() {
        const indicator = Main.panel.statusArea['orvane2@orvane.org'];
        if (!indicator)
            return false;
        indicator.menu.open();
        return true;
    }

    ChooseIndicatorItem(label) {
        const indicator = Main.panel.statusArea['orvane2@orvane.org'];
        const item = indicator ? menuItems(indicator.menu).find(each => each.label?.text === label) : null;
        if (!item)
            return false;
        if (item instanceof PopupMenu.PopupSwitchMenuItem)
            item.toggle();
        else
            item.activate(Clutter.get_current_event());
        return true;
    }

    PassAsync([names, ms], invocation) {
        const moved = [];
        const next = () => {
            moved.push(this.Activate(names[moved.length]));
            if (moved.length < names.length)
                return GLib.SOURCE_CONTINUE;
            invocation.return_value(new GLib.Variant('(ax)', [moved]));
            return GLib.SOURCE_REMOVE;
        };
        if (next() === GLib.SOURCE_CONTINUE)
            GLib.timeout_add(GLib.PRIORITY_HIGH, ms, next);
    }
}

class TestExtension {
    enable() {
        if (Main.layoutManager._startingUp)
            this._started = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
        this._shell = new TestShell();
        this._object = Gio.DBusExportedObject.wrapJSObject(TEST_INTERFACE, this._shell);
        this._object.export(Gio.DBus.session, '/org/orvane/Test/Shell');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.orvane.Test.Shell',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._started)
            Main.layoutManager.disconnect(this._started);
        Gio.bus_unown_name(this._name);
        this._object.unexport();
        this._shell.stop();
    }
}

function init() {
    return new TestExtension();
}
