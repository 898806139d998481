// Tells the Orvane2 follower which application has the focus, so the mouse's
// profile can follow it. orvanectl follow loads this script into KWin at its
// start and unloads it when it ends; nothing is installed into KWin.
const follower = "org.orvane.Orvane2.Follower";
// a one-off reading of the focus (orvanectl focused) while no follower runs
const reading = "org.orvane.Orvane2.FocusReading";
// the follower leaves a longer id out; it goes as an empty string, as the GNOME extension sends it
const maxIdBytes = 255;

// UTF-8 bytes as text; each malformed sequence becomes U+FFFD.
function decodeUtf8(bytes) {
    let decoded = "";
    for (let i = 0; i < bytes.length;) {
        const lead = bytes[i++];
        const follows = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
            : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
        if (follows < 0) {
            decoded += "\uFFFD";
            continue;
        }
        // the second byte's range keeps out overlong forms, surrogates and code points past U+10FFFF
        const low = lead === 0xE0 ? 0xA0 : lead === 0xF0 ? 0x90 : 0x80;
        const high = lead === 0xED ? 0x9F : lead === 0xF4 ? 0x8F : 0xBF;
        let code = follows === 0 ? lead : lead & (0x3F >> follows);
        let taken = 0;
        for (; taken < follows && i < bytes.length; ++taken, ++i) {
            const next = bytes[i];
            if (next < (taken === 0 ? low : 0x80) || next > (taken === 0 ? high : 0xBF)) break;
            code = (code << 6) | (next & 0x3F);
        }
        decoded += taken === follows ? String.fromCodePoint(code) : "\uFFFD";
    }
    return decoded;
}

function utf8Bytes(id) {
    let bytes = 0;
    for (const c of id) {
        const code = c.codePointAt(0);
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    return bytes;
}

// Plasma 5 gives these as UTF-8 byte arrays, Plasma 6 as strings.
function text(value) {
    if (value === undefined || value === null) return "";
    if (typeof value === "string") return value;
    if (value instanceof ArrayBuffer) return decodeUtf8(new Uint8Array(value));
    return String(value);
}

function bounded(id) {
    return utf8Bytes(id) <= maxIdBytes ? id : "";
}

function report(window) {
    const ids = window ? [window.resourceClass, window.resourceName, window.desktopFileName] : [];
    const reported = ids.map(id => bounded(text(id)));
    // no reply is asked for: to a name nobody owns nothing is logged
    for (const name of [follower, reading])
        callDBus(name, "/org/orvane/Orvane2/Follower", follower, "ReportFocus", reported);
}

// Plasma 6 speaks of windows, Plasma 5 of clients
if (workspace.windowActivated !== undefined) {
    workspace.windowActivated.connect(report);
    report(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(report);
    report(workspace.activeClient);
}
