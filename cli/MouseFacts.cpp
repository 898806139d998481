/*
 * Gathers the mouse's state as JSON for a report, and separately the checksums of the pages the
 * working file would give. MouseFacts first settles whether the mouse is attached and returns
 * early when it is not; otherwise it asks for identity, versions and active profile, reads the
 * pages, and then asks for the mouse's own checksums. WorkingFileChecksums needs no mouse: it
 * builds each page from the record's image and applies the same checksum function, so the two
 * results can be compared page by page.
 */
#include "MouseFacts.h"

#include <array>
#include <string>
#include <vector>

#include "CommandWords.h"
#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageLayout.h"
#include "PageTransfer.h"

namespace orvane {

namespace {

std::string Ids(DeviceAddress address) {
    return HexWord(address.vendor, 4) + ":" + HexWord(address.product, 4);
}

}  // namespace

nlohmann::ordered_json MouseFacts(DeviceRecord& record, PageTransfer& transfer,
                                  const DeviceCommands& commands, const HidEntryPoints& hid) {
    nlohmann::ordered_json facts;
    nlohmann::ordered_json notRead = nlohmann::ordered_json::array();
    facts["model_ids"] = Ids(record.Model());
    facts["loader_ids"] = Ids({record.LoaderVendorID, record.LoaderProductID});
    facts["attached"] = commands.Attached(record);
    if (!facts["attached"]) {
        Report scratch{};
        // The entry point is tested before it is called, so a library without it gives false here.
        facts["loader_attached"] =
            hid.IsDeviceExist &&
            hid.IsDeviceExist(record.LoaderVendorID, record.LoaderProductID, scratch.data()) != 0;
        notRead.push_back("the mouse is not attached");
        facts["not_read"] = notRead;
        return facts;
    }
    if (const auto identity = commands.GetIdentity(record))
        facts["identity"] = Ids(*identity);
    else
        notRead.push_back("identity");
    if (const auto versions = commands.GetVersions(record))
        facts["versions"] = {{"hardware", HexWord(versions->hardware, 2)},
                             {"firmware", HexWord(versions->firmware, 2)}};
    else
        notRead.push_back("versions");
    // Profiles count from 0 in the commands and from 1 for the user, so active profile 0 is
    // reported as 1.
    if (const auto active = commands.GetActiveProfile(record))
        facts["active_profile"] = *active + 1;
    else
        notRead.push_back("active profile");

    std::vector<std::array<uint8_t, kPageBytes>> pages;
    // A failed read can still leave pages in the vector; those are reported, and its size is the
    // number of the first missing page. With 3 pages read, the note says "pages from page 3 on".
    const bool allRead = transfer.ReadPages(record, pages);
    const PageLayout layout = record.Layout();
    nlohmann::ordered_json pageFacts = nlohmann::ordered_json::array();
    for (size_t k = 0; k < pages.size(); ++k) {
        const int page = int(k);
        nlohmann::ordered_json one;
        one["page"] = page;
        one["segments"] = layout.SegmentsOf(page);
        // Computed from the bytes just read, unlike "reported_checksum" below, so a difference
        // between the two shows up in the report.
        one["checksum"] = HexWord(StoredPageChecksum(pages[k].data(), page), 4);
        one["bytes"] = HexBytes(pages[k].data(), pages[k].size());
        pageFacts.push_back(one);
    }
    if (!allRead) notRead.push_back("pages from page " + std::to_string(pages.size()) + " on");
    // the mouse's own view of each page, asked apart from the pages themselves
    for (auto& one : pageFacts) {
        if (const auto sum = commands.GetPageChecksum(record, one["page"].get<int>()))
            one["reported_checksum"] = HexWord(*sum, 4);
        else
            notRead.push_back("the checksum the mouse reports for page " +
                              std::to_string(one["page"].get<int>()));
    }
    facts["pages"] = pageFacts;
    if (!notRead.empty()) facts["not_read"] = notRead;
    return facts;
}

nlohmann::ordered_json WorkingFileChecksums(const DeviceRecord& record) {
    nlohmann::ordered_json sums = nlohmann::ordered_json::array();
    const PageLayout layout = record.Layout();
    for (int k = 0; k < record.PageCount; ++k) {
        // Starts zeroed for every page, so nothing from the page before can enter this page's
        // checksum.
        std::array<uint8_t, kPageBytes> page{};
        layout.Build(record.Image.data(), k, page.data());
        sums.push_back({{"page", k}, {"checksum", HexWord(StoredPageChecksum(page.data(), k), 4)}});
    }
    return sums;
}

}  // namespace orvane
