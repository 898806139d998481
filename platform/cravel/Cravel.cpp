/*
 * Starts and stops one process-wide KeyboardHook through C functions.
 */
#include "Cravel.h"

#include "KeyboardHook.h"

namespace {

cravel::KeyboardHook& hook() {
    // Built on first use, not when the library loads.
    static cravel::KeyboardHook instance;
    return instance;
}

}  // namespace

extern "C" int InitKeyboard(QObject* window) { return hook().start(window) ? 1 : 0; }

extern "C" int UninitKeyboard() {
    hook().stop();
    return 1;
}
