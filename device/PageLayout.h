#pragma once

#include <cstdint>

#include "MouseProtocol.h"

namespace orvane {

// How an image maps onto the mouse's memory pages: page 0 holds the device and
// profile headers; page 1 + p * pageNum + j holds buttons 7j .. 7j + n - 1 of
// profile p. Buttons beyond 7 * pageNum have no page and never travel.
class PageLayout {
public:
    PageLayout(int profileNum, int pageNum, int buttonNum)
        : m_profileNum(profileNum), m_pageNum(pageNum), m_buttonNum(buttonNum) {}

    int PageCount() const { return m_pageNum * m_profileNum + 1; }
    int ProfileOf(int page) const { return (page - 1) / m_pageNum; }
    int FirstButtonOf(int page) const { return ((page - 1) % m_pageNum) * kButtonsPerPage; }
    // Buttons held by a button page, 0 to 7.
    int ButtonsOn(int page) const;
    // Segments a page travels as: 2 for page 0, one more than its buttons otherwise.
    int SegmentsOf(int page) const { return page == 0 ? kHeaderPageSegments : ButtonsOn(page) + 1; }

    // Fills `out` (512 bytes) with the page built from `image`, checksum included.
    void Build(const uint8_t* image, int page, uint8_t* out) const;
    // Copies the records a page holds from `in` into `image`; page 0 yields only
    // the profile headers, the device header stays as it is.
    void Unpack(const uint8_t* in, int page, uint8_t* image) const;
    // True when the records page `page` is built from differ between two images.
    bool Differs(const uint8_t* a, const uint8_t* b, int page) const;

private:
    // Profile headers that fit page 0: the 2 segments sent hold 8.
    int HeaderPageProfiles() const;

    int m_profileNum;
    int m_pageNum;
    int m_buttonNum;
};

// Weighted 16-bit page checksum: byte s + t counts (t mod 255) + 1 times, from
// position `start` to the end of the page.
uint16_t PageChecksum(const uint8_t* page, int start);
// The checksum a page carries: over bytes 64-511 for page 0 (the device header
// is not covered), over the whole page with the checksum field taken as zero
// for a button page.
uint16_t StoredPageChecksum(const uint8_t* page, int pageNumber);

}  // namespace orvane
