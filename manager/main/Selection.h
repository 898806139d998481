// What the user is working on: the handled mice, the current one and its current
// profile and button, and the main window's child panels.
#pragma once

#include "ChildPanels.h"
#include "DeviceTable.h"

namespace orvane {

class Selection {
public:
    DeviceTable Devices;
    int CurrentDevice = 0;  // always 0: one mouse at a time
    int CurrentProfile = 0;
    int CurrentButton = 0;
    ChildPanels Panels;

    DeviceRecord* Record() const { return Devices.At(CurrentDevice); }

    // The one selection of the process. Tests reset it between cases.
    static Selection& Current();
    // Destroys the panels, frees the records and returns to the initial state.
    void Reset();
};

}  // namespace orvane
