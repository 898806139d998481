// The follower's KWin script under gjs, with a stand-in for KWin's workspace
// and callDBus: the ids it reports for Plasma 5's UTF-8 byte arrays and
// Plasma 6's strings, each bounded as the GNOME extension bounds them.
//
//   gjs -m KWinScriptTest.js FOCUS_JS
import GLib from 'gi://GLib';
import System from 'system';

const [file] = ARGV;
const source = new TextDecoder().decode(GLib.file_get_contents(file)[1]);

function bytes(text) {
    return new TextEncoder().encode(text).buffer;
}

// Runs the script against a workspace of `plasma` (5: clients, 6: windows)
// whose active window is `first`, activates each of `then`, and gives every
// list of ids the script reported, to the follower and a one-off reading alike.
function reports(plasma, first, then) {
    const sent = [];
    const toReading = [];
    const handlers = [];
    const signal = {connect: handler => handlers.push(handler)};
    const workspace = plasma === 6
        ? {windowActivated: signal, activeWindow: first}
        : {clientActivated: signal, activeClient: first};
    const callDBus = (service, path, iface, method, ids) => {
        if (iface !== 'org.orvane.Orvane2.Follower' || method !== 'ReportFocus')
            throw new Error(`called ${service} ${method}`);
        // the follower and a one-off reading hear each report alike
        if (service === 'org.orvane.Orvane2.Follower')
            sent.push(ids);
        else if (service === 'org.orvane.Orvane2.FocusReading')
            toReading.push(ids);
        else
            throw new Error(`reported to ${service}`);
    };
    new Function('workspace', 'callDBus', source)(workspace, callDBus);
    for (const window of then)
        handlers.forEach(handler => handler(window));
    if (JSON.stringify(toReading) !== JSON.stringify(sent))
        throw new Error(`a one-off reading heard ${JSON.stringify(toReading)}`);
    return sent;
}

const longest = `org.example.${'é'.repeat(121)}x`;  // 255 bytes
const cases = [
    {
        what: 'Plasma 5 hands UTF-8 bytes',
        plasma: 5,
        window: {resourceClass: bytes('Café'), resourceName: bytes('focus_client'), desktopFileName: 'Café'},
        ids: ['Café', 'focus_client', 'Café'],
    },
    {
        what: 'malformed bytes become U+FFFD',
        plasma: 5,
        window: {
            resourceClass: new Uint8Array([0x43, 0xE9, 0x61]).buffer,  // Latin-1
            resourceName: new Uint8Array([0xE2, 0x82]).buffer,  // cut off
            desktopFileName: new Uint8Array([0xED, 0xA0, 0x80, 0x41]).buffer,  // a surrogate
        },
        ids: ['C\uFFFDa', '\uFFFD', '\uFFFD\uFFFD\uFFFDA'],
    },
    {
        what: 'an id over 255 bytes goes as an empty string',
        plasma: 6,
        window: {resourceClass: `org.example.${'l'.repeat(288)}`, resourceName: 'focus_client',
            desktopFileName: `${longest}y`},
        ids: ['', 'focus_client', ''],
    },
    {
        what: 'an id of 255 bytes goes whole',
        plasma: 5,
        window: {resourceClass: bytes(longest), resourceName: longest, desktopFileName: null},
        ids: [longest, longest, ''],
    },
];
let failed = 0;
for (const c of cases) {
    const got = JSON.stringify(reports(c.plasma, c.window, [null]));
    const expected = JSON.stringify([c.ids, []]);
    if (got !== expected) {
        printerr(`${c.what}: reported ${got}, expected ${expected}`);
        ++failed;
    }
}
if (failed)
    System.exit(1);
print('passed');
