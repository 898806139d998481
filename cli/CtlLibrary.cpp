/*
 * Carries out the library commands: each one checks its words, calls the profile library or the
 * rules file, and turns the answer into a message and an exit status. Profile numbers count from 1
 * in commands and messages and from 0 in the image, so they are lowered by one where the image is
 * addressed. Saving reads the working configuration's image, and only loading goes through the
 * page transfer to the mouse. Failures come back from the library as text, where an empty string
 * means success.
 */
#include "CtlLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "AtomicFile.h"
#include "CtlSession.h"
#include "FollowRulesFile.h"
#include "LibraryName.h"
#include "LibrarySlots.h"
#include "PutLibraryProfile.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Far more than a library profile of any model takes.
constexpr uintmax_t kLongestLibraryFile = 1 << 20;

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// The profile header sits at the start of the record's bytes and is copied out, which avoids
// alignment trouble. Rates are in steps of 100 DPI: an X_Rate of 16 and a Y_Rate of 8 give "1600 x
// 800 DPI".
std::string Resolution(const LibraryProfile& profile) {
    ProfileHeader header{};
    std::memcpy(&header, profile.record.data(), sizeof header);
    return std::to_string(header.X_Rate * 100) + " x " + std::to_string(header.Y_Rate * 100) + " DPI";
}

// Only a count of 1 takes the singular, so 0 gives "0 changed pages".
std::string Pages(int count) { return std::to_string(count) + " changed page" + (count == 1 ? "" : "s"); }

}  // namespace

CtlLibrary::CtlLibrary(const Context& context, std::ostream& out, std::ostream& err)
    : m_context(context),
      m_library(ProfileLibrary::InDataFolder(context.dataFolder, context.record.VendorID,
                                             context.record.ProductID, context.record.ButtonNum())),
      m_out(out),
      m_err(err) {}

int CtlLibrary::Fail(int status, const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return status;
}

// An empty `failure` means success and prints `done`; otherwise `done` is dropped. Callers can
// thus build the success message before they know the result.
int CtlLibrary::Finish(const std::string& failure, const std::string& done) {
    if (!failure.empty()) return Fail(CtlSession::kFailed, failure);
    m_out << done << "\n";
    return CtlSession::kOk;
}

// The words an action needs must already be in `arguments`: two after save, load, rename and
// export, one after remove, import and slots. Only import's second word is optional. An action not
// named here is taken as slots.
int CtlLibrary::Run(const CtlOptions& options) {
    const int profiles = m_context.record.ProfileNum();
    if (profiles < 1 || profiles > kMaxProfiles)
        return Fail(CtlSession::kFailed, "no usable model description in the program folder");
    const std::vector<std::string>& a = options.arguments;
    if (a.empty()) return List();
    const std::string& action = a[0];
    if (action == "save") return Save(a[1], a[2]);
    if (action == "load") return Load(a[1], a[2]);
    if (action == "remove") return Remove(a[1]);
    if (action == "rename") return Rename(a[1], a[2]);
    if (action == "export") return Export(a[1], a[2]);
    if (action == "import") return Import(a[1], a.size() > 2 ? &a[2] : nullptr);
    return Slots(a[1]);
}

// Problems in the listing are told even when the entry is found, since a damaged file may be why a
// name is missing. The entry belongs to `listing`, so callers keep the listing in a local for as
// long as they use the result.
const ProfileLibrary::Entry* CtlLibrary::Find(const ProfileLibrary::Listing& listing,
                                              const std::string& name) {
    for (const std::string& problem : listing.problems) m_err << "orvanectl: " << problem << "\n";
    const ProfileLibrary::Entry* entry = listing.Find(name);
    if (!entry) Fail(CtlSession::kFailed, "the library has no profile " + Quoted(name));
    return entry;
}

// Returns the number as typed, counting from 1. On a bad number the message is already out, so
// callers just return kUsage.
std::optional<int> CtlLibrary::Profile(const std::string& number) {
    std::string why;
    const auto profile = ParseRuleProfile(number, m_context.record.ProfileNum(), why);
    if (!profile) Fail(CtlSession::kUsage, "library " + std::string("takes ") + why);
    return profile;
}

int CtlLibrary::List() {
    const ProfileLibrary::Listing listing = m_library.List();
    for (const std::string& problem : listing.problems) m_err << "orvanectl: " << problem << "\n";
    const DeviceRecord& record = m_context.record;
    for (const ProfileLibrary::Entry& entry : listing.profiles) {
        m_out << entry.profile.name << ": " << Resolution(entry.profile);
        // Compares the entry with each profile of the working image, so one entry can be listed as
        // held by several profiles.
        for (int p = 0; p < record.ProfileNum(); ++p)
            if (ProfileHolds(record.Image, record.ButtonNum(), p, entry.profile.record))
                m_out << ", in profile " << p + 1;
        m_out << "\n";
    }
    const FollowRules rules =
        FollowRulesFile(m_context.dataFolder / kFollowFileName, record.ProfileNum()).Load();
    m_out << "library slots: " << LibrarySlotsText(rules.LibrarySlots()) << "\n";
    return CtlSession::kOk;
}

int CtlLibrary::Save(const std::string& name, const std::string& number) {
    // The name is judged before the number and before the library is touched, so a bad one changes
    // nothing.
    if (const std::string problem = LibraryNameProblem(name); !problem.empty())
        return Fail(CtlSession::kUsage, "library save: " + Quoted(name) + " cannot be a name: " + problem);
    const auto profile = Profile(number);
    if (!profile) return CtlSession::kUsage;
    const DeviceRecord& record = m_context.record;
    // The mouse's vendor and product numbers are stored with the record, so the saved profile
    // states which mouse it belongs to. Profile 3 as typed is index 2 in the image.
    const LibraryProfile saved{name, record.VendorID, record.ProductID,
                               ProfileRecordOf(record.Image, record.ButtonNum(), *profile - 1)};
    bool replaced = false;
    const std::string failure = m_library.Save(saved, replaced);
    return Finish(failure, std::string(replaced ? "replaced " : "saved ") + Quoted(name) + " from profile " +
                               std::to_string(*profile) + " of the working configuration");
}

int CtlLibrary::Load(const std::string& name, const std::string& number) {
    // The number is checked before the library is read, so a usage error comes ahead of a missing
    // name.
    const auto profile = Profile(number);
    if (!profile) return CtlSession::kUsage;
    const ProfileLibrary::Listing listing = m_library.List();
    const ProfileLibrary::Entry* entry = Find(listing, name);
    if (!entry) return CtlSession::kFailed;
    const LibraryWrite write = PutLibraryProfile(m_context.record, m_context.transfer, m_context.commands,
                                                 *profile - 1, entry->profile.record);
    if (!write.done) return Fail(CtlSession::kFailed, write.why);
    const std::string what = Quoted(entry->profile.name) + " into profile " + std::to_string(*profile);
    // Zero pages written is a success too: the profile already held the same contents.
    m_out << (write.pagesWritten == 0 ? "profile " + std::to_string(*profile) + " holds " +
                                            Quoted(entry->profile.name) + " already; nothing to write"
                                      : "wrote " + what + ": " + Pages(write.pagesWritten))
          << "\n";
    return CtlSession::kOk;
}

int CtlLibrary::Remove(const std::string& name) {
    return Finish(m_library.Remove(name), "removed " + Quoted(name) + " from the library");
}

int CtlLibrary::Rename(const std::string& oldName, const std::string& newName) {
    // Only the new name has to pass the naming rules; the old one is left for the library to find.
    if (const std::string problem = LibraryNameProblem(newName); !problem.empty())
        return Fail(CtlSession::kUsage,
                    "library rename: " + Quoted(newName) + " cannot be a name: " + problem);
    return Finish(m_library.Rename(oldName, newName),
                  "renamed " + Quoted(oldName) + " to " + Quoted(newName));
}

int CtlLibrary::Export(const std::string& name, const std::string& path) {
    const ProfileLibrary::Listing listing = m_library.List();
    const ProfileLibrary::Entry* entry = Find(listing, name);
    if (!entry) return CtlSession::kFailed;
    // An absolute `path` replaces the start folder, and a relative one is taken from there rather
    // than from the data folder.
    const fs::path target = m_context.startFolder / path;
    if (!WriteFileReplacing(target, LibraryProfileText(entry->profile), 0644))
        return Fail(CtlSession::kFailed, "cannot write " + target.string() + ": " + std::strerror(errno));
    m_out << "exported " << Quoted(entry->profile.name) << " to " << target.string() << "\n";
    return CtlSession::kOk;
}

int CtlLibrary::Import(const std::string& path, const std::string* name) {
    // A null `name` keeps the name written in the file. A given one is checked before the file is
    // read.
    if (name) {
        if (const std::string problem = LibraryNameProblem(*name); !problem.empty())
            return Fail(CtlSession::kUsage,
                        "library import: " + Quoted(*name) + " cannot be a name: " + problem);
    }
    const fs::path source = m_context.startFolder / path;
    // Reading is limited to 1 << 20, or 1048576, bytes, so a large file given by mistake is not
    // taken in whole.
    const std::optional<std::string> text = ReadWholeFile(source, kLongestLibraryFile);
    if (!text) return Fail(CtlSession::kFailed, "cannot read " + source.string() + " as a library profile");
    std::string why;
    std::optional<LibraryProfile> profile = ParseLibraryProfile(*text, why);
    // The new name is set before Problem is asked, so the check covers the profile as it will be
    // saved.
    if (profile && name) profile->name = *name;
    if (profile) why = m_library.Problem(*profile);
    // `why` speaks for both steps: the parser's reason or the library's objection. The code below
    // dereferences `profile`, so a failed parse has to leave its reason here.
    if (!why.empty())
        return Fail(CtlSession::kFailed, source.string() + " is no library profile of this mouse: " + why);
    // Set by Save when a profile of that name was there already, and chooses between "replaced"
    // and "imported".
    bool replaced = false;
    const std::string failure = m_library.Save(*profile, replaced);
    return Finish(failure, std::string(replaced ? "replaced " : "imported ") + Quoted(profile->name) +
                               " from " + source.string());
}

int CtlLibrary::Slots(const std::string& list) {
    const FollowRulesFile file(m_context.dataFolder / kFollowFileName, m_context.record.ProfileNum());
    std::string why;
    // The list is parsed in full against the model's profile count before the rules file is
    // changed.
    const auto slots = ParseLibrarySlots(list, m_context.record.ProfileNum(), why);
    if (!slots) return Fail(CtlSession::kUsage, "library slots: " + why);
    const FollowRulesFile::Result result = file.SetLibrarySlots(*slots);
    if (!result.Done()) return Fail(CtlSession::kFailed, result.message);
    // Prints the slots as parsed, in the same form List uses, not the words as typed.
    m_out << "library slots: " << LibrarySlotsText(*slots) << "\n";
    return CtlSession::kOk;
}

}  // namespace orvane
