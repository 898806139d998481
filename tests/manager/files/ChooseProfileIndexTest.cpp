/*
 * Drives the profile-choice dialog directly, without the command that opens it, and checks how the
 * profile count shapes its buttons and which pick is left when it ends. Each test walks a table of
 * cases and builds a new dialog per case, so no pick carries over.
 */
#include <QCoreApplication>
#include <QKeyEvent>

#include "CButtonST.h"
#include "CChooseProfileIndexDlg.h"
#include "CommandFixture.h"
#include "PersonalLogo.h"
#include "SkinText.h"

using namespace orvane;

namespace {

using ProfileChoice = ManagerFixture;

TEST_F(ProfileChoice, OffersOneNumberPerProfileThenAll) {
    const struct {
        int profiles;
        int numbers;  // the dialog has five number buttons
    } cases[] = {{5, 5}, {3, 3}, {1, 1}, {7, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profiles);
        CChooseProfileIndexDlg dialog(nullptr, c.profiles);
        for (int i = 0; i < CChooseProfileIndexDlg::kNumbers; ++i) {
            CButtonST* number = dialog.button(CChooseProfileIndexDlg::kFirstNumber + i);
            ASSERT_EQ(number != nullptr, i < c.numbers) << i;
            if (number) {
                EXPECT_EQ(number->text(), QString::number(i + 1));
            }
        }
        CButtonST* all = dialog.button(CChooseProfileIndexDlg::kAll);
        EXPECT_EQ(all->text(), SkinText(QStringLiteral("Str_All")));
        EXPECT_FALSE(all->text().isEmpty());
        // All moves 30 pixels right for each number shown: 3 profiles put it at 140, and 7 at 200,
        // because the numbers stop at five.
        EXPECT_EQ(all->x(), 50 + 30 * c.numbers);
    }
}

TEST_F(ProfileChoice, KeepsTheLastPickAndEndsOnlyWithOk) {
    constexpr int kAll = CChooseProfileIndexDlg::kAll;
    const struct {
        std::vector<int> clicks;
        // The last click wins: ids 1134 then 1132 leave 3, as 1130 is profile 1.
        int choice;
    } cases[] = {{{}, 0}, {{1131}, 2}, {{kAll}, kAllProfiles}, {{kAll, 1130}, 1}, {{1134, 1132}, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        CChooseProfileIndexDlg dialog(nullptr, 5);
        dialog.show();
        for (int id : c.clicks) dialog.button(id)->click();
        // Escape and close() come before OK because neither may end the dialog.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &escape);
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        dialog.button(CChooseProfileIndexDlg::kOk)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.m_nChoice, c.choice);
    }
}

}  // namespace
