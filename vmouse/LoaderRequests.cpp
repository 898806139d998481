#include "LoaderRequests.h"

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
    if (words.size() != 2) return false;
    const std::string_view verb = words[0], value = words[1];
    auto& behaviour = loader.Settings();
    reply = "ok";
    if (verb == "firmware-block") {
        const auto block = ParseDecimal(value, int(kFirmwareBlocks) - 1);
        if (!block) return reply = "fail no such block", true;
        reply += " " + ToHex(loader.Firmware().data() + size_t(*block) * kFirmwareBlockBytes, kFirmwareBlockBytes);
    } else if (verb == "restart-absence") {
        const auto ms = ParseDecimal(value, kLongestAbsenceMs);
        if (!ms) return reply = "fail restart-absence takes milliseconds up to 600000", true;
        behaviour.restartAbsenceMs = *ms;
    } else if (verb == "status-busy") {
        const auto answers = ParseDecimal(value, 1000);
        behaviour.busyForever = value == "forever";
        if (!answers && !behaviour.busyForever) return reply = "fail status-busy takes a count or forever", true;
        if (answers) behaviour.busyAnswers = *answers;
    } else if (verb == "status-bad" || verb == "stay-away") {
        const auto on = OnOff(value);
        if (!on) return reply = "fail " + std::string(verb) + " takes on or off", true;
        (verb == "status-bad" ? behaviour.badStatus : behaviour.stayAway) = *on;
    } else {
        return false;
    }
    return true;
}

}  // namespace orvane
