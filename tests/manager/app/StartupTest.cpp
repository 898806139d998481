/*
 * Checks how the manager reads its command line and how it starts from a program folder. The start
 * tests lay out a temporary folder with fake libraries and a string file, change something in it,
 * and call Start, which runs the application's own start with callbacks that collect messages and
 * take the place of the main window. The window callback copies what it sees into the fixture,
 * because the start has released the shared StartupContext again by the time it returns. The tests
 * then compare those copies, the messages and the emptied context.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "TestApplication.h"
#include "COrvane2App.h"
#include "CommandLineIds.h"
#include "StartupContext.h"

using namespace orvane;

namespace {

struct CommandLineCase {
    const char* line;
    DeviceAddress expected;
};

TEST(CommandLine, ReadsTwoHexadecimalIdentifiers) {
    const DeviceAddress defaults{0x1209, 0x0001};
    // A line with fewer than two words gives the defaults. Each word is read as hexadecimal up to
    // its first other character, so "0012x" gives 0x12 and "zz" gives 0, and only the low 16 bits
    // are kept, so "12345" becomes 0x2345.
    const CommandLineCase cases[] = {
        {"12 ab", {0x12, 0xAB}},        {"12  ab", {0x12, 0xAB}},       {"  12 ab  ", {0x12, 0xAB}},
        {"", defaults},                 {"   ", defaults},              {"1209", defaults},
        {"zz 12", {0x0, 0x12}},         {"12 zz", {0x12, 0x0}},         {"0012x 00AbG", {0x12, 0xAB}},
        {"12345 fFfF", {0x2345, 0xFFFF}}, {"\t1209\t0002 ", {0x1209, 0x0002}},
    };
    for (const auto& c : cases) EXPECT_EQ(DeviceFromCommandLine(c.line, defaults), c.expected) << '"' << c.line << '"';
}

// A program folder holding fake libraries and an English string file.
class Startup : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // Also called by hand between the library cases below, so it must work on a folder that is
    // already filled and bring the three libraries and the string file back.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid() && m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        StartupContext::Current().Reset();
        Install("fake_tamsel", "libTamsel.so");
        Install("fake_caspel", "libCaspel.so");
        Install("fake_cravel", "libCravel.so");
        Write("String/English/gPelmarCenter.xml", "<strings/>");
    }
    void TearDown() override {
        StartupContext::Current().Reset();
        // The start makes the program folder the current directory. Leaving it here keeps the
        // process from standing in a directory that m_folder deletes when the fixture is
        // destroyed.
        QDir::setCurrent(QDir::tempPath());
    }

    QString Path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    void Install(const QString& fake, const QString& as) {
        // QFile::copy refuses to overwrite, so a library already installed under this name has to
        // go first.
        QFile::remove(Path(as));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_MODULE_DIR "/") + fake + QStringLiteral(".so"), Path(as)));
    }
    void Write(const QString& name, const QByteArray& content) {
        QDir(m_folder.path()).mkpath(QFileInfo(Path(name)).path());
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Runs the whole start; the main window stand-in records what it saw.
    void Start(const QString& commandLine = {}) {
        COrvane2App app(
            context, [this](const QString& text) { messages << text; },
            [this](StartupContext& c) {
                ++windowRuns;
                debugModeSeen = c.DebugMode;
                deviceSeen = c.Device;
                languageFolderSeen = c.LanguageFolder;
                caption = c.Text(QStringLiteral("Str_Apply"));
                currentDirectory = QDir::currentPath();
                complete = c.Hid.Complete() && c.CreatePelmar && c.StringReader && c.InitKeyboard && c.UninitKeyboard;
            },
            [](int) {});
        app.InitInstance(MarkerRequest{}, commandLine, m_folder.path());
    }

    StartupContext& context = StartupContext::Current();
    QStringList messages;
    int windowRuns = 0;
    bool debugModeSeen = false;
    bool complete = false;
    DeviceAddress deviceSeen;
    QString languageFolderSeen, caption, currentDirectory;

private:
    QTemporaryDir m_folder, m_runtime;
};

// Looks at the three module handles, the string reader and one entry point bound from each
// library, so a handle closed while its function pointer stays behind is noticed.
bool AllReleased(const StartupContext& c) {
    return !c.TamselModule && !c.CaspelModule && !c.CravelModule && !c.StringReader && !c.Hid.IsDeviceExist &&
           !c.CreateXml && !c.InitKeyboard;
}

TEST_F(Startup, BindsEverythingRunsTheWindowInTheProgramFolderAndReleases) {
    Start(QStringLiteral("12 ab"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(windowRuns, 1);
    EXPECT_TRUE(complete);
    EXPECT_EQ(deviceSeen, (DeviceAddress{0x12, 0xAB}));
    // The current directory is reported with symbolic links resolved, so the temporary folder's
    // path must be resolved too before the two can be equal.
    EXPECT_EQ(currentDirectory, QDir(Path({})).canonicalPath());
    // With the fake libraries a text comes out as the path of the string file it was read from,
    // which shows that the English file was opened.
    EXPECT_EQ(caption, QStringLiteral("String/English/gPelmarCenter.xml"));
    EXPECT_FALSE(debugModeSeen);
    EXPECT_TRUE(AllReleased(context));
}

TEST_F(Startup, DebugXmlSwitchesOnDebugModeWhateverItHolds) {
    Write("debug.xml", "");
    Start();
    EXPECT_EQ(windowRuns, 1);
    EXPECT_TRUE(debugModeSeen);
    // Debug mode outlasts the release at the end of the start: the context still reports it here,
    // after Start has returned.
    EXPECT_EQ(context.Dumps().debugMode, true);
}

struct LanguageCase {
    const char* setupIni;  // nullptr: no Setup.ini at all
    const char* languageFolder;
};

TEST_F(Startup, LanguageComesFromSetupIniOrIsEnglish) {
    Write("String/German/gPelmarCenter.xml", "<strings/>");
    // Section and key match in any letter case and with blanks around the equals sign. A value
    // holding a slash or backslash falls back to English even where it would lead to the German
    // folder, so the setting can only name a folder directly below String.
    const LanguageCase cases[] = {
        {nullptr, "String/English"},
        {"[SystemInfo.Desc]\nLanguage=German\n", "String/German"},
        {"[systeminfo.desc]\nlanguage = German\n", "String/German"},
        {"[SystemInfo.Desc]\nOther=German\n", "String/English"},
        {"[Elsewhere]\nLanguage=German\n", "String/English"},
        {"[SystemInfo.Desc]\nLanguage=../German\n", "String/English"},
        {"[SystemInfo.Desc]\nLanguage=String/German\n", "String/English"},
        {"[SystemInfo.Desc]\nLanguage=..\\German\n", "String/English"},
    };
    for (const auto& c : cases) {
        QFile::remove(Path("Setup.ini"));
        if (c.setupIni) Write("Setup.ini", c.setupIni);
        windowRuns = 0;
        Start();
        EXPECT_EQ(windowRuns, 1) << (c.setupIni ? c.setupIni : "no Setup.ini");
        EXPECT_EQ(languageFolderSeen.toStdString(), c.languageFolder) << (c.setupIni ? c.setupIni : "no Setup.ini");
    }
}

struct MissingCase {
    const char* file;     // the library file to change
    const char* replacement;  // fake to put there, nullptr: remove the file
    const char* message;  // nullptr: the load failure message for `file`
};

TEST_F(Startup, AMissingLibraryOrEntryPointStopsTheStartWithItsMessage) {
    const MissingCase cases[] = {
        {"libTamsel.so", nullptr, nullptr},
        {"libTamsel.so", "fake_tamsel_without_TAMSEL_IsDeviceExist", "Cannot Find TAMSEL_IsDeviceExist() !"},
        {"libTamsel.so", "fake_tamsel_without_TAMSEL_SetReport", "Cannot Find TAMSEL_SetReport() !"},
        {"libTamsel.so", "fake_tamsel_without_TAMSEL_GetReport", "Cannot Find TAMSEL_GetReport() !"},
        {"libCaspel.so", nullptr, nullptr},
        {"libCaspel.so", "fake_caspel_without_CreatePelmarClassInstance",
         "Cannot Find CreatePelmarClassInstance() !"},
        {"libCaspel.so", "fake_caspel_without_CreateXmlClassInstance", "Cannot Find CreateXmlClassInstance() !"},
        {"String/English/gPelmarCenter.xml", nullptr, "Cannot Create m_gXml Class !"},
        {"libCravel.so", nullptr, nullptr},
        {"libCravel.so", "fake_cravel_without_InitKeyboard", "Cannot Find InitKeyboard !"},
        {"libCravel.so", "fake_cravel_without_UninitKeyboard", "Cannot Find UninitKeyboard !"},
    };
    for (const auto& c : cases) {
        // Each case spoils one file, so the folder and the context are set up afresh; otherwise
        // the failure of an earlier case would stop the start before it reached this one.
        SetUp();
        QFile::remove(Path(c.file));
        if (c.replacement) Install(c.replacement, c.file);
        messages.clear();
        windowRuns = 0;
        Start();
        const std::string what = std::string(c.file) + " " + (c.replacement ? c.replacement : "missing");
        EXPECT_EQ(windowRuns, 0) << what;
        // Exactly one message means that the start ended at the first failure. The assertion also
        // guards the access to messages[0] below.
        ASSERT_EQ(messages.size(), 1) << what;
        if (c.message) {
            EXPECT_EQ(messages[0].toStdString(), c.message) << what;
        } else {
            // A library that cannot be loaded is reported in two lines: a fixed one with the
            // resolved path and code 2, then the loader's own text, of which only the file name is
            // checked because its wording is the system's.
            const QString path = QDir(Path({})).canonicalPath() + QLatin1Char('/') + QLatin1String(c.file);
            const QStringList lines = messages[0].split(u'\n');
            EXPECT_EQ(lines[0], QStringLiteral("Cannot find %1, Error(0x00000002) !").arg(path)) << what;
            ASSERT_EQ(lines.size(), 2) << what;
            EXPECT_TRUE(lines[1].contains(QLatin1String(c.file))) << "the loader's own text: " << what;
        }
        EXPECT_TRUE(AllReleased(context)) << what;
    }
}

TEST_F(Startup, AFileThatIsNoLibraryIsReportedAsNotExecutable) {
    // Opening for writing truncates the installed fake, so the file exists but holds plain text.
    // That gives code 8 where an absent file gives 2.
    Write("libCaspel.so", "not a library");
    Start();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Cannot find %1/libCaspel.so, Error(0x00000008) !")
                                           .arg(QDir(Path({})).canonicalPath())))
        << messages[0].toStdString();
}

}  // namespace
