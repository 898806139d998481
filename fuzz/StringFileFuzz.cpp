// String files: the fuzzed bytes are a language's string file; every quoted text
// in them is looked up as a key, with the dialogs' buffer and a tiny one.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzWorkspace.h"
#include "OrvaneRecords.h"

using namespace orvane;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzWorkspace;

namespace {

constexpr char16_t kUntouched = u'\x2603';

// Keys worth asking for: the quoted texts of the file (so lookups can match),
// plus keys no file is likely to hold.
std::vector<std::u16string> CandidateKeys(const uint8_t* data, size_t size) {
    std::vector<std::u16string> keys = {u"Str_OK", u"", u"Str_\xFFFD"};
    size_t at = 0;
    while (keys.size() < 12) {
        const auto open = std::find(data + at, data + size, '"');
        if (open == data + size) break;
        const auto close = std::find(open + 1, data + size, '"');
        if (close == data + size) break;
        keys.emplace_back(open + 1, close);  // bytes as code units: ASCII keys match
        at = size_t(close - data) + 1;
    }
    return keys;
}

void LookUp(XmlRW& strings, const std::u16string& key, int capacity) {
    std::vector<char16_t> text(size_t(capacity), kUntouched);
    const int found = strings.GetResourceString(key.c_str(), text.data(), capacity);
    if (found == 0 && std::any_of(text.begin(), text.end(), [](char16_t c) { return c != kUntouched; })) {
        Fail("a lookup that found nothing changed the output");
    }
    if (found == 1 && std::find(text.begin(), text.end(), u'\0') == text.end()) {
        Fail("a found text is not terminated within the buffer");
    }
    if (found != 0 && found != 1) Fail("lookup result is neither 0 nor 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("String/Fuzzed/gPelmarCenter.xml", data, size);
    const std::unique_ptr<XmlRW> strings(CreateXmlClassInstance(u"String/Fuzzed/gPelmarCenter.xml"));
    if (!strings) Fail("no string reader");
    const bool wellFormed = fuzz::IsWellFormed(data, size);
    for (const std::u16string& key : CandidateKeys(data, size)) {
        for (int capacity : {256, 2, 1}) LookUp(*strings, key, capacity);
        if (!wellFormed) {
            char16_t text[4] = {kUntouched};
            if (strings->GetResourceString(key.c_str(), text, 4) != 0) Fail("a malformed file gave a text");
        }
    }
    return 0;
}
