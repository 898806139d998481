// Loading then saving the largest sample model's profile file through the store
// library as the manager reaches it (dlopen, factory, virtual calls), loading it
// with and without a second reading for its soundness check, against a
// bare pugixml parse and save of the same document, and against bare pugixml
// doing the two parses and one save that the file format asks for.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "OrvaneRecords.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kVendor = 0x1209;
constexpr uint16_t kProduct = 0x0001;
const char* const kModelFolder = "Database/VID1209_PID0001";

// A scratch base folder holding a copy of the model's files, made the current
// directory as the manager's program folder is.
class ScratchBase {
public:
    ScratchBase() {
        std::string pattern = (fs::temp_directory_path() / "orvane-store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_base = pattern;
        const fs::path source = fs::path(ORVANE_PROGRAM_DIR) / kModelFolder;
        fs::create_directories(m_base / kModelFolder);
        for (const char* name : {"__DeviceInfo.xml", "__default.xml", "__working.xml"})
            fs::copy_file(source / name, m_base / kModelFolder / name);
        fs::current_path(m_base);
    }
    ~ScratchBase() {
        std::error_code ignored;
        fs::current_path(ORVANE_PROGRAM_DIR, ignored);
        fs::remove_all(m_base, ignored);
    }
    fs::path Model() const { return m_base / kModelFolder; }

private:
    fs::path m_base;
};

CreatePelmarFn LoadFactory() {
    const std::string path = std::string(ORVANE_PROGRAM_DIR) + "/libCaspel.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(dlerror());
    return reinterpret_cast<CreatePelmarFn>(dlsym(handle, "CreatePelmarClassInstance"));
}

// A scratch copy of the model with the store's factory, the model's description
// as the manager reads it (in a block large enough) and an image of its shape.
struct StoreModel {
    ScratchBase base;
    CreatePelmarFn create = LoadFactory();
    std::vector<uint8_t> descriptionBytes = std::vector<uint8_t>(64 * 1024);
    orvane::DeviceDescription* description =
        reinterpret_cast<orvane::DeviceDescription*>(descriptionBytes.data());
    std::vector<uint8_t> image;

    bool Described() {
        std::unique_ptr<Pelmar> store(create(kVendor, kProduct));
        if (!store || !store->LoadDeviceInfo(description, int(descriptionBytes.size()))) return false;
        image.resize(orvane::ImageSize(description->ProfileNum, description->ButtonNum));
        return true;
    }
};

void StoreLoadSave(benchmark::State& state) {
    StoreModel model;
    if (!model.Described()) return state.SkipWithError("no device description");
    for (auto _ : state) {
        std::unique_ptr<Pelmar> store(model.create(kVendor, kProduct));
        if (!store->LoadPelmarProfile(model.description, model.image.data(), u"__working.xml") ||
            !store->SavePelmarProfile(model.description, model.image.data(), u"bench.xml"))
            return state.SkipWithError("load or save failed");
    }
    state.counters["file_bytes"] = double(fs::file_size(model.base.Model() / "__working.xml"));
}

// Loading the working file only when it is a whole configuration: judged by
// CheckPelmarProfile and then read by LoadPelmarProfile (two readings of the
// file), against LoadSoundPelmarProfile, which judges and reads one reading.
void StoreProfileLoad(benchmark::State& state, bool checkThenLoad) {
    StoreModel model;
    if (!model.Described()) return state.SkipWithError("no device description");
    std::unique_ptr<Pelmar> store(model.create(kVendor, kProduct));
    uint8_t* const image = model.image.data();
    char16_t reason[256];
    for (auto _ : state) {
        const bool loaded =
            checkThenLoad
                ? store->CheckPelmarProfile(model.description, u"__working.xml", reason, 256) &&
                      store->LoadPelmarProfile(model.description, image, u"__working.xml")
                : store->LoadSoundPelmarProfile(model.description, image, u"__working.xml", reason, 256);
        if (!loaded) return state.SkipWithError("the working file did not load");
    }
}

void StoreCheckThenLoad(benchmark::State& state) { StoreProfileLoad(state, true); }
void StoreLoadSound(benchmark::State& state) { StoreProfileLoad(state, false); }

void PugixmlParseSave(benchmark::State& state) {
    ScratchBase base;
    const std::string source = (base.Model() / "__working.xml").string();
    const std::string target = (base.Model() / "bench.xml").string();
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(source.c_str()) || !document.save_file(target.c_str()))
            return state.SkipWithError("parse or save failed");
    }
}

// The store's parse and format options: comments, processing instructions and
// the declaration kept; tab indentation; only the template's own declaration.
constexpr unsigned kStoreParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;
constexpr unsigned kStoreFormatOptions = pugi::format_indent | pugi::format_no_declaration;

// What the file format itself asks of a load and a save with bare pugixml, with
// the store's options: the file is parsed, and a save fills the model's
// template, so the template is parsed as well before one document is written.
void PugixmlParseTemplateSave(benchmark::State& state) {
    ScratchBase base;
    const std::string source = (base.Model() / "__working.xml").string();
    const std::string templateFile = (base.Model() / "__default.xml").string();
    const std::string target = (base.Model() / "bench.xml").string();
    for (auto _ : state) {
        pugi::xml_document loaded;
        pugi::xml_document filled;
        if (!loaded.load_file(source.c_str(), kStoreParseOptions) ||
            !filled.load_file(templateFile.c_str(), kStoreParseOptions) ||
            !filled.save_file(target.c_str(), "\t", kStoreFormatOptions, pugi::encoding_utf8))
            return state.SkipWithError("parse or save failed");
    }
}

BENCHMARK(StoreLoadSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreCheckThenLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreLoadSound)->Unit(benchmark::kMicrosecond);
BENCHMARK(PugixmlParseSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(PugixmlParseTemplateSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
