/*
 * Shows or edits one profile of the working configuration held in the device record's image. Run
 * checks the model description, the profile number and the working file before it picks a command.
 * Both edits follow the same path: parse the words, require the mouse, change the image in place,
 * then hand over to the session's ApplyImage. Parsing comes first so that a malformed command is
 * reported even with no mouse attached.
 */
#include "CtlEditing.h"

#include <memory>
#include <ostream>
#include <span>

#include "ButtonCommand.h"
#include "ButtonEditing.h"
#include "DpiCommand.h"
#include "ProfileListing.h"
#include "StringTexts.h"
#include "WideText.h"
#include "XkbKeyboardLayout.h"

namespace orvane {

namespace {

// Refusals are reported in English whatever the language of the settings file.
constexpr std::string_view kMessageLanguage = "English";

}  // namespace

int CtlEditing::Fail(int status, const std::string& message) {
    m_err << "orvanectl: " << message << "\n";
    return status;
}

// Looks the key up in the English string files. If no text is found, the key itself is printed, so
// a refusal is never silent.
int CtlEditing::Refuse(std::u16string_view key) {
    const std::u16string text = StringTexts(m_context.createXml, m_context.stringFolder, kMessageLanguage).Text(key);
    return Fail(CtlSession::kFailed, Utf8FromWide(text.empty() ? key : text));
}

int CtlEditing::Run(const CtlOptions& options) {
    const DeviceRecord& record = m_context.record;
    // The counts are checked first because the commands use them to find their way in the image.
    if (record.ProfileNum() < 1 || record.ProfileNum() > kMaxProfiles || record.ButtonNum() < 1)
        return Fail(CtlSession::kFailed, "no usable model description in the program folder");
    if (options.profile && *options.profile > record.ProfileNum())
        return Fail(CtlSession::kUsage, "--profile " + std::to_string(*options.profile) +
                                            ": the model has profiles 1 to " +
                                            std::to_string(record.ProfileNum()));
    // No message is added here; the session's answer only decides the status.
    if (!m_context.session.RequireWorkingFile()) return CtlSession::kFailed;
    if (options.command == "show") return Show(options);
    if (options.command == "button") return Button(options);
    return Dpi(options);
}

// Needs no attached mouse, since it reads the image alone. It names functions in the configured
// language, unlike Refuse.
int CtlEditing::Show(const CtlOptions& options) {
    const DeviceRecord& record = m_context.record;
    const StringTexts texts(m_context.createXml, m_context.stringFolder, m_context.language);
    ListProfile(m_out, record.Image.data(), record.ButtonNum(), m_context.session.CurrentProfile(options),
                texts);
    return CtlSession::kOk;
}

int CtlEditing::Button(const CtlOptions& options) {
    DeviceRecord& record = m_context.record;
    std::string error;
    const auto edit =
        ParseButtonCommand(options.arguments, options.mode, {record.ButtonNum(), record.ProfileNum()}, error);
    if (!edit) return Fail(CtlSession::kUsage, error);
    if (!m_context.session.RequireAttached()) return CtlSession::kFailed;

    const int profile = m_context.session.CurrentProfile(options);
    // the layout is asked for only when a text is to be typed
    const std::unique_ptr<KeyboardLayout> layout = edit->text ? OpenKeyboardLayout() : nullptr;
    // The span covers the chosen profile's headers from button 0 on, inside the record's image, so
    // ApplyButtonEdit changes the very bytes that ApplyImage applies afterwards.
    const std::span<ButtonHeader> buttons(ButtonHeaderOf(record.Image.data(), record.ButtonNum(), profile, 0),
                                          size_t(record.ButtonNum()));
    const ButtonEditOutcome outcome = ApplyButtonEdit(buttons, *edit, layout.get());
    // Both unsuccessful outcomes return before ApplyImage, so neither reaches the mouse or the
    // working file.
    if (outcome.status == ButtonEditOutcome::kRefused) return Refuse(outcome.refusalKey);
    if (outcome.status == ButtonEditOutcome::kModeNotOffered)
        return Fail(
            CtlSession::kUsage,
            "--mode: the button's function has no such click mode (mouse functions and single keys have "
            "continue, toggle and hold, the double click and keyboard macros continue and toggle, other "
            "functions none)");
    return m_context.session.ApplyImage(options);
}

int CtlEditing::Dpi(const CtlOptions& options) {
    DeviceRecord& record = m_context.record;
    std::string error;
    // Both rates are parsed against the model's range before the image is touched, so a bad second
    // value cannot leave half an edit.
    const auto rates = ParseDpiCommand(options.arguments, RateRangeOf(record.Description()), error);
    if (!rates) return Fail(CtlSession::kUsage, error);
    if (!m_context.session.RequireAttached()) return CtlSession::kFailed;

    // A reference into the image, not a copy: the two assignments are what ApplyImage picks up.
    // The rates are in steps of 100 DPI, so 16 stands for 1600 DPI.
    ProfileHeader& header =
        *ProfileHeaderOf(record.Image.data(), record.ButtonNum(), m_context.session.CurrentProfile(options));
    header.X_Rate = rates->x;
    header.Y_Rate = rates->y;
    return m_context.session.ApplyImage(options);
}

}  // namespace orvane
