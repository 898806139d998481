// What the rules dialog shows and changes: the rules of Follow.ini in their
// order, the one selected, and Otherwise. Every change goes to the file at once,
// made on the file as it is then (another program may have changed it), and the
// list is read back from it, so the dialog always shows what the follower reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FollowRules.h"
#include "FollowRulesFile.h"

namespace orvane {

class ApplicationRulesModel {
public:
    struct Row {
        std::string pattern;
        int profile = 0;      // from 1; 0 for a library profile
        std::string library;  // the library profile's name, or empty
    };
    // A line the follower skips, named as orvanectl rules names it.
    struct SkippedLine {
        std::string named;  // the file by its name: "Follow.ini:5: ...; the line is skipped"
        std::string whole;  // the file by its path, as orvanectl prints it
    };

    // Follow.ini in `dataFolder`, for a model with `profileCount` profiles.
    ApplicationRulesModel(const std::filesystem::path& dataFolder, int profileCount);

    // Reads the file again; the selection stays on the same pattern when it is still there.
    void Reload();

    const std::vector<Row>& Rows() const { return m_rows; }
    // The profile when no rule matches; nothing for keep, 0 for a library profile.
    std::optional<int> Otherwise() const { return m_otherwise; }
    // The library profile's name when Otherwise gives one, else empty.
    const std::string& OtherwiseLibrary() const { return m_otherwiseLibrary; }
    // Otherwise is given only on lines that cannot be read: keep applies, but
    // the line is to be shown as it is, not as keep.
    bool OtherwiseUnreadable() const { return m_otherwiseUnreadable; }
    // The lines the follower skips, in the file's order; they stay in the file
    // through every change of other lines.
    const std::vector<SkippedLine>& Skipped() const { return m_skipped; }
    int ProfileCount() const { return m_file.ProfileCount(); }
    const std::filesystem::path& Path() const { return m_file.Path(); }

    // -1 for none.
    int Selected() const { return m_selected; }
    void Select(int row);

    // Each returns why nothing was changed, or an empty text; a change selects
    // the rule it made or moved.
    std::string Add(const std::string& pattern, int profile);
    // The selected rule becomes pattern=profile where it stands.
    std::string ChangeSelected(const std::string& pattern, int profile);
    // The same two with a profile of the mouse or a library profile's name.
    std::string Add(const std::string& pattern, const RuleTarget& target);
    std::string ChangeSelected(const std::string& pattern, const RuleTarget& target);
    std::string RemoveSelected();
    // step -1 moves the selected rule up, 1 down.
    std::string MoveSelected(int step);
    std::string SetOtherwise(std::optional<int> profile);
    // Otherwise takes a profile of the mouse or a library profile's name, as orvanectl writes it.
    std::string SetOtherwise(const RuleTarget& target);

private:
    std::string Finish(const FollowRulesFile::Result& result, const std::string& selectPattern);
    int RowOf(const std::string& pattern) const;

    FollowRulesFile m_file;
    std::vector<Row> m_rows;
    std::optional<int> m_otherwise;
    std::string m_otherwiseLibrary;
    bool m_otherwiseUnreadable = false;
    std::vector<SkippedLine> m_skipped;
    int m_selected = -1;
};

}  // namespace orvane
