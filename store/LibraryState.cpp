/*
 * Holds the library's single shared state, built on first use.
 */
#include "LibraryState.h"

namespace caspel {

LibraryState& Library() {
    static LibraryState state;
    return state;
}

}  // namespace caspel
