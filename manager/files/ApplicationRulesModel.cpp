/*
 * Holds a copy of the rules file in memory and sends each change through FollowRulesFile. The
 * result passes through Finish, which reads the file again whether or not the change was made and
 * only then sets the selection. Rows are rebuilt each time, so an index or reference taken from
 * Rows() must not be kept across a change.
 */
#include "ApplicationRulesModel.h"

#include "IniLines.h"

namespace orvane {

namespace {

constexpr const char* kNothingSelected = "no rule is selected";

}  // namespace

ApplicationRulesModel::ApplicationRulesModel(const std::filesystem::path& dataFolder, int profileCount)
    : m_file(dataFolder / kFollowFileName, profileCount) {
    Reload();
}

void ApplicationRulesModel::Reload() {
    // The pattern is copied before m_rows is cleared, because the same index may belong to another
    // rule after the read.
    const std::string selected = m_selected >= 0 ? m_rows[size_t(m_selected)].pattern : std::string();
    m_skipped.clear();
    const std::string path = m_file.Path().string();
    const FollowRules rules = m_file.Load([&](const std::string& message) {
        std::string named = message;
        // Only a leading path is shortened: "/d/Follow.ini:5: x" becomes "Follow.ini:5: x", and a
        // message that starts otherwise is kept unchanged.
        if (message.starts_with(path + ":"))
            named = m_file.Path().filename().string() + message.substr(path.size());
        m_skipped.push_back({named, message});
    });
    m_rows.clear();
    for (const FollowRules::Rule& rule : rules.Rules()) m_rows.push_back({rule.pattern, rule.profile, rule.library});
    m_otherwise = rules.Otherwise();
    m_otherwiseLibrary = rules.OtherwiseLibrary();
    m_otherwiseUnreadable = rules.OtherwiseUnreadable();
    m_selected = selected.empty() ? -1 : RowOf(selected);
}

void ApplicationRulesModel::Select(int row) { m_selected = row >= 0 && row < int(m_rows.size()) ? row : -1; }

int ApplicationRulesModel::RowOf(const std::string& pattern) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (ini::sameName(m_rows[i].pattern, pattern)) return int(i);
    return -1;
}

std::string ApplicationRulesModel::Finish(const FollowRulesFile::Result& result,
                                          const std::string& selectPattern) {
    // a refused change may have met a file that another program changed: show it as it is
    Reload();
    if (!result.Done()) return result.message;
    // Reload has looked for the old pattern, which a renamed or new rule does not have, so the
    // selection is set again here.
    if (!selectPattern.empty()) m_selected = RowOf(selectPattern);
    return {};
}

std::string ApplicationRulesModel::Add(const std::string& pattern, int profile) {
    return Finish(m_file.SetRule(pattern, profile), pattern);
}

std::string ApplicationRulesModel::ChangeSelected(const std::string& pattern, int profile) {
    if (m_selected < 0) return kNothingSelected;
    return Finish(m_file.ChangeRule(m_rows[size_t(m_selected)].pattern, pattern, profile), pattern);
}

std::string ApplicationRulesModel::Add(const std::string& pattern, const RuleTarget& target) {
    return Finish(m_file.SetRule(pattern, target), pattern);
}

std::string ApplicationRulesModel::ChangeSelected(const std::string& pattern, const RuleTarget& target) {
    if (m_selected < 0) return kNothingSelected;
    return Finish(m_file.ChangeRule(m_rows[size_t(m_selected)].pattern, pattern, target), pattern);
}

std::string ApplicationRulesModel::RemoveSelected() {
    if (m_selected < 0) return kNothingSelected;
    // Remembered because Reload drops the selection once the pattern is gone. Removing row 2 of
    // three gives min(2, 1) = 1; removing the last remaining rule gives min(0, -1) = -1, no
    // selection.
    const int row = m_selected;
    const std::string problem = Finish(m_file.RemoveRule(m_rows[size_t(row)].pattern), {});
    // the next rule takes the place of the removed one
    if (problem.empty()) Select(std::min(row, int(m_rows.size()) - 1));
    return problem;
}

std::string ApplicationRulesModel::MoveSelected(int step) {
    if (m_selected < 0) return kNothingSelected;
    // A copy, because Finish still reads the pattern after Reload has cleared m_rows.
    const std::string pattern = m_rows[size_t(m_selected)].pattern;
    return Finish(m_file.MoveRule(pattern, step), pattern);
}

std::string ApplicationRulesModel::SetOtherwise(std::optional<int> profile) {
    return Finish(m_file.SetOtherwise(profile), {});
}

std::string ApplicationRulesModel::SetOtherwise(const RuleTarget& target) {
    return Finish(m_file.SetOtherwiseTarget(target), {});
}

}  // namespace orvane
