// orvanectl: checks, applies, reads, verifies and edits a mouse from the command
// line, working from its own folder exactly as the manager does.
#include <unistd.h>

#include <iostream>
#include <vector>

#include "CtlDownloads.h"
#include "CtlEditing.h"
#include "CtlFocused.h"
#include "CtlFollow.h"
#include "CtlLibrary.h"
#include "CtlOptions.h"
#include "CtlProfileFiles.h"
#include "CtlReport.h"
#include "CtlRules.h"
#include "CtlSession.h"
#include "DataFolder.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "InterruptedTransfer.h"
#include "LanguageSetting.h"
#include "LastRecording.h"
#include "MouseLock.h"
#include "PageTransfer.h"
#include "PreciseSleeper.h"
#include "ProgramModules.h"
#include "ProgramVersion.h"
#include "RecordedEntryPoints.h"
#include "SharedLibrary.h"

using namespace orvane;

namespace {

// Printed on standard output for --help and on standard error after a bad command line. It is
// plain text that nothing checks against the code, so a changed default, range or exit status must
// be changed here as well; the default report name, for example, also stands in main. Inside this
// file the bare name means this text, while CtlSession::kUsage is the exit status 2.
constexpr const char* kUsage =
    "usage: orvanectl [--device VID:PID] [--profile N] [--record PATH] COMMAND\n"
    "\n"
    "  status        is the mouse attached; its identity, versions, active profile, and\n"
    "                whether its pages equal the working file (exit status 3 when not)\n"
    "  apply [NAME]  load NAME (a profile file of the model folder, default __working.xml),\n"
    "                write the pages that differ from the working file, select the profile,\n"
    "                save the configuration as the working file (left as it was when the\n"
    "                mouse did not take the pages)\n"
    "  write-all     write every page of the working file to the mouse\n"
    "  read          read the mouse into the working file; a damaged working file, which\n"
    "                the other commands refuse, is set aside as __working.xml.damaged\n"
    "  profile N     select profile N (from 1) on the mouse\n"
    "  dump          write the image dump Profile_VIDvvvv.dat into the data folder\n"
    "  export PATH   save the working configuration as the profile file PATH\n"
    "  import PATH   load the profile file PATH, which must be a configuration of this model,\n"
    "                and apply it as apply does\n"
    "  firmware FILE download the firmware file FILE (a name in the model folder, or a\n"
    "                path) into the mouse, also when it is found only in loader mode\n"
    "  logo FILE     download the logo picture FILE (128 x 32, 1 bit per pixel; a name in\n"
    "                the model folder, or a path) into the profile --profile N, or all\n"
    "  report [PATH] write a report for a bug report as JSON to PATH (default\n"
    "                orvane2-report.json): the program, the system, the hidraw nodes of the\n"
    "                mouse's vendor, the mouse's identity, versions, active profile and pages,\n"
    "                the working file's checksums, the focus source and the last recording;\n"
    "                without a mouse it says what it could not read\n"
    "  focused [--wait S]\n"
    "                after S seconds (default 0), print the ids of the application in focus\n"
    "                as following the focus sees it (KDE Plasma: KWin's resourceClass,\n"
    "                resourceName and desktopFileName; GNOME Shell, from the extension\n"
    "                orvane2@orvane.org: WM_CLASS instance and class, GTK and Flatpak\n"
    "                application ids; X11: WM_CLASS instance and class;\n"
    "                Wayland: app_id), the source named on standard error; exit status 4\n"
    "                when the desktop does not show it\n"
    "\n"
    "Editing: show lists the profile --profile N of the working file; button and dpi\n"
    "change it and then apply it as apply does, writing nothing when they refuse:\n"
    "  show          the profile's resolution and each button's function, click mode and\n"
    "                steps, in the language of Setup.ini\n"
    "  button B FUNCTION [--mode MODE]\n"
    "                give button B (from 1) a function: off, left, right, middle, button4,\n"
    "                button5, double, key NAME [HOLD_MS], macro STEP..., string TEXT,\n"
    "                profile P (from 1) or switch-dpi\n"
    "  button B --mode MODE\n"
    "                change only the click mode: continue, toggle, hold or normal\n"
    "  dpi X [Y]     the resolution in DPI, in steps of 100 within the model's range;\n"
    "                Y is X when not given\n"
    "  NAME is a key as the macro editor names it (A, F5, LCtrl, Spc, 1(num), ...), in any\n"
    "  letter case; HOLD_MS defaults to 20. A STEP is +NAME (press), -NAME (release),\n"
    "  NAME (press and release) or Nms, the delay after the step before it (default\n"
    "  20ms; 20ms or more in steps of 10ms); at most 16 steps.\n"
    "\n"
    "Profiles that follow the application in focus: the rules in Follow.ini in the data\n"
    "folder. These commands do not talk to the mouse:\n"
    "  rules         the rules in order (the first matching one wins) and the profile when\n"
    "                none matches\n"
    "  rule add PATTERN N|NAME\n"
    "                applications whose id matches the glob PATTERN, in any letter case,\n"
    "                take profile N (from 1) or the library profile NAME; a new rule goes\n"
    "                last, a rule with the same pattern is replaced where it stands\n"
    "  rule remove PATTERN\n"
    "                remove the rule with that pattern (exit status 1 when there is none)\n"
    "  rule move PATTERN POSITION\n"
    "                move the rule with that pattern to POSITION (from 1) in the order, which\n"
    "                decides the rule that wins; the rules between shift by one (exit\n"
    "                status 1 when there is no such rule or position)\n"
    "  rule otherwise N|NAME|keep\n"
    "                the profile when no rule matches, or keep to leave it as it is\n"
    "  library       the profile library: named profiles beyond the mouse's own, each with\n"
    "                its resolution and the profile of the working file holding it, if one\n"
    "                does, and the library slots\n"
    "  library save NAME N\n"
    "                keep profile N of the working configuration as NAME (a name of 1 to 64\n"
    "                characters, not a number alone; a profile of that name in any letter\n"
    "                case is replaced)\n"
    "  library load NAME N\n"
    "                write NAME into profile N of the mouse, only the pages that differ, and\n"
    "                save the working file as the mouse holds it then\n"
    "  library remove NAME, library rename OLD NEW\n"
    "  library export NAME PATH, library import PATH [NAME]\n"
    "                a library profile as a file of its own, to keep or to take elsewhere\n"
    "  library slots LIST\n"
    "                the profiles the follower may fill from the library, such as 5 or 4,5\n"
    "                (default: the last profile); it never writes the others\n"
    "  follow        until SIGTERM or SIGINT: when an application keeps the focus for\n"
    "                150 ms, select its rule's profile on the mouse (one report; no page\n"
    "                is written; a library profile goes into a library slot first, by\n"
    "                the pages that differ); print a line for each switch\n"
    "                (\"steam_app_730: profile 2\")\n"
    "                and problems on standard error; the manager's windows and windows\n"
    "                without an id switch nothing, and a profile chosen with the mouse's\n"
    "                button stands until the focus moves to another application; it owns\n"
    "                org.orvane.Orvane2.Follower on the session bus (exit status 1 when\n"
    "                another follower does) and loads its KWin script under KDE Plasma;\n"
    "                under GNOME Shell it needs the extension, enabled once with\n"
    "                gnome-extensions enable orvane2@orvane.org (then log in again);\n"
    "                exit status 4 when the desktop does not show the focus\n"
    "\n"
    "  --device VID:PID  the mouse's identifiers in hexadecimal (default 1209:0001)\n"
    "  --profile N       the profile apply selects and the edits change (default: the\n"
    "                    mouse's active one)\n"
    "  --profile all     logo: every profile\n"
    "  --mode MODE       button: the click mode\n"
    "  --wait S          focused: the seconds to wait first, 0 to 3600\n"
    "  --record PATH     write every report exchanged with the mouse to PATH, one line each\n"
    "                    (the format is in vmouse/PROTOCOL.md); report attaches the last one\n"
    "  --help            print this help and end\n"
    "  --version         print the version and end\n"
    "\n"
    "A file debug.xml in the data folder switches on the page dump files. The data folder is the\n"
    "program folder when you may write there, else $XDG_DATA_HOME/orvane2 (~/.local/share/orvane2).\n"
    "Commands that talk to the mouse wait for any other program of ours using it, at most\n"
    "ORVANE_MOUSE_WAIT seconds (default 60), then give up with \"the mouse is busy\".\n"
    "Exit status: 0 done, 1 failed or refused, 2 bad command line or value out of range,\n"
    "3 status found the pages differing, 4 focused or follow found no way to see the focus\n"
    "on this desktop.\n";

// Joins the arguments after the program name with single spaces: "orvanectl --profile 2 apply"
// gives "--profile 2 apply". Nothing is quoted, so an argument that holds spaces cannot be told
// from several; the result is a line to read, not one to parse again.
std::string JoinArguments(int argc, char** argv) {
    std::string joined;
    for (int i = 1; i < argc; ++i) joined += (i > 1 ? " " : "") + std::string(argv[i]);
    return joined;
}

}  // namespace

// Runs one command and returns its exit status. The steps depend on each other: options are parsed
// first, help, version and focused end early, then the data folder becomes the current directory,
// the libraries are loaded, recording is wrapped around the mouse's entry points, the lock is
// taken when the command needs it, and only then is the device record created. A failure in any
// setup step prints its reason on standard error and returns before a command object exists.
int main(int argc, char** argv) {
    std::string error;
    // The range starts after the program name, so the parser sees only what the user typed after
    // it.
    const auto options = ParseCtlOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "orvanectl: " << error << "\n" << kUsage;
        return CtlSession::kUsage;
    }
    if (options->help) {
        std::cout << kUsage;
        return CtlSession::kOk;
    }
    if (options->version) {
        std::cout << "orvanectl " << kProgramVersion << "\n";
        return CtlSession::kOk;
    }
    // the desktop alone answers this one: no mouse, no program folder
    if (options->command == "focused")
        return ShowFocused(options->waitSeconds.value_or(0), ExecutableFolder(), std::cout, std::cerr);
    // the store resolves its files against the current directory: the data folder
    const auto folders = PrepareProgramFolders(ExecutableFolder(), error);
    // From here on a failed step returns kFailed, status 1, as the command line itself was
    // accepted.
    if (!folders) {
        std::cerr << "orvanectl: " << error << "\n";
        return CtlSession::kFailed;
    }
    std::error_code failed;
    // Must be taken before the directory changes below. Paths the user types are meant from where
    // the command was started, and this folder is what they are joined to. Joining keeps an
    // absolute path as it is: from /home/u, "a.json" becomes /home/u/a.json, while "/tmp/a.json"
    // stays /tmp/a.json.
    const std::filesystem::path startFolder = std::filesystem::current_path(failed);
    std::filesystem::current_path(folders->data, failed);
    if (failed) {
        std::cerr << "orvanectl: cannot enter the data folder " << folders->data << ": " << failed.message()
                  << "\n";
        return CtlSession::kFailed;
    }
    // Declared ahead of the objects that call into the libraries, so it is destroyed after them.
    // The record and the string readers come from factories in the store library, and running
    // their code after the library was unloaded would crash.
    ProgramModules modules;
    if (!modules.Load(folders->installed, error)) {
        std::cerr << "orvanectl: " << error << "\n";
        return CtlSession::kFailed;
    }
    // The short name is for the writable data folder; the installed folder, from which the
    // libraries were loaded, is still reached through folders->installed.
    const std::filesystem::path& folder = folders->data;
    // recording is a layer over the library's entry points: nothing below knows
    HidEntryPoints hid = modules.Hid();
    // Stays null without --record. It lives in main's scope, not inside the if, because the
    // wrapped entry points go on using it until the command has ended.
    std::unique_ptr<ReportRecording> recording;
    if (options->recordPath) {
        const std::filesystem::path path = startFolder / *options->recordPath;
        // The full command line goes into the recording as well, so the file tells which call
        // produced it.
        recording =
            ReportRecording::Create(path, options->device, "orvanectl " + JoinArguments(argc, argv), error);
        if (!recording) {
            std::cerr << "orvanectl: " << error << "\n";
            return CtlSession::kFailed;
        }
        // Replaces only the local copy; modules.Hid() would still give the bare entry points.
        // Whatever talks to the mouse below has to be given hid, or its reports would be missing
        // from the recording.
        hid = RecordThrough(hid, *recording);
        // Comes after the check, so a recording that could not be created does not replace the
        // remembered one. The joined path is stored instead of the user's word, since a later run
        // may start in another folder.
        RememberLastRecording(folder, path);
    }
    // The switch is read once, and the same settings then go to the record, the page transfer and
    // the session, so they agree on whether and where to dump.
    const DumpSettings dumps{std::filesystem::exists(folder / "debug.xml"), folder};
    // taken before the working file is read, so that an edit and its apply see no
    // other program's write in between
    std::optional<MouseLock> lock;
    // Commands that need no lock leave the optional empty and go on at once, without waiting for
    // another program. A lock that is taken lives until main returns, so it covers the whole
    // command and the destruction of the objects in the block below.
    if (HoldsMouseLock(*options)) {
        // The name passed along tells which command holds the mouse, for example "orvanectl
        // apply". The call gets hid, which is already wrapped when recording is on.
        lock = TakeMouse(hid, options->device, "orvanectl " + options->command, error);
        if (!lock) {
            std::cerr << "orvanectl: " << error << "\n";
            return CtlSession::kFailed;
        }
    }
    // Declared outside the block so that it outlives it. The block destroys the record and the
    // objects working on it first; after it, in reverse order of declaration, go the lock, the
    // recording and the libraries. Moving one of those declarations changes that order.
    int status;
    {
        // Made for the rule commands too, though they do not talk to the mouse: they take the
        // model's identifiers and its button and profile counts from it.
        const auto record = DeviceRecord::Create(modules.CreatePelmar(), options->device.vendor,
                                                 options->device.product, dumps);
        PreciseSleeper sleeper;
        // Page transfers and single commands share the same entry points, so a recording holds
        // both in the order they happen.
        PageTransfer transfer(hid, sleeper, dumps);
        const DeviceCommands commands(hid);
        // Keeps references to the record, the transfer, the commands and the streams, and copies
        // only the dump settings, so it has to be declared after them and must not outlive the
        // block.
        CtlSession session(*record, transfer, commands, dumps, std::cout, std::cerr);
        // Each group of commands has its own class, built for this one run and given only what it
        // works with. The names must match those the parser accepts, because a name not listed in
        // this chain ends up in session.Run.
        if (options->command == "firmware" || options->command == "logo") {
            // Both folders are needed, since FILE may be a name in the model folder or a path from
            // where the user started. The last value says whether standard output is a terminal or
            // is redirected to a file or pipe.
            CtlDownloads::Context context{hid,      sleeper, *record,     transfer,
                                          commands, folder,  startFolder, isatty(STDOUT_FILENO) != 0};
            status = CtlDownloads(context, std::cout, std::cerr).Run(*options);
        } else if (options->command == "export" || options->command == "import") {
            status = CtlProfileFiles(*record, session, startFolder, std::cout, std::cerr).Run(*options);
        } else if (options->command == "show" || options->command == "button" || options->command == "dpi") {
            // The editors get the session next to the record because its public methods, such as
            // ApplyImage, let an edit be applied the same way as apply does it. The language is
            // read from Setup.ini on each run, so a change made in the manager shows at the next
            // call.
            CtlEditing::Context context{*record, session, modules.CreateXml(), folders->StringFolder(),
                                        ReadLanguage(folder / "Setup.ini")};
            status = CtlEditing(context, std::cout, std::cerr).Run(*options);
        } else if (options->command == "follow") {
            status = RunFollowCommand(*record, hid, folders->installed, folder, modules.CreateXml(),
                                      folders->StringFolder(), std::cout, std::cerr);
        } else if (options->command == "report") {
            const CtlReport::Context context{*record, transfer, commands, hid, folder};
            // The argument is read only when there is one; otherwise the default name is used.
            // Either way a relative name lands in the folder the user started from, not in the
            // data folder that is now current.
            const std::filesystem::path path =
                startFolder / (options->arguments.empty() ? "orvane2-report.json" : options->arguments[0]);
            status = CtlReport(context, std::cout, std::cerr).Run(path);
        } else if (options->command == "library") {
            const CtlLibrary::Context context{*record, transfer, commands, folder, startFolder};
            status = CtlLibrary(context, std::cout, std::cerr).Run(*options);
        } else if (options->command == "rules" || options->command == "rule") {
            // The library is opened for this model's identifiers and button count, so rules can
            // name only library profiles that belong to the same kind of mouse.
            const ProfileLibrary library = ProfileLibrary::InDataFolder(folder, record->VendorID, record->ProductID,
                                                                        record->ButtonNum());
            status = CtlRules(folder, record->ProfileNum(), library, std::cout, std::cerr).Run(*options);
        } else {
            // What remains are the session's own commands: status, apply, write-all, read, profile
            // and dump. The command focused never gets here, as it returned before the folders
            // were prepared.
            status = session.Run(*options);
        }
    }
    return status;
}
