/*
 * Turns the start-up words into one record in a single pass from left to right, and holds the help
 * text. Nothing is printed or refused here: help, version and unknown options are only noted, so
 * the caller decides which of them counts when several are set.
 */
#include "ManagerCommandLine.h"

namespace orvane {

const char* const kManagerUsage =
    "usage: Orvane2 [--application-rules] [--record PATH] [VID PID]\n"
    "\n"
    "Shows and changes the profiles, resolutions and buttons of an Orvane mouse.\n"
    "\n"
    "  --application-rules  open the application profiles: which profile the mouse\n"
    "                       takes for the application in focus\n"
    "  VID PID              the mouse's USB vendor and product identifiers in\n"
    "                       hexadecimal (default 1209 0001)\n"
    "  --record PATH        write every report exchanged with the mouse to PATH,\n"
    "                       one line each (orvanectl report attaches the last one)\n"
    "  --help               print this help and end\n"
    "  --version            print the version and end\n"
    "\n"
    "When Orvane2 already runs, its window comes to the front and shows what was\n"
    "asked for; a window without unapplied changes and without an open question\n"
    "gives way to the new start instead.\n";

ManagerCommandLine ManagerCommandLine::Parse(const std::vector<std::string>& args) {
    ManagerCommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--application-rules") {
            line.rules = true;
        } else if (arg == "--record") {
            // The next word is taken as the path whatever it looks like, so "--record --help"
            // records to a file named "--help" and does not ask for help. With nothing or an empty
            // word after it, the option itself is noted as unknown.
            if (i + 1 < args.size() && !args[i + 1].empty()) {
                line.record = args[++i];
            } else if (line.unknown.empty()) {
                line.unknown = arg;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            if (line.unknown.empty()) line.unknown = arg;
        } else {
            // A lone "-" and an empty word land here too. "1209" and "0001" become "1209 0001".
            line.device += (line.device.empty() ? "" : " ") + arg;
        }
    }
    return line;
}

}  // namespace orvane
