/*
 * Holds the one selection of the process; Reset removes the panels before the records they
 * display.
 */
#include "Selection.h"

namespace orvane {

Selection& Selection::Current() {
    static Selection selection;
    return selection;
}

void Selection::Reset() {
    Panels.DestroyAll();
    Devices.ReleaseAll();
    CurrentDevice = 0;
    CurrentProfile = 0;
    CurrentButton = 0;
}

}  // namespace orvane
