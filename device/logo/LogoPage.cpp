/*
 * Repacks row-ordered pixels into bytes that each hold eight rows of one column.
 */
#include "LogoPage.h"

namespace orvane {

LogoPage LayOutLogoPage(const LogoPixels& black) {
    constexpr int kRowsPerBand = 8;
    LogoPage page{};
    for (int band = 0; band < kLogoHeight / kRowsPerBand; ++band) {
        for (int x = 0; x < kLogoWidth; ++x) {
            uint8_t column = 0;
            for (int k = 0; k < kRowsPerBand; ++k) {
                // The pixel at x = 5, row 10 is in band 1 with k = 2: bit 2 of byte 133.
                if (black[size_t((band * kRowsPerBand + k) * kLogoWidth + x)]) column |= uint8_t(1u << k);
            }
            page[size_t(band * kLogoWidth + x)] = column;
        }
    }
    return page;
}

}  // namespace orvane
