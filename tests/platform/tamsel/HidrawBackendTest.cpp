/*
 * Pins down when the backend keeps an opened node, drops it, or sends a report a second time.
 * Scripted interfaces hand out scripted nodes, and both append to one log string owned by the
 * test. Comparing that log with the expected text shows the openings and calls in their exact
 * order, while the results show what the caller was told. The last test covers the errno mapping
 * that decides between a node that is gone and any other failure.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <string>
#include <vector>

#include "HidrawBackend.h"
#include "HidrawNode.h"

using namespace orvane::tamsel;

namespace {

using Outcomes = std::vector<ReportOutcome>;
constexpr auto kDone = ReportOutcome::Done;
constexpr auto kGone = ReportOutcome::NodeGone;
constexpr auto kFailed = ReportOutcome::Failed;

// An interface that answers its calls as scripted and writes them to the log
// as "set1", "get2" (the kind and byte 1 of the report).
class ScriptedNode : public FeatureNode {
public:
    ScriptedNode(Outcomes outcomes, std::string& log) : m_outcomes(std::move(outcomes)), m_log(log) {}
    ReportOutcome SetFeature(const uint8_t* report8) override { return Next("set", report8[1]); }
    // Only the outcome is scripted; the report buffer stays as the caller filled it.
    ReportOutcome GetFeature(uint8_t* report8) override { return Next("get", report8[1]); }

private:
    ReportOutcome Next(const char* kind, uint8_t tag) {
        m_log += std::string(kind) + std::to_string(tag) + " ";
        // A script that has run out answers Done, so an empty list describes a node that works for
        // as long as it is used.
        const ReportOutcome outcome = m_outcomes.empty() ? kDone : m_outcomes.front();
        if (!m_outcomes.empty()) m_outcomes.erase(m_outcomes.begin());
        return outcome;
    }
    Outcomes m_outcomes;
    std::string& m_log;
};

// Hands out one scripted node per opening, the mouse as it is plugged in
// again and again; "open" in the log, "none" when no mouse is left.
class ScriptedInterfaces : public MouseInterfaces {
public:
    ScriptedInterfaces(std::vector<Outcomes> nodes, std::string& log)
        : m_nodes(nodes.begin(), nodes.end()), m_log(log) {}
    // Not logged, so presence checks leave no trace in the expected texts. It turns false once the
    // last script is handed out, even while that node is still in use.
    bool Exists(uint16_t, uint16_t) override { return !m_nodes.empty(); }
    std::unique_ptr<FeatureNode> OpenConfigurationInterface(uint16_t, uint16_t) override {
        if (m_nodes.empty()) {
            m_log += "none ";
            return nullptr;
        }
        m_log += "open ";
        // The node takes its own copy of the script, which is why the front entry can be popped
        // right after.
        auto node = std::make_unique<ScriptedNode>(m_nodes.front(), m_log);
        m_nodes.pop_front();
        return node;
    }

private:
    std::deque<Outcomes> m_nodes;
    std::string& m_log;
};

TEST(HidrawBackend, OnlyASetThatFindsItsKeptNodeGoneIsSentAgainOnceOnTheMouseFoundAnew) {
    const struct {
        const char* what;
        // An empty inner list is a healthy node, whereas a missing one means that the opening
        // finds no mouse. In the first case set1 meets Gone on the kept node, the second opening
        // supplies a healthy one, and set1 is sent again there with success.
        std::vector<Outcomes> nodes;  // per opening, the outcomes of its calls
        std::string calls;            // S = set report, G = get report; call i carries byte 1 = i
        std::vector<int> results;
        std::string log;
    } cases[] = {
        {"re-plugged between two calls", {{kDone, kGone}, {}}, "SS", {1, 1}, "open set0 set1 open set1 "},
        {"failed otherwise", {{kDone, kFailed}, {}}, "SSS", {1, 0, 1}, "open set0 set1 open set2 "},
        {"a get report", {{kDone, kGone}, {}}, "SGS", {1, 0, 1}, "open set0 get1 open set2 "},
        {"gone at once: the mouse is leaving now", {{kGone}, {}}, "SS", {0, 1}, "open set0 open set1 "},
        {"gone again on the new node", {{kDone, kGone}, {kGone}}, "SS", {1, 0}, "open set0 set1 open set1 "},
        {"the mouse is not back yet", {{kDone, kGone}}, "SS", {1, 0}, "open set0 set1 none "},
    };
    for (const auto& c : cases) {
        std::string log;
        // A new backend for each case starts without a kept node. The log is declared before it
        // because the interfaces it owns hold a reference to that string.
        HidrawBackend backend(std::make_unique<ScriptedInterfaces>(c.nodes, log));
        std::vector<int> results;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            uint8_t report[8] = {5, uint8_t(i)};
            results.push_back(c.calls[i] == 'S' ? backend.SetReport(0x1209, 0x0001, report)
                                                : backend.GetReport(0x1209, 0x0001, report));
        }
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST(HidrawBackend, OtherIdentifiersOpenTheirOwnInterface) {
    std::string log;
    HidrawBackend backend(std::make_unique<ScriptedInterfaces>(std::vector<Outcomes>{{}, {}}, log));
    uint8_t report[8] = {5};
    EXPECT_TRUE(backend.SetReport(0x1209, 0x0001, report));
    EXPECT_TRUE(backend.SetReport(0x1209, 0x0001, report));
    EXPECT_TRUE(backend.SetReport(0x1209, 0x0002, report)) << "the loader's identifiers";
    // The second set reuses the kept node, so no opening stands before it; the changed product
    // identifier forces the second opening.
    EXPECT_EQ(log, "open set0 set0 open set0 ");
}

TEST(HidrawNode, OnlyTheKernelsNoDeviceAnswerMeansTheNodeIsGone) {
    // Gone is the outcome that can cause a second send in the cases above, so mapping another
    // errno to it would make such failures repeat their report.
    EXPECT_EQ(OutcomeOfFailure(ENODEV), kGone);
    for (int error : {EIO, EPIPE, ETIMEDOUT, EINVAL}) EXPECT_EQ(OutcomeOfFailure(error), kFailed) << error;
}

}  // namespace
