/*
 * Runs the session commands status, apply, write-all, read, profile and dump on one shared device
 * record and its mouse. Run checks the model description and the loaded working file first, then
 * hands over to one method per command. Apply and import share ApplyImage, which writes the
 * changed pages to the mouse and only then saves the working file, so that file does not get ahead
 * of the mouse. Read goes the other way, from the mouse into the file. Failures pass through Fail,
 * which prints the reason and gives the exit status.
 */
#include "CtlSession.h"

#include <cstdio>
#include <ostream>

#include "CommandWords.h"
#include "DiagnosticDumps.h"
#include "WorkingFileRebuild.h"

namespace orvane {

namespace {

// Widens byte by byte, which is right for ASCII only. Apply calls BareFileName first, and that
// refuses every byte from 0x80 up.
std::u16string Wide(const std::string& name) { return std::u16string(name.begin(), name.end()); }

// Profile file names are bare names inside the model folder; anything that could
// lead elsewhere is refused.
bool BareFileName(const std::string& name) {
    // "." and ".." contain no separator, so the loop below would let them pass; they are refused
    // by name.
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c >= 0x80) return false;
    return true;
}

}  // namespace

int CtlSession::Fail(const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return kFailed;
}

std::string CtlSession::DeviceText() const {
    return HexWord(m_record.VendorID, 4) + ":" + HexWord(m_record.ProductID, 4);
}

std::string CtlSession::FolderText() const {
    return "Database/VID" + HexWord(m_record.VendorID, 4) + "_PID" + HexWord(m_record.ProductID, 4);
}

int CtlSession::Run(const CtlOptions& options) {
    // Comes first because the later checks compare profile numbers with this count.
    if (m_record.ProfileNum() < 1 || m_record.ProfileNum() > kMaxProfiles)
        return Fail("no usable model description " + FolderText() +
                    "/__DeviceInfo.xml in the program folder");
    if (options.profile && *options.profile > m_record.ProfileNum())
        return Fail("--profile " + std::to_string(*options.profile) + ": the model has profiles 1 to " +
                    std::to_string(m_record.ProfileNum()));
    // read has to run before the working file is required, since it is the command that rebuilds a
    // missing or damaged one.
    if (options.command == "read") return Read();
    // profile is let through without a working file because it only selects a number on the mouse.
    if (options.command != "profile" && !RequireWorkingFile()) return kFailed;
    if (options.command == "status") return Status();
    if (options.command == "apply") return Apply(options);
    if (options.command == "write-all") return WriteAll();
    if (options.command == "dump") return Dump();
    // What is left is taken to be profile, so a new command needs its own line above. front() is
    // valid as ParseCtlOptions demands exactly one word for profile.
    const std::string& number = options.arguments.front();
    const std::optional<int> n = ParseProfileNumber(number);
    if (!n || *n > m_record.ProfileNum())
        return Fail("profile takes a number from 1 to " + std::to_string(m_record.ProfileNum()) + ", not '" +
                    number + "'");
    return SelectProfile(*n);
}

bool CtlSession::RequireAttached() {
    if (m_commands.Attached(m_record)) return true;
    Fail("no mouse " + DeviceText() + " is attached");
    return false;
}

// Judges the load made at the start, not the file as it is now. Only the missing and the damaged
// case point to 'orvanectl read'; without a store the problem is told alone. CtlProfileFiles asks
// this too before it exports or imports.
bool CtlSession::RequireWorkingFile() {
    const ProfileLoad& load = m_record.WorkingFileAtStart;
    if (load) return true;
    if (load.outcome == ProfileLoad::kNoStore) {
        Fail(load.Problem());
    } else if (load.outcome == ProfileLoad::kMissing) {
        Fail("the working file " + load.path + " is missing; 'orvanectl read' builds it from the mouse");
    } else {
        Fail("the working file " + load.Problem() +
             "; nothing was written. 'orvanectl read' sets it aside and rebuilds it from the mouse");
    }
    return false;
}

// Gives a number from 0, while --profile counts from 1: "--profile 3" becomes 2. Without the
// option the mouse's active profile is kept, and if the mouse does not answer or names one the
// model does not have, it is the first, 0.
int CtlSession::CurrentProfile(const CtlOptions& options) {
    if (options.profile) return *options.profile - 1;
    const auto active = m_commands.GetActiveProfile(m_record);
    return active && *active < m_record.ProfileNum() ? *active : 0;
}

// Asks the mouse one thing after another and stops at the first question it does not answer; what
// was already learned has been printed by then.
int CtlSession::Status() {
    if (!RequireAttached()) return kFailed;
    m_out << "mouse " << DeviceText() << ": attached\n";
    const auto identity = m_commands.GetIdentity(m_record);
    if (!identity) return Fail("the mouse did not tell its identity");
    m_out << "identity: " << HexWord(identity->vendor, 4) << ":" << HexWord(identity->product, 4) << "\n";
    const auto versions = m_commands.GetVersions(m_record);
    if (!versions) return Fail("the mouse did not tell its versions");
    m_out << "versions: hardware " << HexWord(versions->hardware, 2) << ", firmware "
          << HexWord(versions->firmware, 2) << "\n";
    const auto active = m_commands.GetActiveProfile(m_record);
    if (!active) return Fail("the mouse did not tell its active profile");
    m_out << "active profile: " << *active + 1 << "\n";
    // Differing pages get an exit status of their own, so a script can tell them from a failure. A
    // failed checksum query cannot be told apart from a difference here and gives the same status.
    if (!m_transfer.CompareChecksums(m_record)) {
        m_out << "pages: differ from the working file (or a checksum query failed)\n";
        return kPagesDiffer;
    }
    m_out << "pages: equal to the working file\n";
    return kOk;
}

int CtlSession::Apply(const CtlOptions& options) {
    if (!options.arguments.empty()) {
        const std::string& name = options.arguments.front();
        // The name is checked before the load, as the store would look for it in the model folder.
        if (!BareFileName(name)) return Fail("'" + name + "' is not a profile file name of the model folder");
        if (const ProfileLoad load = m_record.LoadProfile(Wide(name)); !load)
            return Fail("cannot load the profile file " + load.Problem() + "; nothing was written");
    }
    return ApplyImage(options);
}

int CtlSession::ApplyImage(const CtlOptions& options) {
    // Decides whether there is any work before the mouse is asked for, so an apply without changes
    // succeeds with no mouse attached. In that case --profile is not acted on, hence the hint.
    const int changed = m_transfer.DetectChanges(m_record);
    if (changed == 0) {
        m_out << "nothing to write: the configuration equals the working file\n";
        if (options.profile) m_out << "(to select a profile on the mouse, use: orvanectl profile N)\n";
        return kOk;
    }
    // the working file takes only what the mouse took: a configuration saved
    // without reaching the mouse would leave the next apply nothing to write,
    // while the mouse still holds the old one
    if (!m_commands.Attached(m_record))
        return Fail("no mouse " + DeviceText() +
                    " is attached; nothing was written, the working file is unchanged");
    // Settled before the pages are written, so the active profile is read from the mouse as it was
    // before the change.
    const int profile = CurrentProfile(options);
    const bool written = m_transfer.WriteChangedPages(m_record);
    // the profile is selected whether or not the pages went through, as the window does
    const bool selected = m_commands.SetActiveProfile(m_record, profile);
    if (!written)
        return Fail(
            "writing the changed pages to the mouse failed; the working file is unchanged, so the next apply "
            "writes them again");
    m_out << "wrote " << changed << " changed page" << (changed == 1 ? "" : "s") << "\n";
    // The pages are on the mouse by now, so a failed selection is only a warning: the working file
    // is still saved, and the exit status does not show it.
    if (!selected) m_err << "orvanectl: selecting profile " << profile + 1 << " on the mouse failed\n";
    const bool saved = m_record.SaveProfile(kWorkingFile);
    m_record.DiscardReferenceImage();
    if (!saved)
        return Fail("cannot save the working file " + FolderText() + "/__working.xml" + TemplateProblem());
    return kOk;
}

int CtlSession::WriteAll() {
    if (!RequireAttached()) return kFailed;
    // WriteChangedPages goes by the change flags, so setting them all makes it send every page
    // without comparing. The image is the working file's own, so nothing is saved afterwards.
    m_record.SetAllChangeFlags();
    if (!m_transfer.WriteChangedPages(m_record)) return Fail("writing the configuration to the mouse failed");
    m_out << "wrote all " << m_record.PageCount << " pages of the working file\n";
    return kOk;
}

int CtlSession::Read() {
    if (!RequireAttached()) return kFailed;
    // a working file that did not load is rebuilt in the template's form
    const auto damaged = PrepareWorkingFileRebuild(m_record);
    // A damaged file that could not be set aside stops the command here, because the save below
    // would overwrite it.
    if (damaged && !damaged->keptAs) return Fail(damaged->Description() + "; nothing was read");
    if (damaged) m_out << "set aside the damaged working file: " << damaged->Description() << "\n";
    // Worded before the transfer, for the message if reading fails: a file that loaded is still in
    // place, while otherwise there is none to speak of as unchanged.
    const std::string unchanged =
        m_record.WorkingFileAtStart ? "the working file is unchanged" : "no working file was written";
    if (!m_transfer.ReadDevice(m_record))
        return Fail("reading the mouse failed (it may be another model, or a transfer failed); " + unchanged);
    // Saved only after the whole read succeeded, so a broken transfer does not reach the working
    // file.
    if (!m_record.SaveProfile(kWorkingFile))
        return Fail("cannot save the working file " + FolderText() + "/__working.xml" + TemplateProblem());
    m_record.DiscardReferenceImage();
    m_out << "read the mouse into the working file\n";
    return kOk;
}

// An addition to the message of a failed save: empty when the template checks out, else its
// problem in brackets, as that may be the real cause.
std::string CtlSession::TemplateProblem() const {
    const ProfileLoad templateLoad = m_record.CheckProfile(kDefaultFile);
    return templateLoad ? std::string() : " (the template " + templateLoad.Problem() + ")";
}

// `number` counts from 1 and was checked against the model by Run; the mouse counts from 0, so
// profile 1 is sent as 0.
int CtlSession::SelectProfile(int number) {
    if (!RequireAttached()) return kFailed;
    if (!m_commands.SetActiveProfile(m_record, number - 1)) return Fail("selecting the profile failed");
    m_out << "profile " << number << " selected\n";
    return kOk;
}

int CtlSession::Dump() {
    // the dump is asked for by name here, so it is written also outside debug mode
    DumpSettings forced = m_dumps;
    // Set on a copy, so the session's own settings stay as they were.
    forced.debugMode = true;
    const DiagnosticDumps dumps(forced);
    if (!dumps.DumpImage(m_record))
        return Fail("cannot write " + dumps.ImageDumpPath(m_record.VendorID).string());
    m_out << "wrote " << dumps.ImageDumpPath(m_record.VendorID).string() << "\n";
    return kOk;
}

}  // namespace orvane
