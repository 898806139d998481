#include "ProfileFile.h"

#include <algorithm>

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

// Calls `take(i, value)` for every attribute named names[i], with its number.
template <size_t N, typename Take>
void ForEachNumber(const CXmlNodeWrapper& node, const std::string_view (&names)[N], Take take) {
    node.ForEachNamedAttribute(names, [&](size_t i, const char* text) { take(i, ReadHexNumber(text)); });
}

void ReadDeviceHeader(const CXmlNodeWrapper& node, DeviceHeader& header) {
    static constexpr std::string_view kNames[] = {"VendorID", "ProductID", "FirmwareVer", "HardwareVer"};
    ForEachNumber(node, kNames, [&](size_t i, uint32_t value) {
        switch (i) {
            case 0:
                header.VendorID = uint16_t(value);
                break;
            case 1:
                header.ProductID = uint16_t(value);
                break;
            case 2:
                header.FirmwareVer = uint8_t(value);
                break;
            default:
                header.HardwareVer = uint8_t(value);
                break;
        }
    });
}

void ReadProfileHeader(const CXmlNodeWrapper& node, ProfileHeader& header) {
    static constexpr std::string_view kNames[] = {"ProfileIndex", "DPI", "SensorPollRate", "X_Rate",
                                                  "Y_Rate"};
    ForEachNumber(node, kNames, [&](size_t i, uint32_t value) {
        switch (i) {
            case 0:
                header.ProfileIndex = uint8_t(value);
                break;
            case 1:
                header.DPI = uint8_t(value);
                break;
            case 2:
                header.SensorPollRate = uint8_t(value);
                break;
            case 3:
                header.X_Rate = uint8_t(value);
                break;
            default:
                header.Y_Rate = uint8_t(value);
                break;
        }
    });
}

void ReadButton(const CXmlNodeWrapper& node, ButtonHeader& button) {
    static constexpr std::string_view kButtonNames[] = {"BtnIndex", "FunID", "FunExt", "ButtonSize"};
    ForEachNumber(node, kButtonNames, [&](size_t i, uint32_t value) {
        switch (i) {
            case 0:
                button.BtnIndex = uint8_t(value);
                break;
            case 1:
                button.FunID = uint8_t(value);
                break;
            case 2:
                button.FunExt = uint8_t(value);
                break;
            default:
                button.ButtonSize = uint8_t(value);
                break;
        }
    });
    static constexpr std::string_view kStepNames[] = {"UsageID", "Usage", "MiniSec"};
    CXmlNodeWrapper child = node.FirstChild();
    for (int u = 0; u < orvane::kStepsPerButton && child.IsValid(); ++u, child = child.NextSibling()) {
        UsageRecord& step = button.Steps[u];
        ForEachNumber(child, kStepNames, [&](size_t i, uint32_t value) {
            switch (i) {
                case 0:
                    step.UsageID = uint8_t(value);
                    break;
                case 1:
                    step.Usage = uint8_t(value);
                    break;
                default:
                    step.MiniSec = uint16_t(value);
                    break;
            }
        });
    }
}

}  // namespace

int ProfileSlotOf(const CXmlNodeWrapper& child, int position, int profiles) {
    if (child.LocalName() != ProfileElementName(position - 1)) return -1;
    const int slot = position - 2;
    return slot >= 0 && slot < profiles ? slot : -1;
}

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
        const CXmlNodeWrapper profile = root.ChildAt(k);
        const int slot = ProfileSlotOf(profile, k, shape.profiles);
        if (slot < 0) continue;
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

}  // namespace caspel
