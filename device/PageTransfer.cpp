/*
 * Turns page transfers into runs of HID reports and keeps the record's flags in step with them.
 * DetectChanges sets ChangeFlags, by which WriteChangedPages picks the pages it builds from Image
 * and passes to WriteSegments. ReadDevice and ReadPages share ReadEachPage, which hands every
 * complete page from ReadSegments to a callback. WriteSegments and ReadSegments send no access
 * command themselves, so the page operations call Bracket around them; checksum queries go out
 * without one.
 */
#include "PageTransfer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "DeviceRecord.h"
#include "ReportLink.h"

namespace orvane {

namespace {

using PageBuffer = std::array<uint8_t, kPageBytes>;

// The payload starts at byte 1, after the report ID. A 64-byte segment takes nine full reports for
// bytes 0-62 and a tenth that carries byte 63 alone.
constexpr int kBytesPerDataReport = 7;

}  // namespace

bool PageTransfer::WriteSegments(DeviceRecord& record, const uint8_t* page, int pageNumber,
                                 int segmentCount) {
    const auto link = ReportLink::Open(m_hid, record);
    if (!link) return false;
    auto dump = m_dumps.OpenPageDump(DiagnosticDumps::Direction::Write, record.VendorID, pageNumber);
    for (int s = 0; s < segmentCount; ++s) {
        const uint8_t* segment = page + s * kSegmentBytes;
        // Logged before sending, so the dump also shows the segment a failed send interrupted;
        // ReadSegments logs a segment only once it has arrived whole.
        dump.AppendSegment(s, segment);
        if (!link->Send(SegmentReport(kSegmentDirectionWrite, pageNumber, s))) return false;
        m_sleeper.Pause(s == 0 ? kFirstSegmentHeaderPauseMs : kReportPauseMs);
        for (int r = 0; r < kDataReportsPerSegment - 1; ++r) {
            Report data{kReportId};
            std::memcpy(&data[1], segment + r * kBytesPerDataReport, kBytesPerDataReport);
            if (!link->Send(data)) return false;
            m_sleeper.Pause(kReportPauseMs);
        }
        Report last{kReportId, segment[kSegmentBytes - 1]};
        // The report keeps its full length, so the bytes behind the segment's last one get the
        // fill value rather than staying zero.
        std::fill(last.begin() + 2, last.end(), kLastReportFill);
        if (!link->Send(last)) return false;
    }
    return true;
}

bool PageTransfer::ReadSegments(DeviceRecord& record, uint8_t* page, int pageNumber, int segmentCount) {
    const auto link = ReportLink::Open(m_hid, record);
    if (!link) return false;
    auto dump = m_dumps.OpenPageDump(DiagnosticDumps::Direction::Read, record.VendorID, pageNumber);
    for (int s = 0; s < segmentCount; ++s) {
        uint8_t* segment = page + s * kSegmentBytes;
        if (!link->Send(SegmentReport(kSegmentDirectionRead, pageNumber, s))) return false;
        m_sleeper.Pause(kReportPauseMs);
        for (int r = 0; r < kDataReportsPerSegment; ++r) {
            // Receive overwrites the report with the answer, so the request is built afresh for
            // every read.
            Report data{kReportId};
            if (!link->Receive(data)) return false;
            if (r < kDataReportsPerSegment - 1) {
                std::memcpy(segment + r * kBytesPerDataReport, &data[1], kBytesPerDataReport);
                m_sleeper.Pause(kReportPauseMs);
            } else {
                // Copying seven bytes here would run six past the segment, and for segment 7,
                // which ends at page offset 511, past the page buffer.
                segment[kSegmentBytes - 1] = data[1];
            }
        }
        dump.AppendSegment(s, segment);
    }
    return true;
}

int PageTransfer::DetectChanges(DeviceRecord& record) {
    if (!record.Store || record.ChangeFlags.empty()) return 0;
    record.EnsureReferenceImage();
    const PageLayout layout = record.Layout();
    int changed = 0;
    // Resizing keeps the marks already set and adds zeros, so pages left by an interrupted write
    // are flagged again even if they match the reference image.
    record.UnwrittenPages.resize(record.ChangeFlags.size(), 0);
    for (int k = 0; k < record.PageCount; ++k) {
        const size_t page = size_t(k);
        record.ChangeFlags[page] = record.UnwrittenPages[page] ||
                                   layout.Differs(record.Image.data(), record.ReferenceImage->data(), k);
        changed += record.ChangeFlags[page];
    }
    return changed;
}

bool PageTransfer::Bracket(DeviceRecord& record, bool on) {
    const auto link = ReportLink::Open(m_hid, record);
    return link && link->Send(ControlReport(kAccess, on ? 1 : 0));
}

bool PageTransfer::WriteChangedPages(DeviceRecord& record) {
    // every flagged page counts as unwritten until the mouse has taken it whole
    record.KeepFlaggedPagesUnwritten();
    if (record.ChangeFlags.empty() || !Bracket(record, true)) return false;
    const PageLayout layout = record.Layout();
    for (int k = 0; k < record.PageCount; ++k) {
        if (!record.ChangeFlags[size_t(k)]) continue;
        PageBuffer page;
        layout.Build(record.Image.data(), k, page.data());
        if (!WriteSegments(record, page.data(), k, layout.SegmentsOf(k))) {
            Bracket(record, false);
            return false;
        }
        // Cleared page by page: with pages 2, 5 and 7 flagged and a failure on 5, page 2 is done
        // while 5 and 7 stay marked.
        record.UnwrittenPages[size_t(k)] = 0;
    }
    return Bracket(record, false);
}

bool PageTransfer::ReadDevice(DeviceRecord& record) {
    const auto link = ReportLink::Open(m_hid, record);
    if (!link) return false;
    Report answer;
    if (!link->Ask(ControlReport(kGetVersions), answer)) return false;
    if (!link->Ask(ControlReport(kGetIdentity), answer)) return false;
    const DeviceHeader& header = *DeviceHeaderOf(record.Image.data());
    // Identifiers arrive high byte first: 0x12, 0x34 reads as 0x1234. The check precedes the first
    // Unpack, so a mouse with other identifiers leaves Image unchanged.
    if (uint16_t(answer[3] << 8 | answer[4]) != header.VendorID ||
        uint16_t(answer[5] << 8 | answer[6]) != header.ProductID)
        return false;
    const PageLayout layout = record.Layout();
    // Pages are unpacked as they arrive, so a failure midway leaves the earlier ones already
    // replaced in Image.
    return ReadEachPage(
        record, [&](int k, const PageBuffer& page) { layout.Unpack(page.data(), k, record.Image.data()); });
}

bool PageTransfer::ReadPages(DeviceRecord& record, std::vector<PageBuffer>& pages) {
    pages.clear();
    return ReadEachPage(record, [&pages](int, const PageBuffer& page) { pages.push_back(page); });
}

bool PageTransfer::ReadEachPage(
    DeviceRecord& record, const std::function<void(int, const std::array<uint8_t, kPageBytes>&)>& take) {
    if (!Bracket(record, true)) return false;
    const PageLayout layout = record.Layout();
    for (int k = 0; k < record.PageCount; ++k) {
        // Zeroed because only SegmentsOf(k) segments are read; the callback gets the whole buffer.
        PageBuffer page{};
        if (!ReadSegments(record, page.data(), k, layout.SegmentsOf(k))) {
            Bracket(record, false);
            return false;
        }
        take(k, page);
    }
    // everything has been read; a lost EndAccess does not make the pages wrong
    Bracket(record, false);
    // the image is the mouse's own now: nothing of it is waiting to be written
    std::fill(record.UnwrittenPages.begin(), record.UnwrittenPages.end(), 0);
    return true;
}

std::optional<uint16_t> PageTransfer::MouseChecksum(DeviceRecord& record, int pageNumber) {
    const auto link = ReportLink::Open(m_hid, record);
    Report answer;
    if (!link || !link->Ask(ControlReport(kGetPageChecksum, uint8_t(pageNumber)), answer)) return std::nullopt;
    // Low byte first, unlike the identifiers: 0x12, 0x34 reads as 0x3412.
    return uint16_t(answer[3] | answer[4] << 8);
}

bool PageTransfer::CompareChecksums(DeviceRecord& record) {
    const auto link = ReportLink::Open(m_hid, record);
    if (!link) return false;
    const PageLayout layout = record.Layout();
    for (int k = 0; k < record.PageCount; ++k) {
        PageBuffer page;
        layout.Build(record.Image.data(), k, page.data());
        Report answer;
        if (!link->Ask(ControlReport(kGetPageChecksum, uint8_t(k)), answer)) return false;
        // A failed query and a mismatch both give false, and the first of either ends the
        // comparison.
        if (uint16_t(answer[3] | answer[4] << 8) != StoredPageChecksum(page.data(), k)) return false;
    }
    return true;
}

bool PageTransfer::WritePage(DeviceRecord& record, const uint8_t* page, int pageNumber) {
    if (!Bracket(record, true)) return false;
    const bool written = WriteSegments(record, page, pageNumber, kSegmentsPerPage);
    Bracket(record, false);
    return written;
}

}  // namespace orvane
