/*
 * Turns a profile file into the pages and identity of the mouse. The model's numbers come from the
 * folder name, the store library reads the profile into a record, and the record's layout cuts its
 * image into pages. Every check that returns false comes before the first page is stored, so such
 * a failure leaves the mouse unchanged.
 */
#include "ProfileImport.h"

#include <unistd.h>

#include <cstdio>

#include "DeviceRecord.h"
#include "PageLayout.h"
#include "SharedLibrary.h"
#include "VirtualMouse.h"

namespace orvane {

namespace {

// The store resolves every path against the current directory, so the import
// runs with the model folder's base folder as the current directory.
class CurrentDirectory {
public:
    // The current directory belongs to the whole process, so the old one is kept for the
    // destructor. A failed change does not throw here; callers must ask Failed().
    explicit CurrentDirectory(const std::filesystem::path& to) : m_before(std::filesystem::current_path()) {
        std::filesystem::current_path(to, m_failed);
    }
    ~CurrentDirectory() {
        // An exception leaving a destructor would end the program, so an error is dropped.
        std::error_code ignored;
        std::filesystem::current_path(m_before, ignored);
    }
    bool Failed() const { return bool(m_failed); }

private:
    std::filesystem::path m_before;
    std::error_code m_failed;
};

}  // namespace

bool ImportProfile(const std::filesystem::path& profileFile, VirtualMouse& mouse, bool keepIds,
                   std::string& error) {
    // Must be done before the current directory changes, or a relative path would point elsewhere.
    const std::filesystem::path absolute = std::filesystem::absolute(profileFile);
    const std::string folder = absolute.parent_path().filename().string();
    unsigned vendor = 0, product = 0;
    char tail = 0;
    // The final %c catches trailing text: "VID1209_PID0001" converts two items and passes,
    // "VID1209_PID0001x" converts three and is refused.
    if (std::sscanf(folder.c_str(), "VID%4x_PID%4x%c", &vendor, &product, &tail) != 2 ||
        absolute.parent_path().parent_path().filename() != "Database") {
        error = absolute.string() + " is not in a model folder Database/VIDvvvv_PIDpppp";
        return false;
    }
    SharedLibrary store;
    if (!store.Open(ExecutableFolder() / "libCaspel.so", error)) return false;
    const auto create = store.Symbol<CreatePelmarFn>("CreatePelmarClassInstance");
    if (!create) {
        error = "libCaspel.so has no CreatePelmarClassInstance";
        return false;
    }
    // Three steps up from /data/Database/VID1209_PID0001/a.xml gives /data.
    CurrentDirectory base(absolute.parent_path().parent_path().parent_path());
    if (base.Failed()) {
        error = "cannot enter the folder of " + absolute.string();
        return false;
    }
    // Declared after the library and the directory guard, so it is destroyed before both.
    const auto record = DeviceRecord::Create(create, uint16_t(vendor), uint16_t(product), {});
    const std::string name = absolute.filename().string();
    if (record->ProfileNum() == 0 || !record->LoadProfile(std::u16string(name.begin(), name.end()))) {
        error = "cannot read " + absolute.string() + " with the model's description";
        return false;
    }
    const PageLayout layout = record->Layout();
    for (int k = 0; k < record->PageCount; ++k) {
        VirtualMouse::Page page;
        layout.Build(record->Image.data(), k, page.data());
        // the mouse holds only what travels: the segments the page is sent as
        std::fill(page.begin() + layout.SegmentsOf(k) * kSegmentBytes, page.end(), 0);
        mouse.StorePage(k, page);
    }
    // Starts as a copy so that keepIds retains the present identifiers; the versions are replaced
    // in either case.
    VirtualMouse::Identity identity = mouse.Ids();
    const DeviceHeader& header = *DeviceHeaderOf(record->Image.data());
    identity.hardwareVersion = header.HardwareVer;
    identity.firmwareVersion = header.FirmwareVer;
    if (!keepIds) {
        identity.ids = {uint16_t(vendor), uint16_t(product)};
        identity.loaderIds = {record->LoaderVendorID, record->LoaderProductID};
    }
    mouse.SetIdentity(identity);
    return true;
}

}  // namespace orvane
