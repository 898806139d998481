/*
 * Keeps a listing of the library's profiles together with the row selected in it. Each change is
 * passed to the library and then to Finish, which reads the listing again whether or not the
 * change succeeded and settles the selection. Rows lose their meaning with each reading, so the
 * selection is carried across by name.
 */
#include "ProfileLibraryModel.h"

#include <algorithm>

#include "PutLibraryProfile.h"

namespace orvane {

namespace {

constexpr const char* kNothingSelected = "no library profile is selected";

}  // namespace

ProfileLibraryModel::ProfileLibraryModel(const std::filesystem::path& dataFolder, uint16_t vendorId,
                                         uint16_t productId, int buttonNum)
    : m_library(ProfileLibrary::InDataFolder(dataFolder, vendorId, productId, buttonNum)),
      m_vendorId(vendorId),
      m_productId(productId),
      m_buttonNum(buttonNum) {
    Reload();
}

void ProfileLibraryModel::Reload() {
    // The name is copied out first, because the entry holding it goes away when the listing is
    // replaced on the next line.
    const std::string selected = m_selected >= 0 ? Entries()[size_t(m_selected)].profile.name : std::string();
    m_listing = m_library.List();
    // A profile that has gone gives -1 from RowOf, so the selection is then cleared.
    m_selected = selected.empty() ? -1 : RowOf(selected);
}

// A row outside the listing clears the selection, so m_selected can index Entries() whenever it is
// not negative.
void ProfileLibraryModel::Select(int row) { m_selected = row >= 0 && row < int(Entries().size()) ? row : -1; }

const LibraryProfile* ProfileLibraryModel::SelectedProfile() const {
    // Points into the listing, so it must not be kept across a Reload or a change.
    return m_selected >= 0 ? &Entries()[size_t(m_selected)].profile : nullptr;
}

int ProfileLibraryModel::RowOf(const std::string& name) const {
    const ProfileLibrary::Entry* entry = m_listing.Find(name);
    // Find's result is an element of the listing's own vector, so its distance from the first
    // element is the row.
    return entry ? int(entry - Entries().data()) : -1;
}

std::string ProfileLibraryModel::Finish(const std::string& problem, const std::string& selectName) {
    // a refused change may have met a folder that another program changed: show it as it is
    Reload();
    // After a refused change the selection stays where Reload put it, on the name selected before.
    if (problem.empty() && !selectName.empty()) m_selected = RowOf(selectName);
    return problem;
}

std::string ProfileLibraryModel::Save(const std::vector<uint8_t>& image, int p, const std::string& name) {
    const LibraryProfile profile{name, m_vendorId, m_productId, ProfileRecordOf(image, m_buttonNum, p)};
    bool replaced = false;
    return Finish(m_library.Save(profile, replaced), name);
}

std::string ProfileLibraryModel::RenameSelected(const std::string& newName) {
    if (m_selected < 0) return kNothingSelected;
    return Finish(m_library.Rename(Entries()[size_t(m_selected)].profile.name, newName), newName);
}

std::string ProfileLibraryModel::RemoveSelected() {
    if (m_selected < 0) return kNothingSelected;
    const int row = m_selected;
    const std::string problem = Finish(m_library.Remove(Entries()[size_t(row)].profile.name), {});
    // the next profile takes the place of the removed one
    if (problem.empty()) Select(std::min(row, int(Entries().size()) - 1));
    return problem;
}

}  // namespace orvane
