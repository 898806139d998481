// A long-lived program beside a mouse that is unplugged and plugged in again
// while it runs: libTamsel.so stays loaded, keeping the mouse's interface open
// between commands as it does in the manager, and the manager's raw-input
// reader listens throughout.
//
//   vm_session_probe PROGRAM_FOLDER VVVV PPPP
//
// Takes one command a line from standard input and answers it with its result
// lines and then "end STATUS":
//   status       0 when the mouse's pages equal the working file, 3 when they
//                differ, 1 when no mouse is attached
//   apply NAME   loads the profile file NAME of the model folder, writes the
//                pages that differ from the working file and saves it as the
//                working file; 0 when the mouse took them, 1 when not
// Prints "profile N from NAME" whenever the mouse announces a profile chosen
// on it. Ends at the end of its input.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DeviceCommands.h"
#include "DeviceRecord.h"
#include "PageTransfer.h"
#include "PreciseSleeper.h"
#include "RawInputProfile.h"
#include "RawInputReader.h"
#include "SharedLibrary.h"

using namespace orvane;

namespace {

enum Status { kOk = 0, kFailed = 1, kPagesDiffer = 3 };

class Session {
public:
    Session(DeviceRecord& record, const HidEntryPoints& hid, const DumpSettings& dumps)
        : m_record(record), m_transfer(hid, m_sleeper, dumps), m_commands(hid) {}

    // Runs one command line and prints its answer.
    void Run(const std::string& line) {
        const int status = Command(line);
        std::printf("end %d\n", status);
        std::fflush(stdout);
    }

private:
    int Command(const std::string& line) {
        if (line == "status") return Status();
        if (line.rfind("apply ", 0) == 0) return Apply(line.substr(6));
        std::printf("unknown command: %s\n", line.c_str());
        return kFailed;
    }

    int Status() {
        if (!m_commands.Attached(m_record)) {
            std::printf("no mouse attached\n");
            return kFailed;
        }
        const bool equal = m_transfer.CompareChecksums(m_record);
        std::printf("attached; pages %s the working file\n", equal ? "equal to" : "differ from");
        return equal ? kOk : kPagesDiffer;
    }

    // As the main window's Apply, without the window.
    int Apply(const std::string& name) {
        if (!m_record.LoadProfile(std::u16string(name.begin(), name.end()))) {
            std::printf("cannot load %s\n", name.c_str());
            return kFailed;
        }
        const int changed = m_transfer.DetectChanges(m_record);
        int status = kOk;
        if (changed == 0) {
            std::printf("nothing to write\n");
        } else if (!m_commands.Attached(m_record)) {
            std::printf("no mouse attached\n");
            status = kFailed;
        } else if (!m_transfer.WriteChangedPages(m_record)) {
            std::printf("writing the changed pages failed\n");
            status = kFailed;
        } else {
            std::printf("wrote %d changed page%s\n", changed, changed == 1 ? "" : "s");
        }
        if (!m_record.SaveProfile(kWorkingFile)) status = kFailed;
        m_record.DiscardReferenceImage();
        return status;
    }

    DeviceRecord& m_record;
    PreciseSleeper m_sleeper;
    PageTransfer m_transfer;
    DeviceCommands m_commands;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: vm_session_probe PROGRAM_FOLDER VVVV PPPP\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const DeviceAddress mouse{uint16_t(std::strtoul(argv[2], nullptr, 16)),
                              uint16_t(std::strtoul(argv[3], nullptr, 16))};
    // the store reads and writes the model folder relative to the program folder
    std::error_code failed;
    std::filesystem::current_path(folder, failed);
    std::string error;
    SharedLibrary tamsel;
    SharedLibrary caspel;
    HidEntryPoints hid;
    CreatePelmarFn createPelmar = nullptr;
    if (failed || !tamsel.Open(folder / "libTamsel.so", error) ||
        !caspel.Open(folder / "libCaspel.so", error) ||
        !(createPelmar = caspel.Symbol<CreatePelmarFn>("CreatePelmarClassInstance"))) {
        std::fprintf(stderr, "vm_session_probe: cannot use the program folder %s %s\n", argv[1],
                     error.c_str());
        return 1;
    }
    hid.IsDeviceExist = tamsel.Symbol<HidReportFn>("TAMSEL_IsDeviceExist");
    hid.SetReport = tamsel.Symbol<HidReportFn>("TAMSEL_SetReport");
    hid.GetReport = tamsel.Symbol<HidReportFn>("TAMSEL_GetReport");
    const DumpSettings dumps{false, folder};
    const auto record = DeviceRecord::Create(createPelmar, mouse.vendor, mouse.product, dumps);
    Session session(*record, hid, dumps);

    RawInputReader reader([&](const QByteArray& report, const QString& deviceName) {
        if (const auto profile = ProfileAnnounced(report, deviceName, mouse)) {
            std::printf("profile %d from %s\n", *profile, qPrintable(deviceName));
            std::fflush(stdout);
        }
    });
    reader.Register();

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            session.Run(line);
        }
    });
    return app.exec();
}
