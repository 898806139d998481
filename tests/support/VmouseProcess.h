#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test {

// The vmouse program of the program folder, started on a socket of its own in a
// fresh temporary folder and ended (and the folder removed) with this object.
class VmouseProcess {
public:
    explicit VmouseProcess(const std::string& name);
    ~VmouseProcess();
    VmouseProcess(const VmouseProcess&) = delete;
    VmouseProcess& operator=(const VmouseProcess&) = delete;

    // Starts `vmouse --socket S --state F` plus `extraArguments` and waits until
    // it listens; false with `error` set otherwise.
    bool Start(const std::filesystem::path& programFolder, const std::vector<std::string>& extraArguments,
               std::string& error);
    // Starts `vmouse --socket S --replay RECORDING`, its standard error going
    // to ErrorFile(), and waits until it listens.
    bool StartReplay(const std::filesystem::path& programFolder, const std::filesystem::path& recording,
                     std::string& error);
    void Stop();

    std::filesystem::path Socket() const { return folder / "mouse"; }
    std::filesystem::path StateFile() const { return folder / "state"; }
    std::filesystem::path ErrorFile() const { return folder / "vmouse.err"; }

    std::filesystem::path folder;

private:
    // Spawns `args` (standard error to ErrorFile() when `errorToFile`) and
    // waits until the mouse listens.
    bool Spawn(std::vector<std::string> args, bool errorToFile, std::string& error);

    pid_t m_pid = -1;
};

}  // namespace orvane::test
