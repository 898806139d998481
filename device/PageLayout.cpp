/*
 * Translates between a record image and the 512-byte pages the mouse stores. Build and Unpack use
 * the same offsets in opposite directions, so a change to one needs the same change in the other.
 * ProfileOf, FirstButtonOf and ButtonsOn turn a page number into a range of buttons, and the
 * checksum functions at the end work on a built page alone.
 */
#include "PageLayout.h"

#include <algorithm>
#include <cstring>

#include "OrvaneRecords.h"

namespace orvane {

int PageLayout::ButtonsOn(int page) const {
    // ProfileOf and FirstButtonOf divide by m_pageNum, so this guard must come before any use of
    // them.
    if (page <= 0 || m_pageNum <= 0) return 0;
    // With 16 buttons and 3 pages per profile, page 3 starts at button 14 and holds 2. With 10
    // buttons the difference is -4, which the clamp turns into 0.
    return std::clamp(m_buttonNum - FirstButtonOf(page), 0, kButtonsPerPage);
}

int PageLayout::HeaderPageProfiles() const {
    return std::min(m_profileNum, (kHeaderPageSegments * kSegmentBytes - kProfileHeadersOffset) /
                                      int(sizeof(ProfileHeader)));
}

void PageLayout::Build(const uint8_t* image, int page, uint8_t* out) const {
    std::memset(out, 0, kPageBytes);
    if (page == 0) {
        std::memcpy(out, DeviceHeaderOf(image), sizeof(DeviceHeader));
        for (int p = 0; p < HeaderPageProfiles(); ++p)
            std::memcpy(out + kProfileHeadersOffset + p * sizeof(ProfileHeader),
                        ProfileHeaderOf(image, m_buttonNum, p), sizeof(ProfileHeader));
    } else {
        const int p = ProfileOf(page);
        const int first = FirstButtonOf(page);
        for (int i = 0; i < ButtonsOn(page); ++i) {
            const ButtonHeader* b = ButtonHeaderOf(image, m_buttonNum, p, first + i);
            // Segment 0 collects the 4-byte button heads and each button's steps get a segment of
            // their own: button 2 of the page has its head at byte 8 and its steps at byte 192.
            // Seven heads end at byte 28, clear of the checksum field.
            std::memcpy(out + 4 * i, b, 4);
            std::memcpy(out + kSegmentBytes * (i + 1), b->Steps, sizeof b->Steps);
        }
    }
    // The sum is taken last, once all records are in place; the zero fill above gives unused bytes
    // a fixed value in it.
    const uint16_t sum = StoredPageChecksum(out, page);
    out[kChecksumOffset] = uint8_t(sum & 0xFF);
    out[kChecksumOffset + 1] = uint8_t(sum >> 8);
}

void PageLayout::Unpack(const uint8_t* in, int page, uint8_t* image) const {
    if (page == 0) {
        for (int p = 0; p < HeaderPageProfiles(); ++p)
            std::memcpy(ProfileHeaderOf(image, m_buttonNum, p),
                        in + kProfileHeadersOffset + p * sizeof(ProfileHeader), sizeof(ProfileHeader));
        return;
    }
    const int p = ProfileOf(page);
    const int first = FirstButtonOf(page);
    for (int i = 0; i < ButtonsOn(page); ++i) {
        ButtonHeader* b = ButtonHeaderOf(image, m_buttonNum, p, first + i);
        std::memcpy(b, in + 4 * i, 4);
        std::memcpy(b->Steps, in + kSegmentBytes * (i + 1), sizeof b->Steps);
    }
}

bool PageLayout::Differs(const uint8_t* a, const uint8_t* b, int page) const {
    if (page == 0) {
        // every profile header counts here, also those beyond what page 0 carries
        if (std::memcmp(a, b, sizeof(DeviceHeader)) != 0) return true;
        for (int p = 0; p < m_profileNum; ++p)
            if (std::memcmp(ProfileHeaderOf(a, m_buttonNum, p), ProfileHeaderOf(b, m_buttonNum, p),
                            sizeof(ProfileHeader)) != 0)
                return true;
        return false;
    }
    const int p = ProfileOf(page);
    const int first = FirstButtonOf(page);
    const int n = ButtonsOn(page);
    // One comparison covers all n buttons because their records lie side by side in the image. A
    // page without buttons never counts as different.
    return n > 0 &&
           std::memcmp(ButtonHeaderOf(a, m_buttonNum, p, first), ButtonHeaderOf(b, m_buttonNum, p, first),
                       sizeof(ButtonHeader) * size_t(n)) != 0;
}

uint16_t PageChecksum(const uint8_t* page, int start) {
    uint16_t sum = 0;
    // Weights run from 1 to 255 and start over: offset 254 from start counts 255 times, offset 255
    // once. The sum wraps at 65536.
    for (int pos = start; pos < kPageBytes; ++pos)
        sum = uint16_t(sum + page[pos] * ((pos - start) % 255 + 1));
    return sum;
}

uint16_t StoredPageChecksum(const uint8_t* page, int pageNumber) {
    if (pageNumber == 0) return PageChecksum(page, kProfileHeadersOffset);
    // Counted from byte 0, bytes 62 and 63 have the weights 63 and 64. Subtracting their share
    // gives the same result whether the field is still zero, as in Build, or already filled.
    const uint16_t stored = uint16_t(page[kChecksumOffset] * 63 + page[kChecksumOffset + 1] * 64);
    return uint16_t(PageChecksum(page, 0) - stored);
}

}  // namespace orvane
