/*
 * Turns the one or two resolutions of the dpi command into rates, counted in units of kDpiPerRate,
 * and refuses the command at the first bad value.
 */
#include "DpiCommand.h"


#include "CommandWords.h"

namespace orvane {

std::optional<DpiRates> ParseDpiCommand(const std::vector<std::string>& arguments, RateRange range,
                                        std::string& error) {
    if (arguments.empty() || arguments.size() > 2) {
        error = "dpi takes X and an optional Y";
        return std::nullopt;
    }
    uint8_t rates[2] = {};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const auto dpi = ParseDecimal(arguments[i]);
        // With 100 DPI per rate, 1600 becomes 16 while 1650 is refused. The range is tested on the
        // int before the value is narrowed to a byte, so a large number is not wrapped first.
        if (!dpi || *dpi % kDpiPerRate != 0 || int(*dpi / kDpiPerRate) < range.min ||
            int(*dpi / kDpiPerRate) > range.max) {
            error = "dpi takes resolutions from " + std::to_string(range.min * kDpiPerRate) + " to " +
                    std::to_string(range.max * kDpiPerRate) + " in steps of " + std::to_string(kDpiPerRate) +
                    ", not " + Quoted(arguments[i]);
            return std::nullopt;
        }
        rates[i] = uint8_t(*dpi / kDpiPerRate);
    }
    return DpiRates{rates[0], arguments.size() == 2 ? rates[1] : rates[0]};
}

}  // namespace orvane
