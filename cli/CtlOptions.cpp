/*
 * Turns the words of the command line into a CtlOptions, or into no result with a message in
 * `error`. ParseCtlOptions first walks the words once, converting each option's value as it meets
 * it, and only then checks what depends on the whole line: whether the command is known, which
 * options it allows and how many words it takes. Those later checks run in a fixed order, because
 * the count check reads the first argument of rule without testing that there is one.
 * HoldsMouseLock sorts the commands by whether they run under the mouse's lock, and the parser
 * uses it too, to decide where --record is allowed.
 */
#include "CtlOptions.h"

#include <set>

#include "CommandWords.h"

namespace orvane {

namespace {

// One to four hexadecimal digits in either case, with no prefix or sign. The length limit keeps
// the value within 16 bits, so the final cast loses nothing: "1a" gives 1 * 16 + 10 = 26, and
// "ffff" gives 65535.
std::optional<uint16_t> Hex16(const std::string& text) {
    if (text.empty() || text.size() > 4) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return uint16_t(value);
}

// Splits at the first colon and needs both halves: "1209:0001" gives 0x1209 and 0x0001, while
// "1209:" fails on its empty half. A second colon ends up in the product half, where it is no
// hexadecimal digit, so "1:2:3" is refused as well.
std::optional<DeviceAddress> ParseDevice(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto vendor = Hex16(text.substr(0, colon));
    const auto product = Hex16(text.substr(colon + 1));
    if (!vendor || !product) return std::nullopt;
    return DeviceAddress{*vendor, *product};
}

// A new command needs its word here and, if it takes arguments, a line in ArgumentCountFits, which
// otherwise allows it none.
const std::set<std::string> kCommands = {"status",   "apply",  "write-all", "read",    "profile", "dump",
                                         "firmware", "logo",   "show",      "button",  "dpi",     "export",
                                         "import",   "rules",  "rule",      "focused", "follow",  "report",
                                         "library"};

// ParseCtlOptions checks the action against this set before anything indexes the arguments of
// rule.
const std::set<std::string> kRuleActions = {"add", "remove", "move", "otherwise"};

const std::set<std::string> kLibraryActions = {"save", "load", "remove", "rename", "export", "import", "slots"};

// The words library takes after its action.
bool LibraryArgumentsFit(const std::vector<std::string>& a) {
    // Plain `library` without an action is valid. The sizes below count the action word itself, so
    // "remove NAME" is 2 and "rename OLD NEW" is 3.
    if (a.empty()) return true;
    const std::string& action = a[0];
    if (action == "remove" || action == "slots") return a.size() == 2;
    if (action == "import") return a.size() == 2 || a.size() == 3;
    return a.size() == 3;
}

// The limit itself is accepted. It also keeps the value small enough for the conversion to int in
// ParseCtlOptions.
constexpr uint32_t kLongestWaitSeconds = 3600;

// The words match exactly, so "Hold" is refused. No result means an unknown word, which is why
// normal has a value of its own.
std::optional<ClickMode> ParseMode(const std::string& text) {
    if (text == "normal") return ClickMode::Normal;
    if (text == "continue") return ClickMode::Continue;
    if (text == "toggle") return ClickMode::Toggle;
    if (text == "hold") return ClickMode::Hold;
    return std::nullopt;
}

// Macro steps of button may begin with a dash ("-LCtrl", "-h", "--"), so after that
// command word only these stay options.
bool IsLongOption(const std::string& arg) {
    return arg == "--help" || arg == "--version" || arg == "--device" || arg == "--profile" || arg == "--mode" ||
           arg == "--record";
}

// apply takes an optional file name, profile its number, dpi one or two values,
// button at least its number (the button command checks the rest), rule its
// action's words, the others nothing.
bool ArgumentCountFits(const CtlOptions& o) {
    // For rule and library the count includes the action word. The line for rule reads
    // arguments[0], so it relies on ParseCtlOptions having refused a rule without an action.
    const size_t n = o.arguments.size();
    if (o.command == "apply") return n <= 1;
    if (o.command == "profile" || o.command == "firmware" || o.command == "logo" || o.command == "export" ||
        o.command == "import")
        return n == 1;
    if (o.command == "dpi") return n == 1 || n == 2;
    if (o.command == "report") return n <= 1;
    if (o.command == "button") return n >= 1;
    // "rule add PATTERN TARGET" and "rule move PATTERN POSITION" are 3 words; remove and otherwise
    // come with one word after the action, so 2.
    if (o.command == "rule") return n == (o.arguments[0] == "add" || o.arguments[0] == "move" ? 3u : 2u);
    if (o.command == "library") return LibraryArgumentsFit(o.arguments);
    return n == 0;
}

}  // namespace

bool HoldsMouseLock(const CtlOptions& options) {
    const std::string& command = options.command;
    // Of the library actions only load counts here. The test for an empty list is needed because a
    // bare `library` is a valid line.
    if (command == "library") return !options.arguments.empty() && options.arguments[0] == "load";
    static const std::set<std::string> kMouseCommands = {"status", "apply",    "write-all", "read",   "profile",
                                                         "import", "firmware", "logo",      "button", "dpi"};
    return kMouseCommands.count(command) > 0;
}

std::optional<CtlOptions> ParseCtlOptions(const std::vector<std::string>& args, std::string& error) {
    CtlOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Once button is the command, its words are taken as they stand, so "-h" is a macro step
        // here but asks for help anywhere else. Options before the word button are still read
        // normally, since the command is not set yet.
        if (o.command == "button" && !IsLongOption(arg)) {
            o.arguments.push_back(arg);
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "--device" || arg == "--profile" || arg == "--mode" || arg == "--wait" ||
            arg == "--record") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // The next word is the value whatever it looks like, even with a leading dash, and the
            // step of `i` keeps the loop from reading it again as a word of its own.
            const std::string& value = args[++i];
            if (arg == "--record") {
                if (value.empty()) {
                    error = "--record takes the path of the recording to write";
                    return std::nullopt;
                }
                o.recordPath = value;
            } else if (arg == "--device") {
                const auto device = ParseDevice(value);
                if (!device) {
                    error =
                        "--device takes VID:PID in hexadecimal, for example 1209:0001, not '" + value + "'";
                    return std::nullopt;
                }
                o.device = *device;
            } else if (arg == "--wait") {
                const auto seconds = ParseDecimal(value);
                // A number over the limit and a text that is no number get the same message. 3600
                // passes and 3601 does not.
                if (!seconds || *seconds > kLongestWaitSeconds) {
                    error = "--wait takes whole seconds from 0 to " + std::to_string(kLongestWaitSeconds) +
                            ", not '" + value + "'";
                    return std::nullopt;
                }
                o.waitSeconds = int(*seconds);
            } else if (arg == "--mode") {
                o.mode = ParseMode(value);
                if (!o.mode) {
                    error = "--mode takes continue, toggle, hold or normal, not '" + value + "'";
                    return std::nullopt;
                }
            } else if (value == "all") {
                // `all` is kept apart from the number, so `profile` holds only numbers that were
                // typed. That it belongs to logo is checked after the loop, as the command may
                // come later on the line.
                o.allProfiles = true;
            } else {
                o.profile = ParseProfileNumber(value);
                if (!o.profile) {
                    error = "--profile takes a profile number from 1, not '" + value + "'";
                    return std::nullopt;
                }
            }
            continue;
        }
        // A single "-" is no option; it passes on as an ordinary word.
        if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // The first free word is the command and the later ones are its arguments, wherever
        // options stand between them.
        if (o.command.empty()) {
            o.command = arg;
        } else {
            o.arguments.push_back(arg);
        }
    }
    // Help and version skip all the checks below, so with either set the command may be empty or
    // unknown. A caller has to look at these two flags before it uses the command. A bad option
    // value still fails, as that happens inside the loop.
    if (o.help || o.version) return o;
    if (o.command.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    if (!kCommands.count(o.command)) {
        error = "unknown command " + o.command;
        return std::nullopt;
    }
    if (o.allProfiles && o.command != "logo") {
        error = "--profile all is only for logo";
        return std::nullopt;
    }
    if (o.mode && o.command != "button") {
        error = "--mode is only for button";
        return std::nullopt;
    }
    // This has to come before ArgumentCountFits, which reads arguments[0] for rule.
    if (o.command == "rule" && (o.arguments.empty() || !kRuleActions.count(o.arguments[0]))) {
        error = "rule takes add, remove, move or otherwise";
        return std::nullopt;
    }
    // follow and report are allowed in addition to the commands under the lock, as HoldsMouseLock
    // is false for both.
    if (o.recordPath && !HoldsMouseLock(o) && o.command != "follow" && o.command != "report") {
        error = "--record is for the commands that talk to the mouse";
        return std::nullopt;
    }
    if (o.command == "library" && !o.arguments.empty() && !kLibraryActions.count(o.arguments[0])) {
        error = "library takes save, load, remove, rename, export, import or slots";
        return std::nullopt;
    }
    // The test asks whether --wait was given, not whether it is above zero, so "--wait 0" with
    // another command is refused too.
    if (o.waitSeconds && o.command != "focused") {
        error = "--wait is only for focused";
        return std::nullopt;
    }
    // The count comes last, so a misspelled action is named as such and not reported as a wrong
    // number of words.
    if (!ArgumentCountFits(o)) {
        error = "wrong number of arguments for " + o.command;
        return std::nullopt;
    }
    return o;
}

}  // namespace orvane
