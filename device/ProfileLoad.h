#pragma once

#include <string>

namespace orvane {

// What became of loading a profile file into an image. A missing or damaged
// file leaves the image as it was: loaded in part it would hold zeros where
// the file's settings belong.
struct ProfileLoad {
    enum Outcome { kLoaded, kMissing, kDamaged, kNoStore };
    Outcome outcome = kNoStore;
    std::string path;    // the file, relative to the data folder
    std::string reason;  // why it did not load, in a few words

    explicit operator bool() const { return outcome == kLoaded; }
    // "<path> is damaged: <reason>", or "<path>: <reason>" when missing.
    std::string Problem() const;
};

}  // namespace orvane
