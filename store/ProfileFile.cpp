#include "ProfileFile.h"

#include <algorithm>
#include <span>

#include "NumberText.h"

namespace caspel {
namespace {

using orvane::ButtonHeader;
using orvane::DeviceHeader;
using orvane::ProfileHeader;
using orvane::UsageRecord;

// The image's shape. Slots beyond these counts lie outside the image and are
// never touched, whatever the file holds.
struct ImageShape {
    int profiles;
    int buttons;
};

ImageShape ShapeOf(const orvane::DeviceDescription& description) {
    return {std::max(0, int(description.ProfileNum)), std::max(0, int(description.ButtonNum))};
}

std::string ProfileElementName(int number) { return "Profile" + std::to_string(number); }

// Calls `take(name, value)` for every attribute of the node in document order.
template <typename Take>
void ForEachNumber(const CXmlNodeWrapper& node, Take take) {
    node.ForEachAttribute(
        [&](std::string_view name, std::string_view text) { take(name, ReadHexNumber(text)); });
}

// Reserved bytes travel as text: empty when all are zero, else two hex digits per byte.
std::string DummyText(std::span<const uint8_t> bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; })) return {};
    std::string text;
    for (uint8_t b : bytes) text += FormatHexTwoDigits(b).Digits();
    return text;
}

void ReadDeviceHeader(const CXmlNodeWrapper& node, DeviceHeader& header) {
    ForEachNumber(node, [&](std::string_view name, uint32_t value) {
        if (name == "VendorID") header.VendorID = uint16_t(value);
        if (name == "ProductID") header.ProductID = uint16_t(value);
        if (name == "FirmwareVer") header.FirmwareVer = uint8_t(value);
        if (name == "HardwareVer") header.HardwareVer = uint8_t(value);
    });
}

// The number texts live in named locals: the views handed on point into them.
void WriteDeviceHeader(CXmlNodeWrapper& node, const DeviceHeader& header) {
    const HexText vendor = FormatHex(header.VendorID), product = FormatHex(header.ProductID),
                  firmware = FormatHex(header.FirmwareVer), hardware = FormatHex(header.HardwareVer);
    const std::string dummy = DummyText(header.Dummy);
    const CXmlNodeWrapper::NamedText attributes[] = {
        {"VendorID", vendor.View()},
        {"ProductID", product.View()},
        {"FirmwareVer", firmware.View()},
        {"HardwareVer", hardware.View()},
        {"Dummy", dummy},
    };
    node.SetAttributes(attributes);
}

void ReadProfileHeader(const CXmlNodeWrapper& node, ProfileHeader& header) {
    ForEachNumber(node, [&](std::string_view name, uint32_t value) {
        if (name == "ProfileIndex") header.ProfileIndex = uint8_t(value);
        if (name == "DPI") header.DPI = uint8_t(value);
        if (name == "SensorPollRate") header.SensorPollRate = uint8_t(value);
        if (name == "X_Rate") header.X_Rate = uint8_t(value);
        if (name == "Y_Rate") header.Y_Rate = uint8_t(value);
    });
}

void WriteProfileHeader(CXmlNodeWrapper& node, const ProfileHeader& header) {
    const HexText index = FormatHex(header.ProfileIndex), dpi = FormatHex(header.DPI),
                  pollRate = FormatHex(header.SensorPollRate), xRate = FormatHex(header.X_Rate),
                  yRate = FormatHex(header.Y_Rate);
    const std::string dummy = DummyText(header.Dummy);
    const CXmlNodeWrapper::NamedText attributes[] = {
        {"ProfileIndex", index.View()}, {"DPI", dpi.View()},      {"SensorPollRate", pollRate.View()},
        {"X_Rate", xRate.View()},       {"Y_Rate", yRate.View()}, {"Dummy", dummy},
    };
    node.SetAttributes(attributes);
}

void ReadButton(const CXmlNodeWrapper& node, ButtonHeader& button) {
    ForEachNumber(node, [&](std::string_view name, uint32_t value) {
        if (name == "BtnIndex") button.BtnIndex = uint8_t(value);
        if (name == "FunID") button.FunID = uint8_t(value);
        if (name == "FunExt") button.FunExt = uint8_t(value);
        if (name == "ButtonSize") button.ButtonSize = uint8_t(value);
    });
    CXmlNodeWrapper child = node.FirstChild();
    for (int u = 0; u < orvane::kStepsPerButton && child.IsValid(); ++u, child = child.NextSibling()) {
        UsageRecord& step = button.Steps[u];
        ForEachNumber(child, [&](std::string_view name, uint32_t value) {
            if (name == "UsageID") step.UsageID = uint8_t(value);
            if (name == "Usage") step.Usage = uint8_t(value);
            if (name == "MiniSec") step.MiniSec = uint16_t(value);
        });
    }
}

// Elements without any attribute are placeholders of the template and stay as they are.
void WriteButton(CXmlNodeWrapper& node, const ButtonHeader& button) {
    if (node.AttributeCount() == 0) return;
    const HexText index = FormatHex(button.BtnIndex), function = FormatHex(button.FunID),
                  extension = FormatHex(button.FunExt), size = FormatHex(button.ButtonSize);
    const CXmlNodeWrapper::NamedText header[] = {
        {"BtnIndex", index.View()},
        {"FunID", function.View()},
        {"FunExt", extension.View()},
        {"ButtonSize", size.View()},
    };
    node.SetAttributes(header);
    CXmlNodeWrapper step = node.FirstChild();
    for (int u = 0; u < orvane::kStepsPerButton && step.IsValid(); ++u, step = step.NextSibling()) {
        if (step.AttributeCount() == 0) continue;
        const UsageRecord& record = button.Steps[u];
        const HexText usageId = FormatHexTwoDigits(record.UsageID), usage = FormatHexTwoDigits(record.Usage),
                      miniSec = FormatHexTwoDigits(record.MiniSec);
        const CXmlNodeWrapper::NamedText fields[] = {
            {"UsageID", usageId.View()}, {"Usage", usage.View()}, {"MiniSec", miniSec.View()}};
        step.SetAttributes(fields);
    }
}

// Profile slot of the root's child at `position`, or -1 when that child is not a
// profile of the image: its name must be "Profile<n>" with n = position - 1.
int ProfileSlotAt(const CXmlNodeWrapper& root, int position, const ImageShape& shape) {
    if (root.ChildAt(position).LocalName() != ProfileElementName(position - 1)) return -1;
    const int slot = position - 2;
    return slot >= 0 && slot < shape.profiles ? slot : -1;
}

}  // namespace

int LoadProfile(CXmlDocumentWrapper& document, const std::string& path,
                const orvane::DeviceDescription& description, uint8_t* image) {
    if (!document.LoadDocument(path)) return 0;
    const ImageShape shape = ShapeOf(description);
    const CXmlNodeWrapper root = document.RootElement();
    const int count = root.ChildCount();

    int headerPosition = 0;
    for (int k = 0; k < count; ++k) {
        const CXmlNodeWrapper child = root.ChildAt(k);
        if (child.LocalName() == "DeviceHeader") {
            ReadDeviceHeader(child, *orvane::DeviceHeaderOf(image));
            headerPosition = k;
            break;
        }
    }

    for (int k = headerPosition + 1; k < count; ++k) {
        const int slot = ProfileSlotAt(root, k, shape);
        if (slot < 0) continue;
        const CXmlNodeWrapper profile = root.ChildAt(k);
        const CXmlNodeWrapper hardware = profile.ChildAt(0);
        if (hardware.LocalName() != "HardWareDesc") return 0;
        ReadProfileHeader(hardware, *orvane::ProfileHeaderOf(image, shape.buttons, slot));
        const CXmlNodeWrapper buttons = profile.ChildAt(1);
        if (buttons.LocalName() != "Buttons") return 0;
        const int present = std::min(shape.buttons, buttons.ChildCount());
        for (int b = 0; b < present; ++b) {
            ReadButton(buttons.ChildAt(b), *orvane::ButtonHeaderOf(image, shape.buttons, slot, b));
        }
    }
    return 1;
}

int SaveProfile(CXmlDocumentWrapper& document, const std::string& templatePath, const std::string& path,
                const orvane::DeviceDescription& description, const uint8_t* image) {
    if (!document.LoadDocument(templatePath)) return 0;
    const ImageShape shape = ShapeOf(description);
    const CXmlNodeWrapper root = document.RootElement();
    const int count = root.ChildCount();

    int headerPosition = 0;
    for (int k = 0; k < count; ++k) {
        CXmlNodeWrapper child = root.ChildAt(k);
        if (child.LocalName() == "DeviceHeader") {
            WriteDeviceHeader(child, *orvane::DeviceHeaderOf(image));
            headerPosition = k;
        }
    }

    for (int k = headerPosition + 1; k < count; ++k) {
        const int slot = ProfileSlotAt(root, k, shape);
        if (slot < 0) continue;
        const CXmlNodeWrapper profile = root.ChildAt(k);
        CXmlNodeWrapper hardware = profile.ChildAt(0);
        if (hardware.LocalName() != "HardWareDesc") return 0;
        WriteProfileHeader(hardware, *orvane::ProfileHeaderOf(image, shape.buttons, slot));
        const CXmlNodeWrapper buttons = profile.ChildAt(1);
        if (buttons.LocalName() != "Buttons") return 0;
        const int present = std::min(shape.buttons, buttons.ChildCount());
        for (int b = 0; b < present; ++b) {
            CXmlNodeWrapper button = buttons.ChildAt(b);
            WriteButton(button, *orvane::ButtonHeaderOf(image, shape.buttons, slot, b));
        }
    }
    return document.SaveDocument(path) ? 1 : 0;
}

}  // namespace caspel
