// One profile of the profile library: a named copy of one profile of a model's
// configuration, kept beside the model's files in a form of its own:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <LibraryProfile Name="Quake" VendorID="0x1209" ProductID="0x1">
//     <HardWareDesc ProfileIndex="0x1" DPI="0x0" SensorPollRate="0x0"
//                   X_Rate="0x8" Y_Rate="0x8" Dummy="00 00 00"/>
//     <Buttons>
//       <Button BtnIndex="0x1" FunID="0x1" FunExt="0x0" ButtonSize="0x8">
//         <Step UsageID="0x01" Usage="0x80" MiniSec="0x02"/>   (16 steps)
//       </Button>
//       ...                                                     (one per button)
//     </Buttons>
//   </LibraryProfile>
//
// The attributes carry the fields of the profile's records under the names of
// the profile files, in hexadecimal text; Dummy carries the reserved bytes of
// the profile header as two hex digits each. Reading is strict: a file that
// lacks a field or holds a value its field cannot take is damaged as a whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct LibraryProfile {
    std::string name;  // UTF-8, LibraryNameProblem has nothing against it
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    // One ProfileHeader and its ButtonHeaders, as in the configuration image.
    std::vector<uint8_t> record;

    // The buttons the record holds.
    int ButtonCount() const;
};

// The file's text of `profile`.
std::string LibraryProfileText(const LibraryProfile& profile);

// The profile a file's text holds, or nothing with `why` saying what is wrong
// with it.
std::optional<LibraryProfile> ParseLibraryProfile(std::string_view text, std::string& why);

}  // namespace orvane
