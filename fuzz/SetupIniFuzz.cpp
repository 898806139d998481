// Setup.ini: the fuzzed bytes are the settings file that the manager reads its
// language from and that Wendrel rewrites with a new language. The language read
// never names a path outside String/, and where the file is plain INI the
// rewrite changes the language and nothing else a reader sees.
#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "FuzzWorkspace.h"
#include "IniFileWriter.h"
#include "LanguageSetting.h"
#include "WideText.h"

using orvane::ReadLanguage;
using orvane::fuzz::Fail;
using orvane::fuzz::FuzzWorkspace;

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool PlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == ' ';
    });
}

// Whether every line is one that all INI readers take alike: blank, a comment,
// a [section] header or a key=value entry with plain names; no NUL anywhere.
bool IsPlainIni(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view line = Trimmed(text.substr(pos, end - pos));
        pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos || !PlainName(Trimmed(line.substr(1, close - 1))) ||
                !Trimmed(line.substr(close + 1)).empty())
                return false;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || !PlainName(Trimmed(line.substr(0, equals)))) return false;
        if (Trimmed(line.substr(equals + 1)).starts_with("<<<")) return false;
    }
    return true;
}

std::string Lower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Every value the manager's INI reader sees, by section and key (letter case folded).
std::map<std::pair<std::string, std::string>, std::string> Entries(const std::filesystem::path& file) {
    CSimpleIniA ini;
    ini.SetUnicode(true);
    std::map<std::pair<std::string, std::string>, std::string> entries;
    if (ini.LoadFile(file.c_str()) < 0) return entries;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys)
            entries[{Lower(section.pItem), Lower(key.pItem)}] = ini.GetValue(section.pItem, key.pItem, "");
    }
    return entries;
}

bool NamesAPathOutside(const std::string& language) {
    return language.find_first_of("/\\") != std::string::npos || language.find("..") != std::string::npos;
}

// The first 255 UTF-16 characters, as the value buffer keeps them.
std::string CutToCapacity(const std::string& text) {
    const std::u16string wide = orvane::WideFromUtf8(text);
    return wide.size() > 255 ? orvane::Utf8FromWide(wide.substr(0, 255)) : text;
}

// Languages Wendrel may be given (never a line break: it refuses those).
const std::string kNewLanguages[] = {
    "Deutsch", "", "a=b", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", "; no comment",
    "[SystemInfo.Desc]", "x\ty", "../etc", "C:\\Windows", std::string(300, 'L'),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    const std::filesystem::path file = workspace.Path() / "Setup.ini";
    workspace.Write("Setup.ini", data, size);

    const auto before = Entries(file);
    const std::string language = ReadLanguage(file);
    if (NamesAPathOutside(language)) Fail("the language read names a path");
    if (orvane::WideFromUtf8(language).size() > 255) Fail("the language read is longer than its buffer");

    const std::string& chosen = kNewLanguages[size % std::size(kNewLanguages)];
    const std::string failure = orvane::IniFileWriter(file).write("SystemInfo.Desc", "Language", chosen);
    if (!failure.empty()) Fail("the settings file was not written");
    const std::string reread = ReadLanguage(file);
    if (NamesAPathOutside(reread)) Fail("the rewritten language names a path");

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!IsPlainIni(text)) return 0;
    const std::string expected = CutToCapacity(chosen);
    if (reread != (NamesAPathOutside(expected) ? "English" : expected))
        Fail("the rewritten language does not read back");
    auto after = Entries(file);
    const std::pair<std::string, std::string> languageKey{"systeminfo.desc", "language"};
    if (after[languageKey] != std::string(Trimmed(chosen))) Fail("the language entry is not the one written");
    after.erase(languageKey);
    auto others = before;
    others.erase(languageKey);
    if (after != others) Fail("the rewrite changed another entry");
    return 0;
}
