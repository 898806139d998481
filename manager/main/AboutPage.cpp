/*
 * Renders the about page with libxslt: it parses the style sheet and the source, passes the
 * product file and the CSS in as file URLs, applies the sheet under restricted access and
 * serializes the result. A failing step sets the error text and returns, and the output page is
 * touched only in the last step. The unique_ptr deleters release the library's objects on those
 * early returns.
 */
#include "AboutPage.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "AtomicFile.h"

namespace orvane {

namespace {

namespace fs = std::filesystem;

struct DocumentFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct StylesheetFree {
    void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct SecurityFree {
    void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};

// A file URL a browser follows: every byte but letters, digits, "/" and "-._~" escaped.
std::string FileUrl(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    // The path is made absolute because a file URL has no working directory to resolve against.
    // Taking bytes as unsigned keeps isalnum defined and the shift below within kHex for values
    // above 127.
    for (const unsigned char c : fs::absolute(file).lexically_normal().string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += char(c);
        } else {
            // A space, 0x20, becomes "%20": the high half 2 and the low half 0 each pick one
            // digit.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// The page may read local files (the product facts) and nothing else.
std::unique_ptr<xsltSecurityPrefs, SecurityFree> ReadOnlyLocalAccess() {
    std::unique_ptr<xsltSecurityPrefs, SecurityFree> prefs(xsltNewSecurityPrefs());
    if (!prefs) return prefs;
    // Reading files is not in the list, and libxslt allows an option that has no setting.
    for (xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    return prefs;
}

bool WriteReplacing(const fs::path& page, const xmlChar* text, int length, std::string& error) {
    if (WriteFileReplacing(page, std::string_view(reinterpret_cast<const char*>(text), size_t(length)), 0644))
        return true;
    error = "cannot write " + page.string();
    return false;
}

}  // namespace

bool RenderAboutPage(const fs::path& helpFolder, const fs::path& productFile, const fs::path& page,
                     std::string& error) {
    constexpr int kParseOptions = XML_PARSE_NONET;
    const std::string sheetPath = (helpFolder / "about.xsl").string();
    const std::string sourcePath = (helpFolder / "about.xml").string();
    // A failed read yields a null document, for which the parser returns null as well, so one test
    // covers both failures. On success the sheet owns the document and frees it.
    std::unique_ptr<xsltStylesheet, StylesheetFree> sheet(
        xsltParseStylesheetDoc(xmlReadFile(sheetPath.c_str(), nullptr, kParseOptions)));
    if (!sheet) {
        error = "cannot read the style sheet " + sheetPath;
        return false;
    }
    std::unique_ptr<xmlDoc, DocumentFree> source(xmlReadFile(sourcePath.c_str(), nullptr, kParseOptions));
    if (!source) {
        error = "cannot read the page " + sourcePath;
        return false;
    }
    const std::string product = FileUrl(productFile);
    const std::string stylesheet = FileUrl(helpFolder / "help.css");
    // Name and value pairs ended by a null pointer; the values point into the two strings above,
    // which must stay alive and unchanged.
    const char* params[] = {"product", product.c_str(), "stylesheet", stylesheet.c_str(), nullptr};

    // Declared before the context, which keeps a plain pointer to it: locals die in reverse order,
    // so the preferences outlast the context.
    const auto prefs = ReadOnlyLocalAccess();
    std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> context(
        xsltNewTransformContext(sheet.get(), source.get()), xsltFreeTransformContext);
    // the values are taken as texts, not as expressions
    if (!prefs || !context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0 ||
        xsltQuoteUserParams(context.get(), params) != 0) {
        error = "cannot set up the style sheet";
        return false;
    }
    // The parameter argument is null because the values are already stored in the context.
    std::unique_ptr<xmlDoc, DocumentFree> result(
        xsltApplyStylesheetUser(sheet.get(), source.get(), nullptr, nullptr, nullptr, context.get()));
    xmlChar* text = nullptr;
    int length = 0;
    // An empty result document reports success but leaves text null, hence the last test.
    if (!result || xsltSaveResultToString(&text, &length, result.get(), sheet.get()) != 0 || !text) {
        error = "the style sheet failed on " + sourcePath;
        return false;
    }
    const bool written = WriteReplacing(page, text, length, error);
    // The buffer comes from libxml2's allocator and is released whether or not the write
    // succeeded.
    xmlFree(text);
    return written;
}

}  // namespace orvane
