// orvanectl in a program folder of its own, beside the vmouse program holding the
// working file's configuration and strict about pauses: a report that comes before
// its pause is refused, so it fails the command that sent it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LineClient.h"
#include "ProgramRun.h"
#include "VmouseProcess.h"

namespace orvane::test {

inline const std::filesystem::path kBuiltFolder =
    std::getenv("ORVANE_PROGRAM_DIR") ? std::getenv("ORVANE_PROGRAM_DIR") : ".";
inline const std::string kModel = "Database/VID1209_PID0001";

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct CtlRun {
    int status;
    std::string out;
    std::string err;
};

class CtlFixture : public testing::Test {
protected:
    explicit CtlFixture(const std::string& name) : mouse(name) {}

    // The program, its two libraries, the sample model and the string files of
    // `languages`; then the mouse.
    void StartInProgramFolder(std::initializer_list<const char*> languages = {}) {
        MakeProgramFolder(languages);
        std::string error;
        ASSERT_TRUE(mouse.Start(kBuiltFolder, {"--from-profile", working.string()}, error)) << error;
        control = std::make_unique<LineClient>(mouse.Socket());
        ASSERT_EQ(Mouse("strict on"), "ok");
    }
    // The program folder alone, without a mouse.
    void MakeProgramFolder(std::initializer_list<const char*> languages = {}) {
        namespace fs = std::filesystem;
        folder = mouse.folder / "program";
        fs::create_directories(folder / kModel);
        for (const char* file : {"orvanectl", "libTamsel.so", "libCaspel.so"})
            fs::copy_file(kBuiltFolder / file, folder / file);
        fs::copy(kBuiltFolder / kModel, folder / kModel);
        for (const char* language : languages) {
            fs::create_directories(folder / "String");
            fs::copy(kBuiltFolder / "String" / language, folder / "String" / language);
        }
        working = folder / kModel / "__working.xml";
    }
    std::string Mouse(const std::string& request) { return control->Ask(request); }

    // orvanectl against the mouse, standard error apart from standard output; no
    // display, so the US layout types the strings, and no session bus, where
    // a follower of the desktop's (the installed package's) may run.
    CtlRun RunCtl(const std::vector<std::string>& args) {
        const std::filesystem::path errFile = mouse.folder / "stderr";
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" 2>\"$CTL_STDERR\"",
                                          (folder / "orvanectl").string()};
        shell.insert(shell.end(), args.begin(), args.end());
        const ProgramResult r = RunProgram("/bin/sh", shell,
                                           {"TAMSEL_DEVICE=virtual:" + mouse.Socket().string(),
                                            "CTL_STDERR=" + errFile.string(), "DISPLAY=", "WAYLAND_DISPLAY=",
                                            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (mouse.folder / "no-bus").string()});
        return {r.status, r.output, Slurp(errFile)};
    }

    VmouseProcess mouse;
    std::filesystem::path folder;
    std::filesystem::path working;
    std::unique_ptr<LineClient> control;
};

}  // namespace orvane::test
