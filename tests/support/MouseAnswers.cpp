/*
 * Works out the answer to a read from the recorded events alone, keeping no position of its own.
 * The newest Set is the command, and the number of Gets after it picks the part of the answer. The
 * read being answered must already be in the event list, as RecordingHid::OnGet ensures; otherwise
 * the index would start at -1.
 */
#include "MouseAnswers.h"

#include <cstring>

#include "PageLayout.h"

namespace orvane::test {

bool MouseAnswers::operator()(Report& report) const {
    // the last command sent, and how many reads followed it
    int readsSince = 0;
    const Report* command = nullptr;
    for (auto it = m_hid.events.rbegin(); it != m_hid.events.rend() && !command; ++it) {
        if (it->kind == RecordingHid::Event::Get) ++readsSince;
        if (it->kind == RecordingHid::Event::Set) command = &it->report;
    }
    if (!command) return false;
    const int index = readsSince - 1;  // this read, counted from 0
    if ((*command)[1] == kSegmentCommand && (*command)[2] == kSegmentDirectionRead) {
        const auto found = pages.find((*command)[4]);
        const Page page = found == pages.end() ? Page{} : found->second;
        const uint8_t* segment = &page[size_t((*command)[5]) * kSegmentBytes];
        report = {kReportId};
        // Reads 0 to 8 carry seven bytes each, so read 3 brings bytes 21 to 27; from read 9 on,
        // byte 63 comes with filler.
        if (index < 9) {
            std::memcpy(&report[1], segment + 7 * index, 7);
        } else {
            report = {kReportId, segment[63], 5, 5, 5, 5, 5, 5};
        }
        return true;
    }
    if ((*command)[1] != kControlCommand) return false;
    report = {kReportId, kControlCommand, (*command)[2], 0, 0, 0, 0, 0};
    switch ((*command)[2]) {
        case kGetVersions:
            report[3] = hardware;
            report[4] = firmware;
            return true;
        case kGetIdentity:
            // High byte first: vendor 0x1209 becomes 0x12, 0x09.
            report[3] = uint8_t(identity.vendor >> 8);
            report[4] = uint8_t(identity.vendor);
            report[5] = uint8_t(identity.product >> 8);
            report[6] = uint8_t(identity.product);
            return true;
        case kGetActiveProfile:
            report[3] = activeProfile;
            return true;
        case kGetPageChecksum: {
            const int page = (*command)[3];
            const auto given = checksums.find(page);
            const auto held = pages.find(page);
            // A given checksum wins over the computed one, so a test can make it disagree with the
            // page; a page in neither map answers 0.
            const uint16_t sum = given != checksums.end() ? given->second
                                 : held != pages.end()    ? StoredPageChecksum(held->second.data(), page)
                                                          : 0;
            // Low byte first, unlike the identity: 0x1234 becomes 0x34, 0x12.
            report[3] = uint8_t(sum);
            report[4] = uint8_t(sum >> 8);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace orvane::test
