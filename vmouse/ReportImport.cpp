/*
 * Reads a JSON report and puts the mouse state it holds into a virtual mouse. ImportReport() opens
 * the file for ImportReportText(), which parses it and passes the "mouse" value to Fill(). Fill()
 * checks for pages and identifiers before it touches the mouse, then sets identity, active profile
 * and pages in turn. A bad page ends the import with the earlier changes already in place.
 */
#include "ReportImport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "HexText.h"

namespace orvane {

namespace {

using Json = nlohmann::json;

// Wants nine characters with the colon at index 4: "1A2B:00FF" gives vendor 0x1A2B and product
// 0x00FF. A missing entry arrives as JSON null and gives nullopt.
std::optional<DeviceAddress> Ids(const Json& text) {
    if (!text.is_string()) return std::nullopt;
    const std::string ids = text.get<std::string>();
    if (ids.size() != 9 || ids[4] != ':') return std::nullopt;
    const auto vendor = ParseHexNumber(std::string_view(ids).substr(0, 4), 4, 0xFFFF);
    const auto product = ParseHexNumber(std::string_view(ids).substr(5), 4, 0xFFFF);
    if (!vendor || !product) return std::nullopt;
    return DeviceAddress{uint16_t(*vendor), uint16_t(*product)};
}

// contains() has to come before the lookup, since operator[] on a const JSON object must not be
// given a missing key. On nullopt the caller keeps the mouse's present version.
std::optional<uint8_t> Version(const Json& versions, const char* which) {
    if (!versions.is_object() || !versions.contains(which) || !versions[which].is_string())
        return std::nullopt;
    const auto value = ParseHexNumber(versions[which].get<std::string>(), 2, 0xFF);
    if (!value) return std::nullopt;
    return uint8_t(*value);
}

bool Fill(const Json& mouseFacts, VirtualMouse& mouse, std::string& error) {
    if (!mouseFacts.is_object() || !mouseFacts.contains("pages") || !mouseFacts["pages"].is_array() ||
        mouseFacts["pages"].empty()) {
        error = "the report holds no pages of the mouse";
        return false;
    }
    VirtualMouse::Identity identity = mouse.Ids();
    const auto own = Ids(mouseFacts.value("identity", Json()));
    const auto model = Ids(mouseFacts.value("model_ids", Json()));
    if (!own && !model) {
        error = "the report names neither the mouse's identity nor its model";
        return false;
    }
    identity.ids = own.value_or(*model);
    if (const auto loader = Ids(mouseFacts.value("loader_ids", Json()))) identity.loaderIds = *loader;
    const Json versions = mouseFacts.value("versions", Json());
    identity.hardwareVersion = Version(versions, "hardware").value_or(identity.hardwareVersion);
    identity.firmwareVersion = Version(versions, "firmware").value_or(identity.firmwareVersion);
    mouse.SetIdentity(identity);
    // read in 64 bits, where 2^32 + 2 cut to an int would be profile 2
    const Json active = mouseFacts.value("active_profile", Json());
    // The report counts profiles from 1 and the mouse from 0, so 1 to 256 become 0 to 255; other
    // values leave the active profile alone.
    if (active.is_number_integer() && active.get<int64_t>() >= 1 && active.get<int64_t>() <= 256)
        mouse.SetActiveProfile(int(active.get<int64_t>()) - 1);
    for (const Json& page : mouseFacts["pages"]) {
        VirtualMouse::Page bytes{};
        // value() throws for anything but an object
        const Json number = page.is_object() ? page.value("page", Json()) : Json();
        const Json hex = page.is_object() ? page.value("bytes", Json()) : Json();
        // The type checks must precede get(), which throws on a wrong type. FromHex() comes last
        // and fills `bytes` as it checks.
        if (!number.is_number_integer() || number.get<int64_t>() < 0 || number.get<int64_t>() > 255 ||
            !hex.is_string() || !FromHex(hex.get<std::string>(), bytes.data(), bytes.size())) {
            error = "a page of the report is not a page number and 512 bytes in hex";
            return false;
        }
        mouse.StorePage(int(number.get<int64_t>()), bytes);
    }
    return true;
}

}  // namespace

bool ImportReportText(std::istream& report, VirtualMouse& mouse, std::string& error) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    const Json facts = Json::parse(report, nullptr, false);
    if (facts.is_discarded() || !facts.is_object()) {
        error = "not a JSON report";
        return false;
    }
    return Fill(facts.value("mouse", Json()), mouse, error);
}

bool ImportReport(const std::filesystem::path& report, VirtualMouse& mouse, std::string& error) {
    std::ifstream in(report);
    if (!in) {
        error = "cannot read " + report.string();
        return false;
    }
    if (!ImportReportText(in, mouse, error)) {
        error = report.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace orvane
