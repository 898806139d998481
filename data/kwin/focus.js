// Tells the Orvane2 follower which application has the focus, so the mouse's
// profile can follow it. orvanectl follow loads this script into KWin at its
// start and unloads it when it ends; nothing is installed into KWin.
const follower = "org.orvane.Orvane2.Follower";

// Plasma 5 gives these as byte arrays, Plasma 6 as strings.
function text(value) {
    if (value === undefined || value === null) return "";
    if (typeof value === "string") return value;
    if (value instanceof ArrayBuffer) return String.fromCharCode.apply(null, new Uint8Array(value));
    return String(value);
}

function report(window) {
    const ids = window ? [text(window.resourceClass), text(window.resourceName), text(window.desktopFileName)] : [];
    // no reply is asked for: with no follower on the bus nothing is logged
    callDBus(follower, "/org/orvane/Orvane2/Follower", follower, "ReportFocus", ids);
}

// Plasma 6 speaks of windows, Plasma 5 of clients
if (workspace.windowActivated !== undefined) {
    workspace.windowActivated.connect(report);
    report(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(report);
    report(workspace.activeClient);
}
