// Runs in a real X server (started by xvfb-run): the message box in scripts
// other than Latin, with the installed string files read through the store
// library, draws its title, message and answers rather than empty boxes.
// Screenshots are left in the working folder as screenshot_<Language>.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QScreen>
#include <QTest>
#include <memory>

#include "CMessageDlg.h"
#include "SharedLibrary.h"
#include "SkinTestSupport.h"

namespace {

// Pixels of `area` that differ between two pictures of the same window.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// The message box asking "Str_SettingMismatch" as the screen shows it, with the
// texts of the skin's current string reader (none: every caption empty).
QImage ShowBox(std::unique_ptr<CMessageDlg>& box) {
    box = std::make_unique<CMessageDlg>(nullptr, CMessageDlg::kQuestion, "Str_SettingMismatch");
    box->move(200, 200);
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    QTest::qWait(300);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.copy(box->geometry()).convertToFormat(QImage::Format_RGB32);
}

class LanguageScreenshot : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_screenshot = QDir::current().absoluteFilePath(QString("screenshot_%1.png").arg(GetParam()));
        m_previousFolder = QDir::currentPath();
        const QString folder = qEnvironmentVariable("ORVANE_PROGRAM_DIR");
        ASSERT_TRUE(QDir::setCurrent(folder)) << "the store resolves string files against the program folder";
        std::string error;
        ASSERT_TRUE(m_store.Open(folder.toStdString() + "/libCaspel.so", error)) << error;
        auto create = m_store.Symbol<CreateXmlFn>("CreateXmlClassInstance");
        ASSERT_NE(create, nullptr);
        const std::u16string file = u"String/" + QString(GetParam()).toStdU16String() + u"/gPelmarCenter.xml";
        m_strings.reset(create(file.c_str()));
        ASSERT_NE(m_strings, nullptr);

        m_saved = SkinContext::Current();
        SkinContext::Current().programFolder = SkinContext::Current().dataFolder = folder;
        SkinContext::Current().strings = m_strings.get();
        SkinContext::Current().language = GetParam();
    }
    void TearDown() override {
        SkinContext::Current() = m_saved;
        QDir::setCurrent(m_previousFolder);
        m_strings.reset();  // before the library that made it is unloaded
    }

    QApplication& m_app = TestApp();
    orvane::SharedLibrary m_store;
    std::unique_ptr<XmlRW> m_strings;
    SkinContext m_saved;
    QString m_screenshot;
    QString m_previousFolder;
};

TEST_P(LanguageScreenshot, MessageBoxDrawsItsTexts) {
    std::unique_ptr<CMessageDlg> box;
    const QImage texts = ShowBox(box);
    texts.save(m_screenshot);
    box.reset();
    SkinContext::Current().strings = nullptr;
    const QImage empty = ShowBox(box);

    const int width = texts.width();
    EXPECT_GT(ChangedPixels(texts, empty, QRect(0, 0, width, 15)), 30) << "title";
    EXPECT_GT(ChangedPixels(texts, empty, QRect(5, 32, width - 10, 45)), 300) << "message";
    for (int id : {CMessageDlg::kYes, CMessageDlg::kNo}) {
        const QWidget* answer = box->control(id);
        ASSERT_NE(answer, nullptr);
        EXPECT_GT(ChangedPixels(texts, empty, answer->geometry()), 15) << "caption of answer " << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, LanguageScreenshot, testing::Values("Arabic", "Japan", "Russian", "Greek"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
