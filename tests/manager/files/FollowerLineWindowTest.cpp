// The application profiles' follower line in the window's language, after a
// follower it started ended for want of a way to see the focus.
#include <QFile>
#include <QFileDevice>

#include "CApplicationRulesDlg.h"
#include "CButtonST.h"
#include "ManagerFixture.h"

namespace {

class FollowerLineWindow : public ManagerFixture {
protected:
    void SetUp() override {
        // no session bus: a follower of the machine's own session stays out of the test
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orvane-test-bus");
        QFile setup(Folder() + QStringLiteral("/Setup.ini"));
        ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
        setup.write("[SystemInfo.Desc]\nLanguage=German\n");
        setup.close();
        QFile follower(Folder() + QStringLiteral("/orvanectl"));
        ASSERT_TRUE(follower.open(QIODevice::WriteOnly));
        follower.write(
            "#!/bin/sh\necho 'orvanectl: [no-active-window] cannot see which application has the focus: "
            "the X display <b>:1 has a window manager that does not publish the active window' >&2\nexit "
            "4\n");
        follower.close();
        follower.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
    }
};

TEST_F(FollowerLineWindow, NamesWhatTheDesktopLacksInTheWindowsLanguage) {
    CApplicationRulesDlg rules(&OpenMainWindow());
    CButtonST* line = rules.button(CApplicationRulesDlg::kFollowerState);
    EXPECT_EQ(line->accessibleName().toStdString(), "Der Anwendung im Fokus folgen: läuft nicht");
    rules.button(CApplicationRulesDlg::kFollowerAction)->click();
    const std::string lack =
        "Den Anwendungen kann nicht gefolgt werden: der Fenstermanager setzt _NET_ACTIVE_WINDOW nicht";
    ASSERT_TRUE(Until([&] { return line->accessibleName().toStdString() == lack; }))
        << line->accessibleName().toStdString();
    // the caption's two lines hold the whole of it
    EXPECT_EQ(line->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(), lack);
    // the follower's words, which name a display, stay text
    EXPECT_TRUE(line->toolTip().contains(QStringLiteral("&lt;b&gt;:1")) &&
                !line->toolTip().contains(QStringLiteral("<b>")))
        << line->toolTip().toStdString();
    EXPECT_EQ(rules.button(CApplicationRulesDlg::kFollowerAction)->text().toStdString(), "Starten");
    EXPECT_EQ(boxes.join(u' ').toStdString(), "Str_FollowerCannotStart");
}

}  // namespace
