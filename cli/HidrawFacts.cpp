/*
 * Builds a JSON array with one object for each hidraw node of the wanted vendors. HidrawFacts
 * lists and sorts the sysfs folders and filters them by the vendor in their identifiers; NodeFacts
 * then gathers each node's facts through the small readers. Those readers return nothing on
 * failure instead of throwing, and NodeFacts turns that into an entry under "not_read", so one
 * unreadable fact never costs the others.
 */
#include "HidrawFacts.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommandWords.h"
#include "HidrawIdentifiers.h"

namespace orvane {

namespace {

// Reads up to the end of the stream instead of asking for a size first, because sysfs does not
// report the true length of such files.
std::optional<std::string> ReadHex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return HexBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// An id without an account entry is written as its number, so the owner is still reported.
std::string UserName(uid_t uid) {
    const passwd* user = ::getpwuid(uid);
    return user ? user->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g ? g->gr_name : std::to_string(gid);
}

// Both the list and its text are allocated by libacl and go back through acl_free; the text is
// copied into the string before that.
std::optional<std::string> AccessList(const std::filesystem::path& node) {
    const acl_t acl = ::acl_get_file(node.c_str(), ACL_TYPE_ACCESS);
    if (!acl) return std::nullopt;
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::optional<std::string> list;
    if (text) list = text;
    ::acl_free(text);
    ::acl_free(acl);
    return list;
}

// The tags udev gave the node (its database's G: lines), found by the node's
// device number.
std::optional<std::vector<std::string>> UdevTags(const std::filesystem::path& sysNode,
                                                 const std::filesystem::path& udevData) {
    // The kernel writes "major:minor" here and udev names its records by device type and number,
    // so a character device 240:3 is looked up as the file "c240:3".
    std::ifstream dev(sysNode / "dev");
    std::string number;
    if (!std::getline(dev, number) || number.empty()) return std::nullopt;
    std::ifstream in(udevData / ("c" + number));
    if (!in) return std::nullopt;
    std::vector<std::string> tags;
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("G:", 0) == 0) tags.push_back(line.substr(2));
    return tags;
}

nlohmann::ordered_json NodeFacts(const std::filesystem::path& sysNode, DeviceAddress ids,
                                 const HidrawPlaces& places) {
    nlohmann::ordered_json facts;
    const std::filesystem::path node = places.devices / sysNode.filename();
    facts["path"] = node.string();
    facts["ids"] = HexWord(ids.vendor, 4) + ":" + HexWord(ids.product, 4);
    nlohmann::ordered_json notRead = nlohmann::ordered_json::array();
    struct stat status {};
    if (::stat(node.c_str(), &status) == 0) {
        char mode[8];
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
        // character device with st_mode 020660 becomes "0660".
        std::snprintf(mode, sizeof mode, "%04o", unsigned(status.st_mode & 07777));
        facts["mode"] = mode;
        facts["owner"] = UserName(status.st_uid);
        facts["group"] = GroupName(status.st_gid);
    } else {
        notRead.push_back("mode, owner and group: " + node.string() + " is not there");
    }
    if (const auto acl = AccessList(node))
        facts["acl"] = *acl;
    else
        notRead.push_back("access control list");
    if (const auto tags = UdevTags(sysNode, places.udevData))
        facts["udev_tags"] = *tags;
    else
        notRead.push_back("udev tags: udev has no record of the node");
    if (const auto descriptor = ReadHex(sysNode / "device" / "report_descriptor"))
        facts["report_descriptor"] = *descriptor;
    else
        notRead.push_back("report descriptor");
    // The key exists only when something is missing, so its absence means every fact was read.
    if (!notRead.empty()) facts["not_read"] = notRead;
    return facts;
}

}  // namespace

nlohmann::ordered_json HidrawFacts(const std::set<uint16_t>& vendors, const HidrawPlaces& places) {
    std::vector<std::filesystem::path> nodes;
    std::error_code failed;
    // With the error code given, a sysfs folder that cannot be opened yields an empty range, and
    // the result is an empty array.
    for (const auto& entry : std::filesystem::directory_iterator(places.sysClass, failed))
        nodes.push_back(entry.path());
    // Directory order is unspecified. This compares paths as text, so hidraw10 comes before
    // hidraw2.
    std::sort(nodes.begin(), nodes.end());
    nlohmann::ordered_json facts = nlohmann::ordered_json::array();
    for (const auto& sysNode : nodes) {
        const auto ids = HidrawIdentifiers(sysNode.string());
        // A node without readable identifiers is skipped silently, since its vendor cannot be
        // matched.
        if (ids && vendors.count(ids->vendor)) facts.push_back(NodeFacts(sysNode, *ids, places));
    }
    return facts;
}

}  // namespace orvane
