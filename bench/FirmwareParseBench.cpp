// Reading a full 64 KiB S-record firmware file with ParseFirmwareFile, against
// srec_cat (Debian's srecord) converting the same file to binary, the tool a user
// would otherwise reach for. The file is made by srec_cat from random bytes with
// the model's name in its header record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "FirmwareFile.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr char16_t kModelName[] = u"Orvane M1";
constexpr const char* kModelHeader = "Orvane M1";

// Runs a program with its output thrown away; true when it exits with 0.
bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A scratch folder with the firmware file, its checksum covering the whole memory.
class FirmwareFolder {
public:
    FirmwareFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvane-firmware-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder = pattern;
        std::vector<char> bytes(orvane::kFirmwareBytes);
        std::mt19937 random(1209);
        for (char& b : bytes) b = char(random());
        std::ofstream(folder / "random.bin", std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
        made = Run({"srec_cat", (folder / "random.bin").string(), "-binary", "-header", kModelHeader,
                    "-execution-start-address=0xFFFF", "-output", Firmware().string(), "-Motorola",
                    "-address-length=2"});
    }
    ~FirmwareFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path Firmware() const { return folder / "firmware.fwm"; }

    fs::path folder;
    bool made = false;
};

void ParseFirmwareFile(benchmark::State& state) {
    FirmwareFolder files;
    if (!files.made) return state.SkipWithError("srec_cat could not make the firmware file");
    for (auto _ : state) {
        orvane::FirmwareImage image;
        std::FILE* file = std::fopen(files.Firmware().c_str(), "r");
        if (!file || orvane::ParseFirmwareFile(image, file, kModelName) != orvane::kFirmwareRead)
            return state.SkipWithError("the firmware file was refused");
        benchmark::DoNotOptimize(image);
    }
}

void SrecCatToBinary(benchmark::State& state) {
    FirmwareFolder files;
    if (!files.made) return state.SkipWithError("srec_cat could not make the firmware file");
    const std::string output = (files.folder / "firmware.bin").string();
    for (auto _ : state) {
        if (!Run({"srec_cat", files.Firmware().string(), "-Motorola", "-output", output, "-binary"}))
            return state.SkipWithError("srec_cat failed");
    }
}

BENCHMARK(ParseFirmwareFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SrecCatToBinary)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
