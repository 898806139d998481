/*
 * Walks a directory and copies the matching names into fixed-width slots, holding one slot back
 * for the empty ending one.
 */
#include "FolderListing.h"

#include <dirent.h>

#include <memory>

#include "OrvaneRecords.h"
#include "WideText.h"

namespace caspel {

void ListFolder(const std::string& folder, std::string_view extension, char16_t* names, int slots) {
    if (!names || slots < 1) return;
    int used = 0;
    // A null handle is never passed to closedir, and the loop below does not start on it.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(folder.empty() ? nullptr : opendir(folder.c_str()),
                                                  closedir);
    // With 3 slots at most 2 names are written, and the ending goes to slot 2 at the latest.
    while (directory && used < slots - 1) {
        const dirent* entry = readdir(directory.get());
        if (!entry) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !name.ends_with(extension)) continue;
        const auto wide = orvane::ExactWideFromUtf8(name);
        if (!wide || wide->size() >= size_t(orvane::kNameSlotChars)) continue;
        orvane::CopyToField(*wide, names + used * orvane::kNameSlotChars, orvane::kNameSlotChars);
        ++used;
    }
    names[used * orvane::kNameSlotChars] = u'\0';
}

}  // namespace caspel
