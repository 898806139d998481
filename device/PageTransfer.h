#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "DiagnosticDumps.h"
#include "DumpSettings.h"
#include "HidEntryPoints.h"
#include "MouseProtocol.h"
#include "Sleeper.h"

namespace orvane {

class DeviceRecord;

// Moves configuration pages between a record and its mouse. Every operation
// addresses the record's DeviceID and fails at once, without traffic, when it
// is absent or an entry point is missing. No operation retries or reports to
// the user; multi-page operations send EndAccess after any failure inside
// their BeginAccess ... EndAccess bracket.
class PageTransfer {
public:
    PageTransfer(const HidEntryPoints& hid, Sleeper& sleeper, DumpSettings dumps)
        : m_hid(hid), m_sleeper(sleeper), m_dumps(std::move(dumps)) {}

    // Sends the first `segmentCount` segments of `page` (512 bytes) as page `pageNumber`.
    bool WriteSegments(DeviceRecord& record, const uint8_t* page, int pageNumber, int segmentCount);
    // Reads `segmentCount` segments of page `pageNumber` into `page` (512 bytes).
    bool ReadSegments(DeviceRecord& record, uint8_t* page, int pageNumber, int segmentCount);
    // Fills ChangeFlags from Image against the reference image, and with the
    // pages still unwritten; returns the number of flagged pages, 0 also
    // without a store or flags.
    int DetectChanges(DeviceRecord& record);
    // Writes every flagged page, each as far as it holds records; the pages it
    // did not write whole stay unwritten for the next change detection.
    bool WriteChangedPages(DeviceRecord& record);
    // Replaces the profile headers and buttons of Image with the mouse's, after
    // checking that the mouse reports the image's own identifiers.
    bool ReadDevice(DeviceRecord& record);
    // Reads every page as far as it travels (the rest stays zero) inside one
    // access bracket, for a report of what the mouse holds. `pages` keeps the
    // pages read whole before a failure.
    bool ReadPages(DeviceRecord& record, std::vector<std::array<uint8_t, kPageBytes>>& pages);
    // True when every page checksum the mouse reports equals that of Image's page.
    bool CompareChecksums(DeviceRecord& record);
    // The checksum the mouse reports for page `pageNumber`; nothing when the query fails.
    std::optional<uint16_t> MouseChecksum(DeviceRecord& record, int pageNumber);
    // Writes one whole page (8 segments) inside its own access bracket.
    bool WritePage(DeviceRecord& record, const uint8_t* page, int pageNumber);

private:
    bool Bracket(DeviceRecord& record, bool on);
    // Reads every page as far as it travels inside one access bracket and hands
    // each to `take` as it comes.
    bool ReadEachPage(DeviceRecord& record,
                      const std::function<void(int, const std::array<uint8_t, kPageBytes>&)>& take);

    HidEntryPoints m_hid;
    Sleeper& m_sleeper;
    DiagnosticDumps m_dumps;
};

}  // namespace orvane
