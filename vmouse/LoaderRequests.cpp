/*
 * Answers five two-word requests that read or change the loader's settings and firmware. A match
 * returns true even when its value is refused, with the reason in the reply; anything else returns
 * false and leaves the reply untouched, so MouseRequests::Handle can go on matching.
 */
#include "LoaderRequests.h"

#include <algorithm>
#include <iterator>

#include "HexText.h"
#include "VirtualFirmwareLoader.h"

namespace orvane {

namespace {

constexpr int kLongestAbsenceMs = 600000;

std::optional<bool> OnOff(std::string_view word) {
    if (word == "on") return true;
    if (word == "off") return false;
    return std::nullopt;
}

}  // namespace

bool HandleLoaderRequest(VirtualFirmwareLoader& loader, const std::vector<std::string_view>& words,
                         std::string& reply) {
    constexpr std::string_view kVerbs[] = {"firmware-block", "restart-absence", "status-busy", "status-bad",
                                           "stay-away"};
    if (words.size() != 2 || std::find(std::begin(kVerbs), std::end(kVerbs), words[0]) == std::end(kVerbs))
        return false;
    const std::string_view verb = words[0], value = words[1];
    auto& behaviour = loader.Settings();
    reply = "ok";
    if (verb == "firmware-block") {
        const auto block = ParseDecimal(value, int(kFirmwareBlocks) - 1);
        // The comma operator sets the reply, then returns true, so a refused value still counts as
        // handled.
        if (!block) return reply = "fail no such block", true;
        reply +=
            " " + ToHex(loader.Firmware().data() + size_t(*block) * kFirmwareBlockBytes, kFirmwareBlockBytes);
    } else if (verb == "restart-absence") {
        const auto ms = ParseDecimal(value, kLongestAbsenceMs);
        if (!ms) return reply = "fail restart-absence takes milliseconds up to 600000", true;
        behaviour.restartAbsenceMs = *ms;
    } else if (verb == "status-busy") {
        // A number, zero included, ends the forever state and sets the count; "forever" does not
        // parse as a number and leaves the count alone.
        const auto answers = ParseDecimal(value, 1000);
        behaviour.busyForever = value == "forever";
        if (!answers && !behaviour.busyForever)
            return reply = "fail status-busy takes a count or forever", true;
        if (answers) behaviour.busyAnswers = *answers;
    } else {
        // Only status-bad and stay-away get here, because kVerbs has filtered the rest; a verb
        // added there needs its own branch above.
        const auto on = OnOff(value);
        if (!on) return reply = "fail " + std::string(verb) + " takes on or off", true;
        (verb == "status-bad" ? behaviour.badStatus : behaviour.stayAway) = *on;
    }
    return true;
}

}  // namespace orvane
