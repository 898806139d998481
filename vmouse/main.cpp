// vmouse: a virtual mouse on a Unix socket, for people, demos, tests and
// benchmarks. The socket protocol is described in PROTOCOL.md.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "HexText.h"
#include "MouseStateFile.h"
#include "ProfileImport.h"
#include "RecordedReport.h"
#include "ReplayMouse.h"
#include "ReportImport.h"
#include "UhidFrontEnd.h"
#include "VirtualMouse.h"
#include "VirtualMouseServer.h"

using namespace orvane;

namespace {

// Turns the command line into one of three runs: send a single request as a client, replay a
// recording, or serve a mouse built from options and files. ParseOptions settles which
// combinations are allowed before anything is opened, and main then tries send, replay and serving
// in that order. Both serving runs end in Serve, which blocks in the server's Run until a quit
// request or a signal. Exit status is 2 for a bad command line, 1 for a failure at run time and 0
// otherwise.
constexpr const char* kUsage =
    "usage: vmouse --socket PATH [--state FILE] [--ids VVVV:PPPP] [--loader-ids VVVV:PPPP]\n"
    "              [--versions HH:HH] [--from-profile FILE | --from-report FILE] [--strict]\n"
    "              [--uhid [--composite]]\n"
    "       vmouse --socket PATH --replay RECORDING\n"
    "       vmouse --socket PATH --send 'REQUEST'\n";

// An empty optional means the option was not given, which main needs in order to leave loaded
// values alone. The socket is a plain string because each mode requires it, so empty stands for
// missing.
struct Options {
    std::string socket;
    std::optional<std::string> state;
    std::optional<DeviceAddress> ids;
    std::optional<DeviceAddress> loaderIds;
    std::optional<std::pair<uint8_t, uint8_t>> versions;
    std::optional<std::string> fromProfile;
    std::optional<std::string> fromReport;
    std::optional<std::string> replay;
    std::optional<std::string> send;
    bool strict = false;
    bool uhid = false;
    bool composite = false;
};

// Splits at the first colon and parses both halves under the same digit count and limit; a missing
// colon or one bad half rejects the whole text. With 4 digits, "1209:0001" gives 0x1209 and
// 0x0001.
std::optional<std::pair<uint32_t, uint32_t>> HexPair(const std::string& text, size_t digits, uint32_t limit) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto a = ParseHexNumber(std::string_view(text).substr(0, colon), digits, limit);
    const auto b = ParseHexNumber(std::string_view(text).substr(colon + 1), digits, limit);
    if (!a || !b) return std::nullopt;
    return std::make_pair(*a, *b);
}

// Returns nothing and sets `error` at the first problem. Checks on combinations wait until the
// loop is done, so the order of options does not matter; a repeated option keeps its last value.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--strict") {
            o.strict = true;
            continue;
        }
        if (arg == "--uhid") {
            o.uhid = true;
            continue;
        }
        if (arg == "--composite") {
            o.composite = true;
            continue;
        }
        // The flags without a value have already been handled, so whatever reaches this point
        // needs a following argument.
        if (i + 1 >= argc) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
            return std::nullopt;
        }
        // Advancing `i` here keeps the loop from reading the value as an option of its own.
        const std::string value = argv[++i];
        if (arg == "--socket") {
            o.socket = value;
        } else if (arg == "--state") {
            o.state = value;
        } else if (arg == "--from-profile") {
            o.fromProfile = value;
        } else if (arg == "--from-report") {
            o.fromReport = value;
        } else if (arg == "--replay") {
            o.replay = value;
        } else if (arg == "--send") {
            o.send = value;
        } else if (arg == "--ids" || arg == "--loader-ids") {
            // The limit matches the 16-bit fields the two numbers are cast to below; --versions
            // does the same with 0xFF for its bytes.
            const auto pair = HexPair(value, 4, 0xFFFF);
            if (!pair) {
                error = arg + " takes VVVV:PPPP in hexadecimal";
                return std::nullopt;
            }
            (arg == "--ids" ? o.ids : o.loaderIds) =
                DeviceAddress{uint16_t(pair->first), uint16_t(pair->second)};
        } else if (arg == "--versions") {
            const auto pair = HexPair(value, 2, 0xFF);
            if (!pair) {
                error = "--versions takes HH:HH (hardware:firmware) in hexadecimal";
                return std::nullopt;
            }
            o.versions = std::make_pair(uint8_t(pair->first), uint8_t(pair->second));
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (o.socket.empty()) {
        error = "--socket PATH is required";
        return std::nullopt;
    }
    if (o.fromProfile && o.fromReport) {
        error = "--from-profile and --from-report each fill the whole mouse: give one";
        return std::nullopt;
    }
    // The replay path in main reads none of these options, so they are refused instead of being
    // silently ignored.
    if (o.replay &&
        (o.state || o.ids || o.loaderIds || o.versions || o.fromProfile || o.fromReport || o.uhid)) {
        error = "--replay is a mouse of its own: it takes only --socket";
        return std::nullopt;
    }
    if (o.composite && !o.uhid) {
        error = "--composite describes the kernel device of --uhid";
        return std::nullopt;
    }
    return o;
}

// Client mode: one request to a running mouse.
int Send(const std::string& socketPath, const std::string& request) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must both fit, hence >= and not >: a path exactly as long
    // as sun_path leaves no room for the zero.
    if (socketPath.size() >= sizeof address.sun_path) {
        std::cerr << "vmouse: socket path too long\n";
        return 1;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The failure message is built before close(), which could overwrite errno.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::cerr << "vmouse: no virtual mouse on " << socketPath << ": " << std::strerror(errno) << "\n";
        if (fd >= 0) ::close(fd);
        return 1;
    }
    const std::string line = request + "\n";
    // MSG_NOSIGNAL turns a server that has hung up into a failed send; client mode does not go
    // through Serve, where SIGPIPE is ignored. A short or failed send skips the reading loop and
    // leaves the reply empty.
    bool ok = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
    std::string reply;
    char buffer[4096];
    ssize_t n;
    // a subscription streams until the mouse goes away; everything else is one reply
    const bool stream = request == "subscribe";
    // A stream socket keeps no message boundaries, so one reply may come in several pieces. The
    // loop also ends when the server closes the connection or recv fails.
    while (ok && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
        reply.append(buffer, size_t(n));
        if (stream) {
            std::cout << reply << std::flush;
            reply.clear();
            continue;
        }
        // The first line has to be complete before it is examined, because for a log it carries
        // the number of lines that follow.
        const size_t firstEnd = reply.find('\n');
        if (firstEnd == std::string::npos) continue;
        size_t lines = 1;
        // A log reply is a header plus that many entries: for "ok 3" the newline is at index 4,
        // the one character from index 3 is "3", and 4 lines are awaited.
        if (reply.rfind("ok ", 0) == 0 && request == "log")
            lines += std::stoul(reply.substr(3, firstEnd - 3));
        // Counts newlines over everything received so far, since entries can arrive in the same
        // piece as the header.
        if (size_t(std::count(reply.begin(), reply.end(), '\n')) >= lines) break;
    }
    ::close(fd);
    std::cout << reply;
    return reply.rfind("ok", 0) == 0 ? 0 : 1;
}

// A signal handler receives no context argument, so the running server has to be reachable through
// a global.
VirtualMouseServer* g_server = nullptr;

// Stopping makes Run() return, so the caller still gets to do its cleanup. With no server running,
// the signal has no effect.
extern "C" void StopOnSignal(int) {
    if (g_server) g_server->Stop();
}

void Serve(VirtualMouseServer& server) {
    // Set before the handlers are installed, so that a signal arriving right after that finds the
    // server.
    g_server = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    // Writing to a client that has disconnected then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    server.Run();
    // The server is a local variable of the caller and is destroyed soon after; a late signal must
    // not reach it.
    g_server = nullptr;
}

// A mouse that answers as the recording's did, until the first difference.
int Replay(const std::string& socketPath, const std::string& recordingPath) {
    std::ifstream in(recordingPath);
    if (!in) {
        std::cerr << "vmouse: cannot read " << recordingPath << "\n";
        return 1;
    }
    std::string error;
    auto reports = ParseRecording(in, error);
    if (!reports) {
        std::cerr << "vmouse: " << recordingPath << ": " << error << "\n";
        return 1;
    }
    // Declared before the server, which refers to the mouse inside it, so that it is destroyed
    // after the server. The callback flushes each line to stderr as it comes.
    ReplayMouse replay(std::move(*reports), [](const std::string& line) { std::cerr << line << std::endl; });
    VirtualMouseServer server(replay.Underneath(), socketPath, std::nullopt);
    // ReplayThrough requires the server to have been built on this replay's own underlying mouse,
    // as it was above. It is called before Run so that requests are served from the recording from
    // the start.
    server.ReplayThrough(replay);
    if (!server.Listen(error)) {
        std::cerr << "vmouse: " << error << "\n";
        return 1;
    }
    Serve(server);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = ParseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "vmouse: " << error << "\n" << kUsage;
        return 2;
    }
    if (options->send) return Send(options->socket, *options->send);
    if (options->replay) return Replay(options->socket, *options->replay);

    // State is built up in layers: defaults, then the state file, then an imported profile or
    // report, and last the identity options, so the later source wins.
    VirtualMouse mouse;
    if (options->state && !MouseStateFile(*options->state).Load(mouse, error)) {
        std::cerr << "vmouse: " << error << "\n";
        return 1;
    }
    if (options->fromProfile &&
        !ImportProfile(*options->fromProfile, mouse, options->ids.has_value(), error)) {
        std::cerr << "vmouse: " << error << "\n";
        return 1;
    }
    if (options->fromReport && !ImportReport(*options->fromReport, mouse, error)) {
        std::cerr << "vmouse: " << error << "\n";
        return 1;
    }
    // Starts from the identity the mouse holds after loading, so only what was named on the
    // command line changes. With just --versions 02:10, both pairs of identifiers stay and the
    // versions become 0x02 and 0x10.
    VirtualMouse::Identity identity = mouse.Ids();
    if (options->ids) identity.ids = *options->ids;
    if (options->loaderIds) identity.loaderIds = *options->loaderIds;
    if (options->versions) std::tie(identity.hardwareVersion, identity.firmwareVersion) = *options->versions;
    mouse.SetIdentity(identity);
    mouse.SetStrict(options->strict);

    std::optional<std::filesystem::path> stateFile;
    if (options->state) stateFile = *options->state;
    VirtualMouseServer server(mouse, options->socket, stateFile);
    // Comes before the kernel devices are started, so a socket that cannot be opened ends the
    // program without creating them.
    if (!server.Listen(error)) {
        std::cerr << "vmouse: " << error << "\n";
        return 1;
    }
    // the kernel devices: the same mouse, reached through hidraw
    UhidFrontEnd uhid(server, MouseInterfaces(options->composite));
    if (options->uhid && !uhid.Start(error)) {
        std::cerr << "vmouse: " << error << "\n";
        return 1;
    }
    Serve(server);
    // The front end is stopped before the save below, which reads the mouse directly and not
    // through the server's lock.
    uhid.Stop();
    // This last write also covers the imports and identity options, which were applied before the
    // server existed.
    if (stateFile && !MouseStateFile(*stateFile).Save(mouse)) {
        std::cerr << "vmouse: cannot write " << stateFile->string() << "\n";
        return 1;
    }
    return 0;
}
