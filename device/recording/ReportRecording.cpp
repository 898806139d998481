/*
 * Writes a recording as text: Create puts the header and one comment line in the file, then Set
 * and Get both go through Write, which adds one line and flushes it. Nothing here locks the turn
 * mutex, so threads sharing a recording must hold it around the call and its line.
 */
#include "ReportRecording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "RecordingFormat.h"

namespace orvane {

std::unique_ptr<ReportRecording> ReportRecording::Create(const std::filesystem::path& path,
                                                         DeviceAddress mouse, const std::string& what,
                                                         std::string& error) {
    // the reports carry the configuration's bytes, the keys of typed strings
    // among them: the file is the user's alone
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        // When fdopen fails the descriptor is still ours to close; when it succeeds, the
        // destructor's fclose closes it.
        if (fd >= 0) ::close(fd);
        error = "cannot create the recording " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // a command line may hold anything; the comment stays one line
    std::string comment = what;
    for (char& c : comment)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(file, "%s\n# %s\n", kRecordingHeader, comment.c_str());
    std::fflush(file);
    return std::unique_ptr<ReportRecording>(new ReportRecording(file, mouse));
}

ReportRecording::~ReportRecording() { std::fclose(m_file); }

void ReportRecording::Set(DeviceAddress address, const uint8_t* report8, bool ok) {
    Write(address, "set", report8, ok ? "ok" : "fail");
}

void ReportRecording::Get(DeviceAddress address, const uint8_t* request8, const uint8_t* answer8, bool ok) {
    // The buffer holds 16 digits and the zero; a failed get keeps "fail" and leaves `answer8`
    // unread.
    char answer[2 * kRecordedReportBytes + 1] = "fail";
    if (ok) HexReport(answer8, answer);
    Write(address, "get", request8, answer);
}

void ReportRecording::Write(DeviceAddress address, const char* kind, const uint8_t* report8,
                            const char* outcome) {
    // The steady clock keeps times from running backwards when the system's time is set.
    const int64_t us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    char report[2 * kRecordedReportBytes + 1];
    HexReport(report8, report);
    // The identifiers are padded to four digits because the parser refuses shorter ones.
    std::fprintf(m_file, "%" PRId64 " %s %04x %04x %s %s %s\n", us, address == m_mouse ? "mouse" : "loader",
                 address.vendor, address.product, kind, report, outcome);
    std::fflush(m_file);
}

}  // namespace orvane
