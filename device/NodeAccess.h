// Whether an account may use a device node as the mouse's programs do.
#pragma once

#include <sys/types.h>

namespace orvane {

// True when the account `uid` may open the node `nodeFd` for reading and
// writing: root; the owner with rw; a member of its group with rw; an account
// that a POSIX ACL entry grants rw (what udev's uaccess gives the user at the
// seat), as the kernel decides, the ACL's mask included.
bool MayOpenNode(int nodeFd, uid_t uid);

}  // namespace orvane
