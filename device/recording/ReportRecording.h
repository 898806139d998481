#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "DeviceAddress.h"

namespace orvane {

// A file that takes one line per feature report exchanged with the mouse, in
// the format of vmouse/PROTOCOL.md ("Recordings"): the time since the
// recording began, the node (the mouse, or its loader: any other identifiers),
// the identifiers, set or get, the report and the outcome. Each line is
// written out as soon as the call has ended, so a program that dies keeps
// every report it sent.
class ReportRecording {
public:
    // A recording of the traffic to the mouse `mouse`, headed by `what` (the
    // command line); none with `error` when the file cannot be created.
    static std::unique_ptr<ReportRecording> Create(const std::filesystem::path& path, DeviceAddress mouse,
                                                   const std::string& what, std::string& error);
    ~ReportRecording();
    ReportRecording(const ReportRecording&) = delete;
    ReportRecording& operator=(const ReportRecording&) = delete;

    // `answer8` is read only when `ok`.
    void Set(DeviceAddress address, const uint8_t* report8, bool ok);
    void Get(DeviceAddress address, const uint8_t* request8, const uint8_t* answer8, bool ok);

    // Held around a call and its line, so lines keep the order the mouse saw.
    std::mutex& Turn() { return m_turn; }

private:
    ReportRecording(std::FILE* file, DeviceAddress mouse)
        : m_file(file), m_mouse(mouse), m_start(std::chrono::steady_clock::now()) {}
    void Write(DeviceAddress address, const char* kind, const uint8_t* report8, const char* outcome);

    std::FILE* m_file;
    DeviceAddress m_mouse;
    std::chrono::steady_clock::time_point m_start;
    std::mutex m_turn;
};

}  // namespace orvane
