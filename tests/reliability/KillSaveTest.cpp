// A process that saves the working file over and over is killed at random
// moments; whatever moment it dies, the file reads back as one of the two
// configurations it was saving, and no half-written file is ever offered.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "StoreClient.h"

using namespace storetest;
namespace fs = std::filesystem;

namespace {

constexpr uint16_t kWisp = 0x0003;
constexpr int kProfiles = 3;
constexpr int kButtons = 7;
constexpr int kKills = 40;

// Never returns: saves `first` and `second` in turn until killed, and writes a
// byte to `bothLanded` once each has been saved. The alarm ends it should the
// test die before killing it.
[[noreturn]] void SaveForever(Pelmar& store, const orvane::DeviceDescription& shape, const GuardedImage& first,
                              const GuardedImage& second, int bothLanded) {
    alarm(30);
    for (unsigned i = 0;; ++i) {
        store.SavePelmarProfile(&shape, (i % 2 ? second : first).Data(), u"__working.xml");
        if (i == 1 && write(bothLanded, "+", 1) != 1) _exit(1);
    }
}

TEST(KillDuringSave, WorkingFileIsAlwaysTheOldOrTheNewConfiguration) {
    BaseFolder base;
    fs::create_directories(base.Path() / "Database");
    const fs::path installed = fs::path(std::getenv("ORVANE_PROGRAM_DIR")) / "Database/VID1209_PID0003";
    fs::copy(installed, base.DeviceFolder(kVendor, kWisp), fs::copy_options::recursive);
    const auto shape = Shape(kProfiles, kButtons);
    auto store = MakePelmar(kVendor, kWisp);

    GuardedImage oldImage(kProfiles, kButtons);
    ASSERT_EQ(store->LoadPelmarProfile(&shape, oldImage.Data(), u"__default.xml"), 1);
    GuardedImage newImage = oldImage;
    for (int p = 0; p < kProfiles; ++p) {
        newImage.Profile(p).X_Rate = uint8_t(0x20 + p);
        for (int b = 0; b < kButtons; ++b) newImage.Button(p, b).Steps[15].MiniSec = uint16_t(0x1234 + b);
    }
    ASSERT_EQ(store->SavePelmarProfile(&shape, oldImage.Data(), u"__working.xml"), 1);

    // kill moments spread over several saves' time, counted from the moment the
    // saver has saved both configurations once: how fast it gets there depends
    // on the machine and its load
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) store->SavePelmarProfile(&shape, oldImage.Data(), u"__working.xml");
    const auto saveTime = (std::chrono::steady_clock::now() - started) / 4;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 10).count());

    for (int kill = 0; kill < kKills; ++kill) {
        int bothLanded[2];
        ASSERT_EQ(pipe(bothLanded), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) SaveForever(*store, shape, oldImage, newImage, bothLanded[1]);
        close(bothLanded[1]);
        char landed = 0;
        const ssize_t got = read(bothLanded[0], &landed, 1);
        close(bothLanded[0]);
        ASSERT_EQ(got, 1) << "the saver ended before it had saved both configurations";
        const long delay = moment(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ASSERT_EQ(::kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own";

        // reserved bytes travel in no file: they stay zero as in both images
        GuardedImage loaded(kProfiles, kButtons);
        ASSERT_EQ(store->LoadPelmarProfile(&shape, loaded.Data(), u"__working.xml"), 1)
            << "killed after " << delay << " us";
        ASSERT_TRUE(loaded.SameImageAs(oldImage) || loaded.SameImageAs(newImage)) << "killed after " << delay << " us";

        std::vector<char16_t> names(32 * 16, u'\0');
        store->GetAllProfileName(oldImage.Data(), names.data(), 16);
        for (const std::string& name : Names(names)) {
            ASSERT_TRUE(name == "__default.xml" || name == "__working.xml" || name == "__DeviceInfo.xml")
                << "offered: " << name;
        }
    }
}

}  // namespace
