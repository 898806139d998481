#include "UhidInterfaces.h"

#include "MouseProtocol.h"

namespace orvane {

namespace {

// clang-format off

// One application collection (usage page 0x0008, usage 0x00EE) holding the
// configuration feature report 5 and the notification input report 7, each
// the report identifier plus seven bytes. The field usages are ones no kernel
// input driver maps, so the kernel makes only the hidraw node of it.
constexpr uint8_t kVendorCollection[] = {
    0x06, 0x08, 0x00,  // usage page 0x0008
    0x09, 0xEE,        // usage 0x00EE
    0xA1, 0x01,        // collection (application)
    0x15, 0x00,        //   logical minimum 0
    0x26, 0xFF, 0x00,  //   logical maximum 255
    0x75, 0x08,        //   report size 8 bits
    0x95, 0x07,        //   report count 7
    0x85, kReportId,   //   report identifier 5
    0x09, 0xF0,        //   usage 0xF0
    0xB1, 0x02,        //   feature (data, variable, absolute)
    0x85, kInputReportId,  //   report identifier 7
    0x09, 0xF1,        //   usage 0xF1
    0x81, 0x02,        //   input (data, variable, absolute)
    0xC0,              // end collection
};

// The boot protocol's mouse: five buttons, then X, Y and the wheel as
// relative bytes; no report identifiers.
constexpr uint8_t kBootMouse[] = {
    0x05, 0x01,        // usage page (generic desktop)
    0x09, 0x02,        // usage (mouse)
    0xA1, 0x01,        // collection (application)
    0x09, 0x01,        //   usage (pointer)
    0xA1, 0x00,        //   collection (physical)
    0x05, 0x09,        //     usage page (button)
    0x19, 0x01,        //     usage minimum 1
    0x29, 0x05,        //     usage maximum 5
    0x15, 0x00,        //     logical minimum 0
    0x25, 0x01,        //     logical maximum 1
    0x95, 0x05,        //     report count 5
    0x75, 0x01,        //     report size 1 bit
    0x81, 0x02,        //     input (data, variable, absolute)
    0x95, 0x01,        //     report count 1
    0x75, 0x03,        //     report size 3 bits
    0x81, 0x01,        //     input (constant): padding
    0x05, 0x01,        //     usage page (generic desktop)
    0x09, 0x30,        //     usage (X)
    0x09, 0x31,        //     usage (Y)
    0x09, 0x38,        //     usage (wheel)
    0x15, 0x81,        //     logical minimum -127
    0x25, 0x7F,        //     logical maximum 127
    0x75, 0x08,        //     report size 8 bits
    0x95, 0x03,        //     report count 3
    0x81, 0x06,        //     input (data, variable, relative)
    0xC0,              //   end collection
    0xC0,              // end collection
};

// The boot protocol's keyboard: modifier bits, a reserved byte and six key
// slots in, the LEDs out. Its LED output uses usage page 0x0008 too, inside a
// keyboard collection.
constexpr uint8_t kBootKeyboard[] = {
    0x05, 0x01,        // usage page (generic desktop)
    0x09, 0x06,        // usage (keyboard)
    0xA1, 0x01,        // collection (application)
    0x05, 0x07,        //   usage page (keyboard)
    0x19, 0xE0,        //   usage minimum (left control)
    0x29, 0xE7,        //   usage maximum (right GUI)
    0x15, 0x00,        //   logical minimum 0
    0x25, 0x01,        //   logical maximum 1
    0x75, 0x01,        //   report size 1 bit
    0x95, 0x08,        //   report count 8
    0x81, 0x02,        //   input (data, variable, absolute): modifiers
    0x95, 0x01,        //   report count 1
    0x75, 0x08,        //   report size 8 bits
    0x81, 0x01,        //   input (constant): reserved
    0x05, 0x08,        //   usage page (LEDs)
    0x19, 0x01,        //   usage minimum (num lock)
    0x29, 0x05,        //   usage maximum (kana)
    0x95, 0x05,        //   report count 5
    0x75, 0x01,        //   report size 1 bit
    0x91, 0x02,        //   output (data, variable, absolute)
    0x95, 0x01,        //   report count 1
    0x75, 0x03,        //   report size 3 bits
    0x91, 0x01,        //   output (constant): padding
    0x05, 0x07,        //   usage page (keyboard)
    0x19, 0x00,        //   usage minimum 0
    0x29, 0x65,        //   usage maximum 0x65
    0x15, 0x00,        //   logical minimum 0
    0x25, 0x65,        //   logical maximum 0x65
    0x75, 0x08,        //   report size 8 bits
    0x95, 0x06,        //   report count 6
    0x81, 0x00,        //   input (data, array): keys
    0xC0,              // end collection
};

// clang-format on

constexpr UhidInterface kPlain[] = {{kVendorCollection, true}};
constexpr UhidInterface kComposite[] = {
    {kBootMouse, false}, {kBootKeyboard, false}, {kVendorCollection, true}};

}  // namespace

std::span<const UhidInterface> MouseInterfaces(bool composite) {
    if (composite) return kComposite;
    return kPlain;
}

}  // namespace orvane
