// Device descriptions, read the way the manager reads them: a 228-byte call for
// the counts, then a block sized from those counts with its lists placed after
// the fixed part.
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzWorkspace.h"
#include "OrvaneRecords.h"

using namespace orvane;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzWorkspace;

namespace {

// Page and segment numbers travel as one byte: the manager refuses larger counts.
bool Sane(int32_t count) { return count >= 0 && count <= 255; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    static const std::unique_ptr<Pelmar> store(CreatePelmarClassInstance(fuzz::kVendor, fuzz::kProduct));
    workspace.Write(workspace.DeviceFolder() / "__DeviceInfo.xml", data, size);

    // heap blocks of exact size, so any access past them is caught
    std::vector<uint8_t> fixedBlock(sizeof(DeviceDescription), 0);
    auto* fixed = reinterpret_cast<DeviceDescription*>(fixedBlock.data());
    const int first = store->LoadDeviceInfo(fixed, int(fixedBlock.size()));
    if (first != 0 && first != 1) Fail("first call result is neither 0 nor 1");
    if (!fuzz::IsWellFormed(data, size) && fixedBlock != std::vector<uint8_t>(sizeof(DeviceDescription), 0)) {
        Fail("a malformed file changed the buffer");
    }
    if (fixed->Name[63] != 0 || fixed->Type[15] != 0) Fail("a text field lost its terminator");
    if (!Sane(fixed->InterfaceNum) || !Sane(fixed->ComponentNum) || !Sane(fixed->ButtonNum)) return 0;

    std::vector<uint8_t> block(DescriptionBlockSize(fixed->InterfaceNum, fixed->ComponentNum, fixed->ButtonNum), 0);
    std::memcpy(block.data(), fixed, sizeof *fixed);
    PlaceDescriptionLists(block.data());
    const int second = store->LoadDeviceInfo(reinterpret_cast<DeviceDescription*>(block.data()), int(block.size()));
    if (second != 0 && second != 1) Fail("second call result is neither 0 nor 1");
    if (second == 1 && first == 0) Fail("the full call read a file the first call could not");
    return 0;
}
