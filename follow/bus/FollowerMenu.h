// What a menu of the follower's clients shows beside the follower's state,
// for a client that reads no files of ours (the GNOME Shell extension's
// indicator): the library's profiles and the tray's texts in the user's
// language. Read from the files on each call, so nothing is watched and
// nothing wakes the follower.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace orvane {

class FollowerMenu {
public:
    virtual ~FollowerMenu() = default;
    // The names of the model's library profiles, in the library's order;
    // a damaged file is left out.
    virtual std::vector<std::string> LibraryProfiles() const = 0;
    // The tray's menu texts by their string keys ("Str_TrayProfile" and so
    // on, printf conversions as they stand), in the language of Setup.ini,
    // else in English; a key neither string file has is left out.
    virtual std::vector<std::pair<std::string, std::string>> MenuTexts() const = 0;
};

}  // namespace orvane
