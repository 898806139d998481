#pragma once

#include "HidEntryPoints.h"
#include "ReportRecording.h"

namespace orvane {

// Entry points that pass every call on to `inner` and write each set and get
// report, with its outcome, to `recording`. Callers cannot tell them from the
// library's own. A process records through one recording at a time: a second
// call replaces the first; both must outlive every call made through them.
HidEntryPoints RecordThrough(const HidEntryPoints& inner, ReportRecording& recording);

}  // namespace orvane
