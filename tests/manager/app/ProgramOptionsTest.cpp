// --help, --version and unknown options of the three programs a user types:
// answered without a display, and without a word to a running manager.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <regex>

#include "InstanceMarker.h"
#include "ProgramRun.h"
#include "TestApplication.h"

using namespace orvane;
using orvane::test::RunProgram;

namespace {

class ProgramOptions : public testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_runtime.isValid());
        // This must come before Create(), which places its socket by this variable. The programs
        // inherit it too and would therefore find this marker.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        ASSERT_TRUE(m_manager.Create());
    }

    // Runs `program` of the program folder through env, which takes the display
    // away, or leaves the offscreen one.
    test::ProgramResult Run(const std::string& program, const std::string& option, bool display) {
        // The two display variables are removed in both cases, so no run can open a window on the
        // desktop of whoever runs the tests. `display` only decides whether QT_QPA_PLATFORM stays.
        std::vector<std::string> words = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"};
        if (!display) words.insert(words.end(), {"-u", "QT_QPA_PLATFORM"});
        // env takes its first word that is not an option as the command, so the -u pairs have to
        // stand before the program.
        words.push_back(qEnvironmentVariable("ORVANE_PROGRAM_DIR").toStdString() + "/" + program);
        words.push_back(option);
        return RunProgram("/usr/bin/env", words);
    }

    // What reached the stand-in manager: a request still queued is read now.
    int Requests() {
        // The full 200 ms are always spent, because a request that never comes gives no event to
        // wait for.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return m_requests;
    }

    static constexpr const char* kPrograms[] = {"Orvane2", "orvanectl", "orvane2-tray"};

private:
    QTemporaryDir m_runtime;
    int m_requests = 0;
    // Declared after m_requests, so the counter outlives the callback that raises it.
    InstanceMarker m_manager{[this](const MarkerRequest&) {
        ++m_requests;
        return InstanceMarker::Answer::Raised;
    }};
};

TEST_F(ProgramOptions, HelpAndVersionPrintAndEndWithoutDisplayOrManager) {
    for (const bool display : {false, true})
        for (const std::string program : kPrograms) {
            const auto help = Run(program, "--help", display);
            EXPECT_EQ(help.status, 0) << program << " --help, display " << display << ": " << help.output;
            EXPECT_NE(help.output.find("usage: " + program), std::string::npos) << help.output;
            EXPECT_NE(help.output.find("--version"), std::string::npos) << help.output;

            const auto version = Run(program, "--version", display);
            EXPECT_EQ(version.status, 0) << program << " --version: " << version.output;
            // regex_match covers the whole output, so "Orvane2 1.2.3" and its newline pass, while
            // an additional warning line fails.
            EXPECT_TRUE(std::regex_match(version.output, std::regex(program + " [0-9]+\\.[0-9]+\\.[0-9]+\n")))
                << version.output;
        }
    // Checked once after all runs, since the count adds up over them.
    EXPECT_EQ(Requests(), 0) << "a running manager was spoken to";
}

TEST_F(ProgramOptions, AnUnknownOptionIsNamedWithABadCommandLinesStatus) {
    for (const bool display : {false, true})
        for (const std::string program : kPrograms) {
            const auto run = Run(program, "--frobnicate", display);
            EXPECT_EQ(run.status, 2) << program << ", display " << display << ": " << run.output;
            // Searched without the dashes, so the message is free in how it quotes the option.
            EXPECT_NE(run.output.find("frobnicate"), std::string::npos) << run.output;
        }
    EXPECT_EQ(Requests(), 0) << "a running manager was spoken to";
}

}  // namespace
