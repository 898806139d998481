#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "DumpSettings.h"

namespace orvane {

class DeviceRecord;

// The text files of debug mode in the program folder: one per transferred page
// ("PageW_VID%04x_%02d.dat", "PageR_VID%04x_%02d.dat") and the image dump
// ("Profile_VID%04x.dat"). Nothing is written outside debug mode, and a file
// that cannot be created is silently skipped.
class DiagnosticDumps {
public:
    explicit DiagnosticDumps(DumpSettings settings) : m_settings(std::move(settings)) {}

    enum class Direction { Write, Read };

    // One page dump, created (or emptied) when opened; segments are appended.
    class PageDump {
    public:
        void AppendSegment(int segment, const uint8_t* bytes64);

    private:
        friend class DiagnosticDumps;
        struct Closer {
            void operator()(FILE* f) const { std::fclose(f); }
        };
        std::unique_ptr<FILE, Closer> m_file;
    };

    PageDump OpenPageDump(Direction direction, uint16_t vendorId, int page) const;
    // Writes the image dump; false when not in debug mode or the file failed.
    bool DumpImage(const DeviceRecord& record) const;
    // Deletes the page dumps of every page of the record and its image dump.
    void RemoveStale(const DeviceRecord& record) const;

    std::filesystem::path PageDumpPath(Direction direction, uint16_t vendorId, int page) const;
    std::filesystem::path ImageDumpPath(uint16_t vendorId) const;

private:
    DumpSettings m_settings;
};

}  // namespace orvane
