/*
 * Carries a configuration between the store's model folder and a path the user names. Each
 * direction goes through a passing file in the model folder, because the store's save and load
 * take a bare name there: export saves under that name and copies the bytes out, import copies the
 * bytes in and loads them. The passing file is removed before the outcome is judged. An import
 * ends in CtlSession::ApplyImage, which writes to the mouse and then saves the working file.
 */
#include "CtlProfileFiles.h"

#include <unistd.h>

#include <cstdio>
#include <ostream>

#include "AtomicFile.h"
#include "WideText.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

// Profile files larger than this are no configuration of any model.
constexpr uintmax_t kLongestProfileFile = 4 << 20;

std::optional<std::string> ReadFile(const fs::path& file) { return ReadWholeFile(file, kLongestProfileFile); }

bool WriteReplacing(const fs::path& target, const std::string& bytes) { return WriteFileReplacing(target, bytes, 0644); }

// A name of the model folder no user file has: the store takes only bare names there.
std::string PassingName(const char* purpose) { return "__" + std::string(purpose) + "-" + std::to_string(getpid()) + ".xml"; }

}  // namespace

// The argument is there because ParseCtlOptions lets export and import through with exactly one.
// Joining an absolute path to the start folder yields that path alone, so only relative ones are
// resolved there.
int CtlProfileFiles::Run(const CtlOptions& options) {
    if (!m_session.RequireWorkingFile()) return CtlSession::kFailed;
    const fs::path path = m_startFolder / options.arguments.front();
    return options.command == "export" ? Export(path) : Import(path, options);
}

// Built on the process's current directory, which need not be the one the user started in; that
// one is kept in m_startFolder. IDs 0x1209 and 0x0001 give "Database/VID1209_PID0001".
fs::path CtlProfileFiles::ModelFolder() const {
    char name[48];
    std::snprintf(name, sizeof name, "Database/VID%.4x_PID%.4x", unsigned(m_record.VendorID),
                  unsigned(m_record.ProductID));
    return fs::current_path() / name;
}

int CtlProfileFiles::Export(const fs::path& target) {
    const std::string passing = PassingName("export");
    const fs::path saved = ModelFolder() / passing;
    if (!m_record.SaveProfile(WideFromUtf8(passing))) return Fail("the store could not save the configuration");
    const std::optional<std::string> bytes = ReadFile(saved);
    std::error_code ignored;
    // Removed before the check of `bytes`, so a failed read leaves no passing file behind either.
    // A failed removal does not fail the export.
    fs::remove(saved, ignored);
    if (!bytes || !WriteReplacing(target, *bytes)) return Fail("cannot write " + target.string());
    m_out << "exported the working configuration to " << target.string() << "\n";
    return CtlSession::kOk;
}

int CtlProfileFiles::Import(const fs::path& source, const CtlOptions& options) {
    const std::optional<std::string> bytes = ReadFile(source);
    if (!bytes) return Fail("cannot read " + source.string() + " as a profile file");
    const std::string passing = PassingName("import");
    const fs::path copy = ModelFolder() / passing;
    if (!WriteReplacing(copy, *bytes)) return Fail("cannot copy " + source.string() + " into the model folder");
    // LoadProfile fills the image of the shared record, so the old bytes are kept to put back if
    // the file turns out to belong to another model.
    const std::vector<uint8_t> before = m_record.Image;
    const ProfileLoad load = m_record.LoadProfile(WideFromUtf8(passing));
    std::error_code ignored;
    fs::remove(copy, ignored);
    if (load.outcome == ProfileLoad::kDamaged)
        return Fail(source.string() + " is damaged: " + load.reason + "; nothing was written");
    // the file's header names the model: a save under another header would land in that model's folder
    const DeviceHeader& header = *DeviceHeaderOf(m_record.Image.data());
    // The damaged case has returned above with its reason; this one takes the other failed loads
    // and files whose header names another vendor or product.
    if (!load || header.VendorID != m_record.VendorID || header.ProductID != m_record.ProductID) {
        m_record.Image = before;
        return Fail(source.string() + " is no configuration of this model; nothing was written");
    }
    // From here it is an ordinary apply: an import equal to the working file writes nothing and
    // still succeeds.
    return m_session.ApplyImage(options);
}

int CtlProfileFiles::Fail(const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return CtlSession::kFailed;
}

}  // namespace orvane
