// Records that cross the border between the manager, the store library and the mouse.
//
// Every record is packed and little-endian, exactly as it travels in the mouse's
// memory pages and in the profile files. The manager and the store share one image
// representation: a contiguous zero-filled block navigated by arithmetic (see the
// navigation helpers below). Fields that sit at unaligned offsets are read and
// written with memcpy.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "records are laid out little-endian and read in place");

namespace orvane {

inline constexpr int kMaxProfiles = 5;
inline constexpr int kStepsPerButton = 16;
inline constexpr int kNameSlotChars = 32;  // one slot of a file-name listing
inline constexpr int kDeviceTableSlots = 16;

#pragma pack(push, 1)

struct UsageRecord {
    uint8_t UsageID;  // 0 = empty step
    uint8_t Usage;    // bit 7 make (1) / break (0); bits 0-6 whole ten-minute units
    uint16_t MiniSec; // rest of the delay in 10 ms units
};

struct DeviceHeader {
    uint16_t VendorID;
    uint16_t ProductID;
    uint8_t FirmwareVer;
    uint8_t HardwareVer;
    uint8_t Reserved[3];
    uint8_t Dummy[6];
};

struct ProfileHeader {
    uint8_t ProfileIndex;
    uint8_t DPI;
    uint8_t SensorPollRate;
    uint8_t X_Rate;  // units of 100 DPI
    uint8_t Y_Rate;
    uint8_t Dummy[3];
};

struct ButtonHeader {
    uint8_t BtnIndex;
    uint8_t FunID;      // bits 0-4 function, bits 5-6 click mode
    uint8_t FunExt;
    uint8_t ButtonSize; // bytes of the step list in use, 0-64
    UsageRecord Steps[kStepsPerButton];
};

// Fixed part of a model description. The three list addresses sit at unaligned
// offsets and are kept as raw bytes; use the accessors below.
struct DeviceDescription {
    char16_t Name[64];
    char16_t Type[16];
    int32_t ProfileNum;
    int32_t PageNum;
    int32_t ButtonNum;
    int32_t InterfaceNum;
    int32_t ComponentNum;
    int32_t MaxDPI;
    int32_t MinDPI;
    int32_t IncDPI;
    int32_t UpdateFW;
    uint16_t fwVendorID;
    uint16_t fwProductID;
    int32_t DownloadBMP;
    uint8_t InterfaceList[8];
    uint8_t ComponentList[8];
    uint8_t ButtonList[8];
};

struct InterfaceDesc {
    char16_t Type[16];
    int32_t FunNo;
    char16_t Fun[32];
    char16_t Bitmap[64];
};

struct ComponentDesc {
    char16_t Type[16];
    int32_t InterfaceNo;
    char16_t Interface[64];
};

struct ButtonDesc {
    char16_t Type[16];
    char16_t Bitmap[64];
};

struct ProductInfo {
    char16_t ProductName[64];
    char16_t File[64];
    char16_t FirmWare[64];
    char16_t HardWare[64];
};

#pragma pack(pop)

static_assert(sizeof(UsageRecord) == 4);
static_assert(offsetof(UsageRecord, Usage) == 1 && offsetof(UsageRecord, MiniSec) == 2);

static_assert(sizeof(DeviceHeader) == 15);
static_assert(offsetof(DeviceHeader, ProductID) == 2 && offsetof(DeviceHeader, FirmwareVer) == 4);
static_assert(offsetof(DeviceHeader, HardwareVer) == 5 && offsetof(DeviceHeader, Reserved) == 6);
static_assert(offsetof(DeviceHeader, Dummy) == 9);

static_assert(sizeof(ProfileHeader) == 8);
static_assert(offsetof(ProfileHeader, DPI) == 1 && offsetof(ProfileHeader, SensorPollRate) == 2);
static_assert(offsetof(ProfileHeader, X_Rate) == 3 && offsetof(ProfileHeader, Y_Rate) == 4);
static_assert(offsetof(ProfileHeader, Dummy) == 5);

static_assert(sizeof(ButtonHeader) == 68);
static_assert(offsetof(ButtonHeader, FunID) == 1 && offsetof(ButtonHeader, FunExt) == 2);
static_assert(offsetof(ButtonHeader, ButtonSize) == 3 && offsetof(ButtonHeader, Steps) == 4);

static_assert(sizeof(DeviceDescription) == 228);
static_assert(offsetof(DeviceDescription, Type) == 128);
static_assert(offsetof(DeviceDescription, ProfileNum) == 160);
static_assert(offsetof(DeviceDescription, PageNum) == 164);
static_assert(offsetof(DeviceDescription, ButtonNum) == 168);
static_assert(offsetof(DeviceDescription, InterfaceNum) == 172);
static_assert(offsetof(DeviceDescription, ComponentNum) == 176);
static_assert(offsetof(DeviceDescription, MaxDPI) == 180);
static_assert(offsetof(DeviceDescription, MinDPI) == 184);
static_assert(offsetof(DeviceDescription, IncDPI) == 188);
static_assert(offsetof(DeviceDescription, UpdateFW) == 192);
static_assert(offsetof(DeviceDescription, fwVendorID) == 196);
static_assert(offsetof(DeviceDescription, fwProductID) == 198);
static_assert(offsetof(DeviceDescription, DownloadBMP) == 200);
static_assert(offsetof(DeviceDescription, InterfaceList) == 204);
static_assert(offsetof(DeviceDescription, ComponentList) == 212);
static_assert(offsetof(DeviceDescription, ButtonList) == 220);

static_assert(sizeof(InterfaceDesc) == 228);
static_assert(offsetof(InterfaceDesc, FunNo) == 32 && offsetof(InterfaceDesc, Fun) == 36);
static_assert(offsetof(InterfaceDesc, Bitmap) == 100);
static_assert(sizeof(ComponentDesc) == 164);
static_assert(offsetof(ComponentDesc, InterfaceNo) == 32 && offsetof(ComponentDesc, Interface) == 36);
static_assert(sizeof(ButtonDesc) == 160);
static_assert(offsetof(ButtonDesc, Bitmap) == 32);
static_assert(sizeof(ProductInfo) == 4 * 64 * 2);

// ---- description lists -------------------------------------------------------

inline void* ListAddress(const uint8_t (&field)[8]) {
    void* p;
    std::memcpy(&p, field, sizeof p);
    return p;
}
inline void SetListAddress(uint8_t (&field)[8], const void* p) {
    std::memcpy(field, &p, sizeof p);
}

inline InterfaceDesc* Interfaces(const DeviceDescription& d) {
    return static_cast<InterfaceDesc*>(ListAddress(d.InterfaceList));
}
inline ComponentDesc* Components(const DeviceDescription& d) {
    return static_cast<ComponentDesc*>(ListAddress(d.ComponentList));
}
inline ButtonDesc* Buttons(const DeviceDescription& d) {
    return static_cast<ButtonDesc*>(ListAddress(d.ButtonList));
}

// Bytes of a full description block for the counts of its fixed part: the fixed
// part, then the interface, component and button entries in that order.
inline size_t DescriptionBlockSize(int interfaceNum, int componentNum, int buttonNum) {
    return sizeof(DeviceDescription) + sizeof(InterfaceDesc) * size_t(interfaceNum) +
           sizeof(ComponentDesc) * size_t(componentNum) + sizeof(ButtonDesc) * size_t(buttonNum);
}

// Points the three list addresses of a full block at the entries that follow its
// fixed part.
inline void PlaceDescriptionLists(uint8_t* block) {
    auto* d = reinterpret_cast<DeviceDescription*>(block);
    uint8_t* at = block + sizeof(DeviceDescription);
    SetListAddress(d->InterfaceList, at);
    at += sizeof(InterfaceDesc) * size_t(d->InterfaceNum);
    SetListAddress(d->ComponentList, at);
    at += sizeof(ComponentDesc) * size_t(d->ComponentNum);
    SetListAddress(d->ButtonList, at);
}

// ---- image navigation --------------------------------------------------------

inline constexpr size_t ProfileBytes(int buttonNum) {
    return sizeof(ProfileHeader) + sizeof(ButtonHeader) * size_t(buttonNum);
}
inline constexpr size_t ImageSize(int profileNum, int buttonNum) {
    return sizeof(DeviceHeader) + ProfileBytes(buttonNum) * size_t(profileNum);
}
inline DeviceHeader* DeviceHeaderOf(uint8_t* image) {
    return reinterpret_cast<DeviceHeader*>(image);
}
inline const DeviceHeader* DeviceHeaderOf(const uint8_t* image) {
    return reinterpret_cast<const DeviceHeader*>(image);
}
inline ProfileHeader* ProfileHeaderOf(uint8_t* image, int buttonNum, int p) {
    return reinterpret_cast<ProfileHeader*>(image + sizeof(DeviceHeader) + ProfileBytes(buttonNum) * size_t(p));
}
inline const ProfileHeader* ProfileHeaderOf(const uint8_t* image, int buttonNum, int p) {
    return ProfileHeaderOf(const_cast<uint8_t*>(image), buttonNum, p);
}
inline ButtonHeader* ButtonHeaderOf(uint8_t* image, int buttonNum, int p, int b) {
    return reinterpret_cast<ButtonHeader*>(reinterpret_cast<uint8_t*>(ProfileHeaderOf(image, buttonNum, p)) +
                                           sizeof(ProfileHeader) + sizeof(ButtonHeader) * size_t(b));
}
inline const ButtonHeader* ButtonHeaderOf(const uint8_t* image, int buttonNum, int p, int b) {
    return ButtonHeaderOf(const_cast<uint8_t*>(image), buttonNum, p, b);
}
inline UsageRecord* StepOf(uint8_t* image, int buttonNum, int p, int b, int s) {
    return &ButtonHeaderOf(image, buttonNum, p, b)->Steps[s];
}

// ---- step delays -------------------------------------------------------------

inline constexpr uint32_t kTenMinutesMs = 600000;
inline constexpr uint32_t kLongestDelayMs = 127 * kTenMinutesMs + 59999 * 10;

inline uint32_t DelayMs(const UsageRecord& step) {
    return uint32_t(step.Usage & 0x7F) * kTenMinutesMs + uint32_t(step.MiniSec) * 10;
}

// Stores a delay, dropping the last digit of the milliseconds; the make/break bit
// stays as it was. Delays above the longest encodable one are clamped to it.
inline void SetDelayMs(UsageRecord& step, uint32_t ms) {
    if (ms > kLongestDelayMs) ms = kLongestDelayMs;
    step.Usage = uint8_t((step.Usage & 0x80) | (ms / kTenMinutesMs));
    step.MiniSec = uint16_t((ms % kTenMinutesMs) / 10);
}

struct DelayParts {
    uint32_t hours, minutes, seconds, milliseconds;
};

inline DelayParts SplitDelay(const UsageRecord& step) {
    const uint32_t t = uint32_t(step.Usage & 0x7F) * 60000 + step.MiniSec;  // 10 ms units
    return {t / 360000, (t / 6000) % 60, (t / 100) % 60, (t % 100) * 10};
}

}  // namespace orvane

// ---- the store library's objects -----------------------------------------------
//
// Clients bind to these by virtual slot order; never reorder or insert. The slots
// and capacities count the caller's buffer: the library never writes past them.

class Pelmar {
public:
    virtual ~Pelmar() = default;
    virtual int LoadPelmarProfile(const orvane::DeviceDescription* description, uint8_t* image,
                                  const char16_t* fileName) = 0;
    virtual int SavePelmarProfile(const orvane::DeviceDescription* description, const uint8_t* image,
                                  const char16_t* fileName) = 0;
    virtual int LoadDeviceInfo(orvane::DeviceDescription* description, int size) = 0;
    // Name lists: `slots` 32-character slots including the ending empty slot.
    virtual int GetAllProfileName(const uint8_t* image, char16_t* names, int slots) = 0;
    virtual int GetAllFirmwareName(const uint8_t* image, char16_t* names, int slots) = 0;
    virtual int GetAllBitmapFileName(const uint8_t* image, char16_t* names, int slots) = 0;
    virtual int SavePelmarInfo(uint8_t* buffer) = 0;
    virtual int WriteProductInfo(const orvane::ProductInfo* info) = 0;
    // 1 when the profile file `fileName` of the device folder (as LoadPelmarProfile
    // finds it) is a whole configuration of the model: a file that loads as one
    // only in part or not at all would leave zeros where its settings belong.
    // 0 when it is missing, unreadable or damaged, with why in `reason`:
    // `capacity` characters including the terminator, cut to fit.
    virtual int CheckPelmarProfile(const orvane::DeviceDescription* description, const char16_t* fileName,
                                   char16_t* reason, int capacity) = 0;
    // LoadPelmarProfile of a file that CheckPelmarProfile finds sound, judged and
    // read from one reading of the file: 1 when it loaded; 0 with why in `reason`
    // as CheckPelmarProfile gives it, the image untouched.
    virtual int LoadSoundPelmarProfile(const orvane::DeviceDescription* description, uint8_t* image,
                                       const char16_t* fileName, char16_t* reason, int capacity) = 0;
};

class XmlRW {
public:
    virtual ~XmlRW() = default;
    // `capacity` counts characters including the terminator.
    virtual int GetResourceString(const char16_t* key, char16_t* text, int capacity) = 0;
};

extern "C" {
using CreatePelmarFn = Pelmar* (*)(uint16_t vendorId, uint16_t productId);
using CreateXmlFn = XmlRW* (*)(const char16_t* relativePath);
}

// The store library's two exports.
extern "C" Pelmar* CreatePelmarClassInstance(uint16_t vendorId, uint16_t productId);
extern "C" XmlRW* CreateXmlClassInstance(const char16_t* relativePath);
