#include <QByteArray>
#include <vector>

#include "CButtonListDlg.h"
#include "CEditTrans.h"
#include "CStringDlg.h"
#include "CTransparentListBox.h"
#include "DeviceRecord.h"
#include "ManagerFixture.h"
#include "Selection.h"

using namespace orvane;

namespace {

// (UsageID, Usage) of one character; delays stay zero.
struct Typed {
    uint8_t usageId, usage;
    bool operator==(const Typed&) const = default;
};

// The sample model's right click, made a keyboard string with no characters yet.
class StringPanel : public ManagerFixture {
protected:
    static constexpr int kButton = 1;

    void SetUp() override {
        // without a display the keys are those of the US layout
        m_display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        OpenMainWindow();
        panel = Selection::Current().Panels.String;
        ASSERT_NE(panel, nullptr);
        Button() = ButtonHeader{Button().BtnIndex, 5, 0, 0, {}};
        ShowButton();
    }
    void TearDown() override {
        ManagerFixture::TearDown();
        if (!m_display.isEmpty()) qputenv("DISPLAY", m_display);
    }
    ButtonHeader& Button() {
        return *ButtonHeaderOf(Record().Image.data(), Record().ButtonNum(), 0, kButton);
    }
    // Selects the basic settings and then the button in the button list, as clicks would.
    void ShowButton() {
        CTransparentListBox* buttons = Selection::Current().Panels.ButtonList->list(CButtonListDlg::kList);
        for (int row : {0, kButton + 1}) {
            buttons->SetCurSel(row);
            emit buttons->selectionChanged();
        }
    }
    CEditTrans* Field() const { return panel->edit(CStringDlg::kEdit); }
    // One character after the other at the end of the field, as typing does.
    void Type(const QString& text) {
        for (QChar c : text) Field()->insert(QString(c));
    }
    // The characters the steps hold; checks that nothing else is set.
    std::vector<Typed> Steps() {
        std::vector<Typed> typed;
        for (const UsageRecord& r : Button().Steps) {
            EXPECT_EQ(uint16_t(r.MiniSec), 0);
            if (r.UsageID != 0) typed.push_back({r.UsageID, r.Usage});
        }
        EXPECT_EQ(Button().ButtonSize, 4 * typed.size());
        EXPECT_EQ(Button().FunID, 5);
        EXPECT_EQ(Button().FunExt, 0);
        return typed;
    }

    CStringDlg* panel = nullptr;

private:
    QByteArray m_display;
};

TEST_F(StringPanel, EveryChangeOfTheFieldIsWrittenAndShownAgain) {
    EXPECT_TRUE(panel->isVisibleTo(panel->parentWidget()));
    EXPECT_EQ(Field()->text(), "") << "a new string types nothing";

    const struct {
        QString typed, kept;
        std::vector<Typed> steps;
    } cases[] = {
        {"Ab1!", "Ab1!", {{0x04, 0x00}, {0x05, 0x80}, {0x1E, 0x00}, {0x1E, 0x80}}},
        {"a b", "ab", {{0x04, 0x80}, {0x05, 0x80}}},
        {"a ", "a", {{0x04, 0x80}}},
        {QString::fromUtf8("x\u00e9[{"), "x[{", {{0x1B, 0x80}, {0x2F, 0x00}, {0x2F, 0x80}}},
    };
    for (const auto& c : cases) {
        Field()->clear();
        Type(c.typed);
        EXPECT_EQ(Field()->text(), c.kept);
        EXPECT_EQ(Steps(), c.steps) << c.kept.toStdString();

        ShowButton();
        EXPECT_EQ(Field()->text(), c.kept) << "read back from the steps";
        EXPECT_EQ(Steps(), c.steps) << c.kept.toStdString();
    }
}

TEST_F(StringPanel, TheFieldHoldsSixteenCharactersAndClearingItClearsTheSteps) {
    Type("abcdefghijklmnopq");
    EXPECT_EQ(Field()->text(), "abcdefghijklmnop");
    EXPECT_EQ(Button().ButtonSize, 64);

    Field()->clear();
    EXPECT_EQ(Button().ButtonSize, 0);
    for (const UsageRecord& r : Button().Steps) EXPECT_EQ(r.UsageID | r.Usage | r.MiniSec, 0);
}

}  // namespace
