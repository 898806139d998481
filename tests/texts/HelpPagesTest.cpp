/*
 * Checks the help pages of the program folder, first as files and then as rendered HTML. The file
 * tests parse pages with pugixml and follow their links, style sheets and section ids, and compare
 * the controls a page names with the texts in that language's string file. The rendering tests
 * work on a temporary copy of the help folder: they write product facts into it, run xsltproc on
 * the about page and search the resulting HTML.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// pugixml drops processing instructions by default, and StylesheetOf would then find nothing.
const unsigned kParseWithInstructions = pugi::parse_default | pugi::parse_pi;

fs::path HelpFolder() { return ProgramFolder() / "Help"; }

// A file that cannot be opened gives an empty text, which the callers' checks turn into a failure.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The href of the page's xml-stylesheet instruction, which browsers follow.
std::string StylesheetOf(const pugi::xml_document& page) {
    for (pugi::xml_node node : page.children()) {
        if (node.type() != pugi::node_pi || std::string(node.name()) != "xml-stylesheet") continue;
        std::smatch href;
        // The match keeps iterators into the searched string, so the value needs a named copy that
        // lives as long as href.
        std::string data = node.value();
        // The backslash before the last quote keeps the bracket and quote in front of it from
        // ending the raw string early; to the regex it is still a plain quote.
        if (std::regex_search(data, href, std::regex(R"(href="([^"]+)\")"))) return href[1];
    }
    return {};
}

// Runs xsltproc on a page the way a browser would apply its stylesheet and
// returns the HTML, or an empty text when the transformation failed.
std::string RenderPage(const fs::path& page) {
    // The result lands beside the page, about.xml giving about.html, so this is meant for a folder
    // the test may write to.
    fs::path html = page.parent_path() / (page.stem().string() + ".html");
    std::string command = "xsltproc --nonet --output '" + html.string() + "' '" + page.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return ReadWhole(html);
}

TEST(HelpPages, HelpIsAnXhtmlPageWithItsStyleSheet) {
    // a plain XHTML page shows in every browser, with no stylesheet transformation
    pugi::xml_document help;
    ASSERT_TRUE(help.load_file((HelpFolder() / "help.xml").c_str()));
    pugi::xml_node html = help.document_element();
    EXPECT_STREQ(html.name(), "html");
    EXPECT_STREQ(html.attribute("xmlns").value(), "http://www.w3.org/1999/xhtml");
    std::string css = help.select_node("//link[@rel='stylesheet']/@href").attribute().value();
    ASSERT_FALSE(css.empty());
    EXPECT_TRUE(fs::is_regular_file(HelpFolder() / css)) << css;
}

TEST(HelpPages, HelpLinksLeadToItsSections) {
    pugi::xml_document help;
    ASSERT_TRUE(help.load_file((HelpFolder() / "help.xml").c_str()));
    // Ids are gathered in full before any link is checked, as a link may point to a section
    // further down.
    std::set<std::string> sections;
    for (pugi::xpath_node section : help.select_nodes("//section")) {
        std::string id = section.node().attribute("id").value();
        // insert reports false in second when the id is already there, which exposes a duplicate.
        EXPECT_TRUE(sections.insert(id).second) << "section id used twice: " << id;
        EXPECT_TRUE(help.select_node(("//nav//a[@href='#" + id + "']").c_str()))
            << id << " not in the contents";
    }
    for (pugi::xpath_node link : help.select_nodes("//a[starts-with(@href, '#')]")) {
        // Adding 1 to the pointer skips the leading #, so "#rules" becomes "rules". The query
        // selects only values that start with #, so there is a character to skip.
        std::string target = link.node().attribute("href").value() + 1;
        EXPECT_TRUE(sections.count(target)) << "link to a missing section: " << target;
    }
}

// the guide tells of what runs beside the window: the follower, its line and the tray
TEST(HelpPages, HelpHasASectionOnApplicationProfilesAndTheTray) {
    pugi::xml_document help;
    ASSERT_TRUE(help.load_file((HelpFolder() / "help.xml").c_str()));
    const pugi::xml_node section = help.select_node("//section[@id='applications']").node();
    ASSERT_TRUE(section);
    std::set<std::string> named;
    // The page marks control names with the class ui, and the comparison is with the exact text of
    // such a span, so the words merely occurring in a sentence do not count.
    for (pugi::xpath_node ui : section.select_nodes(".//span[@class='ui']")) named.insert(ui.node().text().get());
    for (const char* control : {"Application profiles", "Pick application", "Pause", "Resume", "Start",
                                "Notifications", "Enable"})
        EXPECT_TRUE(named.count(control)) << control;
}

std::vector<std::string> Languages() {
    std::vector<std::string> languages;
    // The folders under String decide which languages need a help page, so a new language without
    // one fails the tests below.
    for (const auto& entry : fs::directory_iterator(ProgramFolder() / "String"))
        if (entry.is_directory()) languages.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting makes the failures come in the same order on
    // each run.
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::vector<std::string> SectionIds(const pugi::xml_document& page) {
    std::vector<std::string> ids;
    for (pugi::xpath_node section : page.select_nodes("//section"))
        ids.push_back(section.node().attribute("id").value());
    return ids;
}

// Each language's page on application profiles, the tray and the indicator is an
// XHTML page with the guide's style sheet, tells of the same things as the others,
// names the controls as the window shows them in that language and leads back to
// the whole guide.
TEST(HelpPages, EveryLanguageHasItsApplicationsPage) {
    pugi::xml_document english;
    ASSERT_TRUE(english.load_file((HelpFolder() / "English" / "applications.xml").c_str()));
    const std::vector<std::string> sections = SectionIds(english);
    // Comparing vectors checks the order of the sections as well as their ids. The English page is
    // pinned here and then serves as the model for the other languages.
    EXPECT_EQ(sections,
              (std::vector<std::string>{"rules", "follower", "notifications", "tray", "indicator"}));
    const std::vector<std::string> languages = Languages();
    // A fixed count stops a missing or half filled String folder from passing simply because the
    // loop has little to check.
    ASSERT_EQ(languages.size(), 26u);
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        const fs::path path = HelpFolder() / language / "applications.xml";
        pugi::xml_document page;
        const pugi::xml_parse_result parsed = page.load_file(path.c_str());
        ASSERT_TRUE(parsed) << path << ": " << parsed.description();
        const pugi::xml_node html = page.document_element();
        EXPECT_STREQ(html.name(), "html");
        EXPECT_STREQ(html.attribute("xmlns").value(), "http://www.w3.org/1999/xhtml");
        // An absent attribute reads as an empty text in pugixml, so this catches both a missing
        // and an empty lang.
        EXPECT_STRNE(html.attribute("lang").value(), "");
        const std::string css = page.select_node("//link[@rel='stylesheet']/@href").attribute().value();
        // The link is relative to the page, which lies in the language's own folder one level
        // below the guide.
        EXPECT_TRUE(fs::is_regular_file(path.parent_path() / css)) << css;
        EXPECT_TRUE(page.select_node("//a[@href='../help.xml']"));
        EXPECT_EQ(SectionIds(page), sections);
        for (const std::string& id : sections)
            EXPECT_TRUE(page.select_node(("//nav//a[@href='#" + id + "']").c_str()))
                << id << " not in the contents";

        pugi::xml_document strings;
        ASSERT_TRUE(strings.load_file((ProgramFolder() / "String" / language / "gPelmarCenter.xml").c_str()));
        std::set<std::string> named;
        for (pugi::xpath_node ui : page.select_nodes("//span[@class='ui']"))
            named.insert(ui.node().text().get());
        for (const char* control :
             {"Str_ApplicationProfiles", "Str_PickApplication", "Str_FollowerPause", "Str_FollowerResume",
              "Str_FollowerStart", "Str_Notifications", "Str_TrayFollowing", "Str_TrayRules", "Str_TrayOpen",
              "Str_GnomeExtensionEnable"}) {
            // A key that is not in the file yields a null node and thus an empty text, which the
            // assertion below reports as such and not as a control the page forgot.
            const std::string text =
                strings.select_node(("//String[@id='" + std::string(control) + "']").c_str())
                    .node()
                    .text()
                    .get();
            ASSERT_FALSE(text.empty()) << control;
            EXPECT_TRUE(named.count(text)) << control << " (" << text << ") not named";
        }
    }
}

TEST(HelpPages, HelpLeadsToEveryLanguagesApplicationsPage) {
    pugi::xml_document help;
    ASSERT_TRUE(help.load_file((HelpFolder() / "help.xml").c_str()));
    for (const std::string& language : Languages())
        EXPECT_TRUE(help.select_node(
            ("//section[@id='applications']//a[@href='" + language + "/applications.xml']").c_str()))
            << language;
}

TEST(HelpPages, AboutPageNamesAStylesheetBesideIt) {
    pugi::xml_document about;
    ASSERT_TRUE(about.load_file((HelpFolder() / "about.xml").c_str(), kParseWithInstructions));
    std::string stylesheet = StylesheetOf(about);
    ASSERT_FALSE(stylesheet.empty());
    pugi::xml_document xsl;
    // Loading the style sheet shows that it exists and is well-formed XML; whether it transforms
    // the page is left to the RenderedHelp tests.
    EXPECT_TRUE(xsl.load_file((HelpFolder() / stylesheet).c_str())) << stylesheet;
}

TEST(HelpPages, ProductFileHasTheMouseElementTheManagerFills) {
    pugi::xml_document product;
    ASSERT_TRUE(product.load_file((HelpFolder() / "About" / "file.xml").c_str()));
    pugi::xml_node mouse = product.select_node("//Mouse").node();
    ASSERT_TRUE(mouse);
    // The attributes must already exist, even if empty: set_value on a missing one changes
    // nothing, so WriteProduct below could not fill it.
    for (const char* attribute : {"ProductName", "File", "FirmWare", "HardWare"}) {
        EXPECT_TRUE(mouse.attribute(attribute)) << attribute;
    }
}

// Each test renders the about page from a private copy of the help folder, as
// the manager rewrites the product file in place before it opens the page.
class RenderedHelp : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/orvane-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = fs::path(pattern) / "Help";
        fs::copy(HelpFolder(), m_folder, fs::copy_options::recursive);
        // A failed assertion here skips the test body, but TearDown still runs and removes the
        // copy.
        ASSERT_EQ(std::system("command -v xsltproc >/dev/null"), 0)
            << "xsltproc missing: run tools/install-deps";
    }
    // m_folder is the Help folder inside the temporary one, so the parent is what has to go.
    void TearDown() override { fs::remove_all(m_folder.parent_path()); }

    // Values are passed unescaped, since pugixml escapes them on saving. A failed assertion ends
    // only this helper, not the test that called it.
    void WriteProduct(const char* name, const char* file, const char* firmware, const char* hardware) {
        pugi::xml_document product;
        ASSERT_TRUE(product.load_file((m_folder / "About" / "file.xml").c_str()));
        pugi::xml_node mouse = product.select_node("//Mouse").node();
        mouse.attribute("ProductName").set_value(name);
        mouse.attribute("File").set_value(file);
        mouse.attribute("FirmWare").set_value(firmware);
        mouse.attribute("HardWare").set_value(hardware);
        ASSERT_TRUE(product.save_file((m_folder / "About" / "file.xml").c_str()));
    }

    fs::path m_folder;
};

TEST_F(RenderedHelp, AboutPageShowsTheFourProductFacts) {
    WriteProduct("Raptor X7 & Co", "2.01", "1a", "0c");
    std::string html = RenderPage(m_folder / "about.xml");
    ASSERT_FALSE(html.empty());
    // The ampersand is stored as &amp; in the product file, read back as a bare character by the
    // transformation and escaped again in the HTML.
    EXPECT_NE(html.find("Raptor X7 &amp; Co"), std::string::npos) << html;
    // The angle brackets demand that the fact is the whole text between two tags, so 12.01 would
    // not pass for 2.01.
    for (const char* fact : {">2.01<", ">1a<", ">0c<"}) {
        EXPECT_NE(html.find(fact), std::string::npos) << fact << " missing in\n" << html;
    }
}

TEST_F(RenderedHelp, AboutPageMarksVersionsTheMouseDidNotGive) {
    WriteProduct("Raptor X7", "2.01", "", "");
    std::string html = RenderPage(m_folder / "about.xml");
    pugi::xml_document about;
    ASSERT_TRUE(about.load_file((m_folder / "about.xml").c_str()));
    // The wording for an unknown version is read from the page's root element, so it can change
    // there without touching this test.
    std::string unknown = about.document_element().attribute("unknown").value();
    ASSERT_FALSE(unknown.empty());
    for (const char* fact : {"FirmWare", "HardWare"}) {
        // The cell's id is part of the searched text, so a marker in the hardware cell cannot
        // stand in for a missing one in the firmware cell.
        std::string cell = std::string("id=\"") + fact + "\"><span class=\"missing\">" + unknown + "<";
        EXPECT_NE(html.find(cell), std::string::npos) << fact << " in\n" << html;
    }
}

}  // namespace
