/*
 * Loads the real pictures from the program folder named in the environment and checks that they
 * fit the layouts that use them: large enough for their controls, without holes once blended over
 * the main window, and of one size where they replace each other. The fixture points the shared
 * SkinContext at that folder before each test and puts the old context back afterwards.
 */
#include <gtest/gtest.h>

#include "PngImage.h"
#include "SkinColours.h"
#include "SkinTestSupport.h"

namespace {

struct Picture {
    const char* name;
    QSize least;  // every position the dialogs use falls inside this size
};

// Every picture the dialogs name under the resource folder.
const Picture kSkinPictures[] = {
    {"/central/800_600.png", {790, 750}},  // controls out to x 750, panels down to y 750
    {"/central/List.png", {200, 305}},     // language list: OK and Cancel at y 285
    {"/central/List1.png", {200, 300}},    // button list and function menu
    {"/central/List2.png", {460, 675}},    // editor panels: lists of 200 x 650 at (10, 25)
    {"/central/btn_02_17.png", {50, 15}},
    {"/central/dpi_01_12.png", {10, 10}},
    {"/central/dpi_02_12.png", {10, 10}},
    {"/central/load_bg.png", {232, 364}},  // file dialog: buttons down to y 364
    {"/central/load_01_07.png", {10, 10}},
    {"/central/load_02_07.png", {10, 10}},
    {"/central/load_01_10.png", {10, 10}},
    {"/central/load_02_10.png", {10, 10}},
    {"/central/setting_bg.png", {272, 196}},  // Close at (172, 176)
    {"/central/info/info_bg.png", {210, 120}},
    {"/central/info/info_01_11.png", {40, 15}},
    {"/central/info/info_02_11.png", {40, 15}},
    {"/central/info/info_01_06.png", {100, 6}},
    {"/central/info/info_02_06.png", {100, 6}},
};

// Stems of file names, not captions: "Arabic" becomes /Lang/Arabic_01.png and /Lang/Arabic_02.png.
const char* const kLanguages[] = {"Arabic",   "Brazil",    "China",   "Czech",    "Holland",    "English",
                                  "Estonian", "French",    "German",  "Greek",    "Hungary",    "Italian",
                                  "Japan",    "Kazakh",    "Korean",  "Latvian",  "Lithuanian", "Polish",
                                  "Portuguese", "Romanian", "Russian", "Serbian", "Spanish",    "Taiwan",
                                  "Turkish",  "Ukrainian"};

class PictureSetTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        SkinContext::Current().programFolder = SkinContext::Current().dataFolder =
            qEnvironmentVariable("ORVANE_PROGRAM_DIR");
    }
    void TearDown() override { SkinContext::Current() = saved; }
    // Initialised when the fixture is built, before SetUp changes the folders, so it holds the
    // context to restore.
    SkinContext saved = SkinContext::Current();
};

TEST_F(PictureSetTest, EverySkinPictureDecodesAndHoldsItsControls) {
    PngImage png(false);
    for (const Picture& p : kSkinPictures) {
        const QImage image = png.LoadSkin(nullptr, 0, 0, QString::fromLatin1(p.name));
        // A null picture has no size worth comparing, so the test stops here, while a size that is
        // too small is noted and the loop goes on.
        ASSERT_FALSE(image.isNull()) << p.name;
        EXPECT_GE(image.width(), p.least.width()) << p.name;
        EXPECT_GE(image.height(), p.least.height()) << p.name;
    }
}

TEST_F(PictureSetTest, PanelsComposeOverTheMainWindowWhereTheyOpen) {
    PngImage png(false);
    const QImage main = png.LoadSkin(nullptr, 0, 0, "/central/800_600.png");
    ASSERT_FALSE(main.isNull());
    // The position matters because a panel is blended with the part of the main picture beneath
    // it. A List2 of the least size, 460 x 675, placed at (10, 70) reaches x 470 and y 745, inside
    // the 790 x 750 required of the main picture.
    for (auto [name, at] : {std::pair{"/central/List2.png", QPoint(10, 70)}, {"/central/List1.png", QPoint(500, 70)},
                            {"/central/List1.png", QPoint(100, 100)}}) {
        const QImage panel = png.LoadSkin(&main, at.x(), at.y(), QString::fromLatin1(name));
        ASSERT_FALSE(panel.isNull()) << name;
        // a blend that happened to give the colour key would punch a hole into the panel
        EXPECT_TRUE((QRegion(panel.rect()) - OpaqueRegion(panel)).isEmpty()) << name << " has see-through pixels";
    }
}

TEST_F(PictureSetTest, EveryLanguageHasBothButtonPictures) {
    PngImage png(false);
    QSize first;
    for (const char* language : kLanguages)
        for (const char* state : {"_01.png", "_02.png"}) {
            const QString name = QStringLiteral("/Lang/%1%2").arg(language, state);
            const QImage image = png.LoadSkin(nullptr, 0, 0, name);
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            // A default QSize is empty, so the first picture loaded sets the size that all the
            // others must match.
            if (first.isEmpty()) first = image.size();
            EXPECT_EQ(image.size(), first) << name.toStdString();
        }
    // One check covers the whole list, since every picture was compared with this size above.
    EXPECT_LE(first.height(), 22) << "rows of the language list are 22 pixels apart";
}

TEST_F(PictureSetTest, SampleModelsHaveTheirMouseAndButtonPictures) {
    const QString database = SkinContext::Current().programFolder + "/Database";
    PngImage png(false);
    for (auto [folder, buttons] : {std::pair{"/VID1209_PID0001", 10}, {"/VID1209_PID0003", 7}}) {
        const QString device = database + folder;
        const QImage main = png.LoadFile(device, "/BMP/Main.png");
        ASSERT_FALSE(main.isNull()) << folder;
        EXPECT_LE(main.height(), 640 - 400) << "the picture panel at y 400 stays above the Advanced button";
        // The names count from Button01 with two digits. A picture that fails to load has size 0 x
        // 0 and so fails the same comparison.
        for (int i = 1; i <= buttons; ++i)
            EXPECT_EQ(png.LoadFile(device, QString::asprintf("/BMP/Button%02d.png", i)).size(), main.size())
                << folder << " button " << i;
    }
}

}  // namespace
