/*
 * Writes readable text snapshots of a mouse's transferred pages and of its whole in-memory image.
 * Page dumps take raw segment bytes as hex, while DumpImage decodes the record's structures, going
 * from the device header through each profile to each of its buttons. File names come from the two
 * path functions alone, so RemoveStale deletes the same names the writers create. Debug mode is
 * checked where a file is opened, and a page dump without a file ignores its segments.
 */
#include "DiagnosticDumps.h"

#include <array>
#include <string>

#include "DeviceRecord.h"
#include "MouseProtocol.h"
#include "WideText.h"

namespace orvane {

namespace {

// The buffer holds 127 characters and the terminator; snprintf cuts off anything longer. The
// arguments pass through C varargs, so their types must match the format.
std::string Format(const char* format, auto... args) {
    std::array<char, 128> text{};
    std::snprintf(text.data(), text.size(), format, args...);
    return text.data();
}

// Names are stored as UTF-16; the dump is UTF-8 text.
std::string Utf8(const char16_t* field, size_t capacity) {
    return Utf8FromWide(WideFromField(field, capacity));
}

// Bits 5 and 6 of the function identifier choose the click mode. For 0x45, masking with 0x60
// leaves 0x40, a toggle click, and WriteButton prints the low five bits, 0x05, as the function.
// Only 0x60 reaches the default case.
const char* ClickModeName(uint8_t funId) {
    switch (funId & 0x60) {
        case 0x00:
            return "Normal   Click";
        case 0x20:
            return "Continue Click";
        case 0x40:
            return "Toggle   Click";
        default:
            return "Hold     Click";
    }
}

void WriteSixteen(FILE* f, const uint8_t* b, const char* tail) {
    for (int i = 0; i < 16; ++i) std::fprintf(f, i < 15 ? "%02x " : "%02x", b[i]);
    std::fputs(tail, f);
}

void WriteButton(FILE* f, const ButtonHeader& b, int index) {
    std::fputs("---------------------\n", f);
    std::fprintf(f, "BUTTON HEADER %02d    : \n", index);
    std::fprintf(f, "button index: %02x", b.BtnIndex);
    std::fprintf(f, " function index: %02x", b.FunID);
    std::fprintf(f, " function ext: %02x", b.FunExt);
    std::fprintf(f, " button size: %02x\n", b.ButtonSize);
    std::fprintf(f, "(BTN mode:%02x-", b.FunID & 0x60);
    std::fputs(ClickModeName(b.FunID), f);
    std::fprintf(f, ", Fun ID:%02x)\n", b.FunID & 0x1F);
    std::fputs("  UsgID  Usg mini-sec  \n", f);
    // Each entry of Steps gets a line, whether or not the button uses it. Usage is shown whole and
    // then split: 0x83 gives 80 under MK/BK and 03 under Ten.
    for (const UsageRecord& s : b.Steps) {
        const DelayParts d = SplitDelay(s);
        std::fprintf(f, "   %02x     %02x   %04x   (MK/BK:%02x, Ten:%02x, => %02dhr %02dmin %02d.%03dsec)\n",
                     s.UsageID, s.Usage, s.MiniSec, s.Usage & 0x80, s.Usage & 0x7F, int(d.hours),
                     int(d.minutes), int(d.seconds), int(d.milliseconds));
    }
}

void WriteProfile(FILE* f, const DeviceRecord& record, int p) {
    const ProfileHeader& h = *ProfileHeaderOf(record.Image.data(), record.ButtonNum(), p);
    // The banner counts profiles from one and the next line from zero, so p = 0 prints "profile
    // 01" and then "PROFILE HEADER 00".
    std::fprintf(f, "==================== profile %02x  =========================\n", p + 1);
    std::fprintf(f, "PROFILE HEADER %02d   : \n", p);
    std::fprintf(f, " profile index      : %02x\n", h.ProfileIndex);
    std::fprintf(f, " dpi                : %02x\n", h.DPI);
    std::fprintf(f, " sensor poll rate   : %02x\n", h.SensorPollRate);
    std::fprintf(f, " X_rate             : %02x\n", h.X_Rate);
    std::fprintf(f, " Y_rate             : %02x\n", h.Y_Rate);
    std::fprintf(f, " dummy              : %02x %02x %02x \n", h.Dummy[0], h.Dummy[1], h.Dummy[2]);
    for (int b = 0; b < record.ButtonNum(); ++b)
        WriteButton(f, *ButtonHeaderOf(record.Image.data(), record.ButtonNum(), p, b), b);
    std::fputs("\n", f);
}

}  // namespace

void DiagnosticDumps::PageDump::AppendSegment(int segment, const uint8_t* bytes64) {
    if (!m_file) return;
    FILE* f = m_file.get();
    std::fprintf(f, "Segment %d: \n", segment);
    // The 64 bytes become two lines of 32, each halved by a dash: the second line starts at byte
    // 32 and its right half at byte 48.
    for (int line = 0; line < 2; ++line) {
        WriteSixteen(f, bytes64 + 32 * line, " - ");
        WriteSixteen(f, bytes64 + 32 * line + 16, "\n");
    }
    std::fputs("\n", f);
    // Flushing after each segment leaves the finished ones in the file even if the program stops
    // in the middle of a page.
    std::fflush(f);
}

std::filesystem::path DiagnosticDumps::PageDumpPath(Direction direction, uint16_t vendorId, int page) const {
    const char* format = direction == Direction::Write ? "PageW_VID%04x_%02d.dat" : "PageR_VID%04x_%02d.dat";
    return m_settings.programFolder / Format(format, vendorId, page);
}

std::filesystem::path DiagnosticDumps::ImageDumpPath(uint16_t vendorId) const {
    return m_settings.programFolder / Format("Profile_VID%04x.dat", vendorId);
}

DiagnosticDumps::PageDump DiagnosticDumps::OpenPageDump(Direction direction, uint16_t vendorId,
                                                        int page) const {
    PageDump dump;
    // Outside debug mode, or when fopen fails, m_file stays null and AppendSegment returns at
    // once, so callers need no check of their own.
    if (m_settings.debugMode)
        dump.m_file.reset(std::fopen(PageDumpPath(direction, vendorId, page).c_str(), "w"));
    return dump;
}

bool DiagnosticDumps::DumpImage(const DeviceRecord& record) const {
    if (!m_settings.debugMode) return false;
    std::unique_ptr<FILE, PageDump::Closer> file(std::fopen(ImageDumpPath(record.VendorID).c_str(), "w"));
    if (!file) return false;
    FILE* f = file.get();
    const DeviceDescription& d = record.Description();
    std::fputs("==================== __deviceInfo =========================\n", f);
    std::fprintf(f, "device name         : %s\n", Utf8(d.Name, std::size(d.Name)).c_str());
    std::fprintf(f, "type                : %s\n", Utf8(d.Type, std::size(d.Type)).c_str());
    std::fprintf(f, "profile number      : %02x\n", d.ProfileNum);
    std::fprintf(f, "page number         : %02x\n", d.PageNum);
    std::fprintf(f, "button number       : %02x\n", d.ButtonNum);
    std::fprintf(f, "interface number    : %02x\n", d.InterfaceNum);
    std::fprintf(f, "component number    : %02x\n", d.ComponentNum);
    std::fputs("\n", f);
    const DeviceHeader& h = *DeviceHeaderOf(record.Image.data());
    std::fputs("==================== __working =========================\n", f);
    std::fputs("DEVICE HEADER       : \n", f);
    std::fprintf(f, " vendor ID          : %04x\n", h.VendorID);
    std::fprintf(f, " product ID         : %04x\n", h.ProductID);
    std::fprintf(f, " firmware ver       : %02x\n", h.FirmwareVer);
    std::fprintf(f, " hardware ver       : %02x\n", h.HardwareVer);
    std::fprintf(f, " dummy              : %02x %02x %02x %02x %02x %02x  \n", h.Dummy[0], h.Dummy[1],
                 h.Dummy[2], h.Dummy[3], h.Dummy[4], h.Dummy[5]);
    std::fputs("\n", f);
    for (int p = 0; p < record.ProfileNum(); ++p) WriteProfile(f, record, p);
    return std::ferror(f) == 0;
}

// Debug mode is not consulted here, so files left by an earlier debug run go too. The error_code
// overload keeps a missing or undeletable file from throwing, and the remaining removals still
// run.
void DiagnosticDumps::RemoveStale(const DeviceRecord& record) const {
    std::error_code ignored;
    for (int page = 0; page < record.PageCount; ++page) {
        std::filesystem::remove(PageDumpPath(Direction::Write, record.VendorID, page), ignored);
        std::filesystem::remove(PageDumpPath(Direction::Read, record.VendorID, page), ignored);
    }
    std::filesystem::remove(ImageDumpPath(record.VendorID), ignored);
}

}  // namespace orvane
