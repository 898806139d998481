// The help page and the rendered about page as a browser shows them: headless
// Chromium loads each from its file and prints the document it built.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AboutPage.h"
#include "ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// Hands back what the command wrote to standard output. The exit status is dropped and a failed
// popen gives an empty text, so a caller can't tell a command that failed silently from one that
// had nothing to print.
std::string Shell(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    std::array<char, 4096> chunk;
    while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe.get())) output.append(chunk.data(), n);
    return output;
}

class HelpInBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        // The shell prints the path of a program it finds and nothing otherwise. The skip leaves
        // SetUp before m_scratch is set, and gtest still runs TearDown.
        if (Shell("command -v chromium").empty()) GTEST_SKIP() << "chromium missing: run tools/install-deps";
        char pattern[] = "/tmp/orvane-browser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_scratch = pattern;
    }
    void TearDown() override {
        // Empty after a skip or a failed mkdtemp, when there is no folder to remove.
        if (!m_scratch.empty()) fs::remove_all(m_scratch);
    }
    // The document Chromium built from `page`, after its style sheets and scripts ran.
    std::string BrowserDocument(const fs::path& page) {
        // A profile inside the scratch folder keeps the run apart from the user's own browser
        // profile and goes away in TearDown. Error output is discarded, so a browser that fails to
        // start gives an empty document and the searches in it fail.
        return Shell("chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                     "--disable-background-networking --disable-component-update --disable-sync "
                     "--user-data-dir='" + (m_scratch / "profile").string() + "' --dump-dom 'file://" +
                     page.string() + "' 2>/dev/null");
    }

    fs::path m_scratch;
};

TEST_F(HelpInBrowser, HelpPageShowsItsText) {
    const std::string dom = BrowserDocument(ProgramFolder() / "Help" / "help.xml");
    EXPECT_NE(dom.find("<h1"), std::string::npos) << dom;
    EXPECT_NE(dom.find("Apply"), std::string::npos) << dom;
}

TEST_F(HelpInBrowser, RenderedAboutPageShowsTheProductValues) {
    const fs::path product = m_scratch / "file.xml";
    std::ofstream(product) << "<Product><Mouse ProductName=\"Orvane Talon\" File=\"2.01\" FirmWare=\"1a\" "
                              "HardWare=\"0c\"/></Product>";
    const fs::path page = m_scratch / "about.html";
    std::string error;
    ASSERT_TRUE(orvane::RenderAboutPage(ProgramFolder() / "Help", product, page, error)) << error;
    const std::string dom = BrowserDocument(page);
    EXPECT_NE(dom.find("About Orvane II"), std::string::npos) << dom;
    // The angle brackets tie a value to the whole text of an element, so 1a inside a longer word
    // doesn't count.
    for (const char* value : {">Orvane Talon<", ">2.01<", ">1a<", ">0c<"})
        EXPECT_NE(dom.find(value), std::string::npos) << value << " missing in\n" << dom;
}

TEST(AboutPage, AMissingPageIsReportedAndLeavesTheOldFile) {
    char pattern[] = "/tmp/orvane-about-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    const fs::path page = folder / "about.html";
    std::ofstream(page) << "old";
    std::string error;
    // The old text must survive: a render that fails may neither truncate nor replace the output
    // file.
    EXPECT_FALSE(orvane::RenderAboutPage(folder / "no-help-here", folder / "file.xml", page, error));
    EXPECT_FALSE(error.empty());
    std::ifstream in(page);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    fs::remove_all(folder);
}

}  // namespace
