/*
 * Decides from a node's ownership, ACL and mode bits whether an account could open it for both
 * reading and writing, without trying to open it. Root passes at once; for others the ACL gives
 * the answer when one can be read, and the mode bits do otherwise. Both paths look up the
 * account's groups in the system's databases, so the answer concerns the given uid and not the
 * calling process.
 */
#include "NodeAccess.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

namespace orvane {

namespace {

constexpr mode_t kReadWrite = 06;

// The groups of `uid`, its primary group first; empty for an unknown account.
std::vector<gid_t> GroupsOf(uid_t uid) {
    // Must outlive the getgrouplist calls: account.pw_name points into this buffer.
    std::vector<char> buffer(16384);
    passwd account{};
    passwd* found = nullptr;
    if (getpwuid_r(uid, &account, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    // A negative result means the list was too small; count then holds the number needed, so the
    // second call gets a list of that size.
    if (getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0) return {account.pw_gid};
    }
    groups.resize(size_t(count));
    return groups;
}

bool Member(const std::vector<gid_t>& groups, gid_t gid) {
    for (const gid_t g : groups)
        if (g == gid) return true;
    return false;
}

mode_t PermissionsOf(acl_entry_t entry) {
    acl_permset_t set = nullptr;
    if (acl_get_permset(entry, &set) != 0) return 0;
    return mode_t((acl_get_perm(set, ACL_READ) == 1 ? 04 : 0) | (acl_get_perm(set, ACL_WRITE) == 1 ? 02 : 0));
}

// The kernel's check of an access ACL; none when the node has no ACL to read.
std::optional<bool> AclGrants(int nodeFd, const struct stat& node, uid_t uid) {
    acl_t acl = acl_get_fd(nodeFd);
    if (!acl) return std::nullopt;
    const std::vector<gid_t> groups = GroupsOf(uid);
    // The mask starts with all bits set, so an ACL without a mask entry limits nothing.
    mode_t owner = 0, other = 0, mask = 07, named = 0, fromGroups = 0;
    bool namedUser = false, inAGroup = false;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (acl_get_tag_type(entry, &tag) != 0) continue;
        const mode_t permissions = PermissionsOf(entry);
        if (tag == ACL_USER_OBJ) {
            owner = permissions;
        } else if (tag == ACL_OTHER) {
            other = permissions;
        } else if (tag == ACL_MASK) {
            mask = permissions;
        } else if (tag == ACL_USER || tag == ACL_GROUP) {
            void* qualifier = acl_get_qualifier(entry);
            if (!qualifier) continue;
            if (tag == ACL_USER && *static_cast<uid_t*>(qualifier) == uid) {
                namedUser = true;
                named = permissions;
            } else if (tag == ACL_GROUP && Member(groups, *static_cast<gid_t*>(qualifier))) {
                inAGroup = true;
                fromGroups |= permissions;
            }
            acl_free(qualifier);
        } else if (tag == ACL_GROUP_OBJ && Member(groups, node.st_gid)) {
            inAGroup = true;
            fromGroups |= permissions;
        }
    }
    acl_free(acl);
    // The first class that matches decides, even when it refuses: an owner with only read is not
    // helped by rw for others. The mask does not apply to the owner or to others. A named user
    // with 06 under mask 04 keeps 04, not 06, and is refused.
    if (uid == node.st_uid) return (owner & kReadWrite) == kReadWrite;
    if (namedUser) return (named & mask & kReadWrite) == kReadWrite;
    if (inAGroup) return (fromGroups & mask & kReadWrite) == kReadWrite;
    return (other & kReadWrite) == kReadWrite;
}

}  // namespace

bool MayOpenNode(int nodeFd, uid_t uid) {
    if (uid == 0) return true;
    struct stat node {};
    if (fstat(nodeFd, &node) != 0) return false;
    if (const auto granted = AclGrants(nodeFd, node, uid)) return *granted;
    // With mode 0640 the owner's digit 6 passes, while the group's 4 lacks write and is refused.
    if (uid == node.st_uid) return ((node.st_mode >> 6) & kReadWrite) == kReadWrite;
    if (Member(GroupsOf(uid), node.st_gid)) return ((node.st_mode >> 3) & kReadWrite) == kReadWrite;
    return (node.st_mode & kReadWrite) == kReadWrite;
}

}  // namespace orvane
