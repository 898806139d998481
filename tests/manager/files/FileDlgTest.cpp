/*
 * Opens the file chooser modally over the sample model's folder and plays the user's part in it.
 * Run queues a step and then blocks in DoModal; the step gets the chooser while it shows, clicks
 * or types, and has to end it. What the chooser hands back is read afterwards from its result
 * code, m_szResult and m_nAction. The tests cover the rows listed, the buttons of each kind, typed
 * names and scrolling.
 */
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <functional>
#include <set>
#include <string>

#include "CButtonST.h"
#include "CEditTrans.h"
#include "CFileDlg.h"
#include "CTransparentListBox.h"
#include "ManagerFixture.h"
#include "SkinText.h"

namespace {

class FileChooser : public ManagerFixture {
protected:
    // The main window is opened last, once the base fixture and the virtual mouse are ready, and
    // serves as parent of the choosers.
    void SetUp() override {
        ManagerFixture::SetUp();
        MouseHoldsWorkingFile();
        m_window = &OpenMainWindow();
    }

    // Runs a chooser of `kind`; `step` is given it while it shows and must end it.
    int Run(CFileDlg& chooser, int kind, std::function<void(CFileDlg&)> step) {
        // The kind is set before DoModal, because the list, title and buttons the step sees depend
        // on it.
        chooser.m_nKind = kind;
        // Queued first, since DoModal does not return until the dialog has ended. A step that
        // leaves the chooser open would hang the test.
        dialogSteps.push_back([step](QWidget* modal) {
            if (auto* shown = qobject_cast<CFileDlg*>(modal)) return step(*shown);
            ADD_FAILURE() << "another dialog showed";
            // Ends the unexpected dialog too, so that the failure is reported instead of the test
            // waiting forever.
            static_cast<QDialog*>(modal)->reject();
        });
        return chooser.DoModal();
    }
    // For tests that need nothing from the chooser afterwards: it is gone when this returns, so a
    // step copies out what it wants to keep.
    int Run(int kind, std::function<void(CFileDlg&)> step) {
        CFileDlg chooser(m_window);
        return Run(chooser, kind, std::move(step));
    }
    // The file stays empty, as these tests only need its name. The ASSERT leaves this helper
    // alone, not the test that called it.
    void AddFile(const QString& name) const {
        QFile file(ModelFolder() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A set, so the order of the rows plays no part in the comparison.
    static std::set<std::string> Rows(const CFileDlg& chooser) {
        std::set<std::string> rows;
        const CTransparentListBox* list = chooser.list(CFileDlg::kList);
        for (int r = 0; r < list->GetCount(); ++r) rows.insert(list->GetText(r).toStdString());
        return rows;
    }
    // The result is UTF-16 ended by a zero, so a chooser that returned no name gives an empty
    // string.
    static std::string Result(const CFileDlg& chooser) {
        return QString::fromUtf16(chooser.m_szResult).toStdString();
    }

    COrvane2Dlg* m_window = nullptr;
};

TEST_F(FileChooser, ListsBareNamesOfItsKindWithoutTheProgramsOwnFiles) {
    // the sample model brings __DeviceInfo.xml, __default.xml, __working.xml,
    // __default.bmp, Crosshair.bmp, Talon.bmp and Talon_V2.10.fwm
    for (const char* name : {"a.xml", "b.xml", "my.cfg.xml"}) AddFile(QString::fromLatin1(name));
    // A row shows the name up to its first dot: my.cfg.xml is listed as my and Talon_V2.10.fwm as
    // Talon_V2. Names beginning with two underscores do not appear.
    const struct {
        int kind;
        std::set<std::string> rows;
    } cases[] = {
        {CFileDlg::kSaveConfig, {"a", "b", "my"}},      {CFileDlg::kLoadConfig, {"a", "b", "my"}},
        {CFileDlg::kLoadFirmware, {"Talon_V2"}},        {CFileDlg::kChooseLogo, {"Crosshair", "Talon"}},
        {CFileDlg::kEditLogos, {"Crosshair", "Talon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::set<std::string> rows;
        Run(c.kind, [&](CFileDlg& chooser) {
            rows = Rows(chooser);
            chooser.button(CFileDlg::kCancel)->click();
        });
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(FileChooser, PickedRowIsReturnedWithTheKindsExtension) {
    AddFile(QStringLiteral("my.cfg.xml"));
    CFileDlg chooser(m_window);
    const int result = Run(chooser, CFileDlg::kLoadConfig, [](CFileDlg& shown) {
        CTransparentListBox* list = shown.list(CFileDlg::kList);
        // Only the added file is listed; the sample model's own .xml files begin with two
        // underscores.
        ASSERT_EQ(list->GetCount(), 1);
        list->SetCurSel(0);
        // Emitted by hand, so that the chooser hears of the selection as it would after a user's
        // click.
        emit list->selectionChanged();
        shown.button(CFileDlg::kMain)->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(chooser.m_strName, "my");
    // Built from the row's short name and the kind's extension, so it differs from my.cfg.xml on
    // disk.
    EXPECT_EQ(Result(chooser), "my.xml");
    EXPECT_EQ(chooser.m_nAction, CFileDlg::kActionMain);
}

TEST_F(FileChooser, ListStopsAtItsFiftySlots) {
    // Sixty files, besides the sample model's own firmware, are more than the list can take.
    for (int i = 0; i < 60; ++i) AddFile(QStringLiteral("fw%1.fwm").arg(i));
    int rows = 0;
    Run(CFileDlg::kLoadFirmware, [&](CFileDlg& chooser) {
        rows = chooser.list(CFileDlg::kList)->GetCount();
        chooser.button(CFileDlg::kCancel)->click();
    });
    EXPECT_EQ(rows, 49) << "50 slots, the last one ending the list";
}

TEST_F(FileChooser, EachKindShowsItsTitleAndCommands) {
    // A position that no shown button has, standing for a button that is hidden or absent.
    const QPoint none{-1, -1};
    // Four kinds share one row of two buttons at y 327. The logo editor has four commands in two
    // rows: Edit and New at y 324, Delete and Cancel at y 344.
    const struct {
        int kind;
        const char *title, *main;
        QPoint mainAt, cancelAt, newAt, deleteAt;  // `none`: hidden
    } cases[] = {
        {CFileDlg::kSaveConfig, "Str_SaveConfig", "Str_Save", {68, 327}, {155, 327}, none, none},
        {CFileDlg::kLoadConfig, "Str_LoadConfig", "Str_Load", {68, 327}, {155, 327}, none, none},
        {CFileDlg::kLoadFirmware, "Str_LoadFirmware", "Str_Load", {68, 327}, {155, 327}, none, none},
        {CFileDlg::kChooseLogo, "Str_UpdatePersonalLogo", "Str_Load", {68, 327}, {155, 327}, none, none},
        {CFileDlg::kEditLogos, "Str_EditLogo", "Str_Edit", {68, 324}, {155, 344}, {155, 324}, {68, 344}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Run(c.kind, [&](CFileDlg& chooser) {
            const auto at = [&](int id) {
                const CButtonST* b = chooser.button(id);
                // isVisibleTo asks whether the button would show within the chooser, whatever the
                // state of the windows above it.
                return b && b->isVisibleTo(&chooser) ? b->pos() : none;
            };
            EXPECT_EQ(chooser.button(CFileDlg::kTitle)->text(), SkinText(QString::fromLatin1(c.title)));
            EXPECT_EQ(chooser.button(CFileDlg::kMain)->text(), SkinText(QString::fromLatin1(c.main)));
            EXPECT_EQ(at(CFileDlg::kMain), c.mainAt);
            EXPECT_EQ(at(CFileDlg::kCancel), c.cancelAt);
            EXPECT_EQ(at(CFileDlg::kNew), c.newAt);
            EXPECT_EQ(at(CFileDlg::kDelete), c.deleteAt);
            // Escape ends the chooser as Cancel does
            chooser.m_nAction = CFileDlg::kActionMain;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&chooser, &escape);
            EXPECT_FALSE(chooser.isVisible());
            // The action was set to kActionMain just before the key, so this value can only come
            // from the handling of Escape.
            EXPECT_EQ(chooser.m_nAction, CFileDlg::kActionCancel);
            // Reached with the chooser open only if Escape failed. DoModal would then never
            // return, so Cancel ends it.
            if (chooser.isVisible()) chooser.button(CFileDlg::kCancel)->click();
        });
    }
}

TEST_F(FileChooser, TypedNameTakesTheKindsExtensionOrEndsAsCancel) {
    // The values index the ids array below, so both must keep the same order.
    enum End { Main, Enter, New, Delete, Cancel };
    // 123 characters and the 4 of ".xml" make 127, and the terminator makes 128. One more n no
    // longer fits, and the "name too long" case expects a refusal.
    const QString longest(123, u'n');  // with ".xml" it fills the result but for its terminator
    // A name that is empty, too long, ".." or holds a slash or backslash ends the chooser with
    // result 0 and no name. The action still tells which command was used: Main with an empty name
    // leaves kActionMain, not kActionCancel.
    const struct {
        const char* what;
        int kind;
        QString typed;
        End end;
        int result;
        std::string name;  // empty: nothing returned
        int action;
    } cases[] = {
        {"firmware, existing or not", CFileDlg::kLoadFirmware, "x", Main, 1, "x.fwm", CFileDlg::kActionMain},
        {"Enter", CFileDlg::kSaveConfig, "new", Enter, 1, "new.xml", CFileDlg::kActionMain},
        {"new logo", CFileDlg::kEditLogos, "logo2", New, 1, "logo2.bmp", CFileDlg::kActionNew},
        {"deleted logo", CFileDlg::kEditLogos, "logo2", Delete, 1, "logo2.bmp", CFileDlg::kActionDelete},
        {"longest name", CFileDlg::kSaveConfig, longest, Main, 1, (longest + ".xml").toStdString(),
         CFileDlg::kActionMain},
        {"new without a name", CFileDlg::kEditLogos, "", New, 0, "", CFileDlg::kActionNew},
        {"empty name", CFileDlg::kLoadConfig, "", Main, 0, "", CFileDlg::kActionMain},
        {"name too long", CFileDlg::kSaveConfig, longest + "n", Main, 0, "", CFileDlg::kActionMain},
        {"parent folder", CFileDlg::kSaveConfig, "../x", Main, 0, "", CFileDlg::kActionMain},
        {"two dots", CFileDlg::kLoadConfig, "..", Enter, 0, "", CFileDlg::kActionMain},
        {"slash", CFileDlg::kChooseLogo, "a/b", Main, 0, "", CFileDlg::kActionMain},
        {"backslash", CFileDlg::kEditLogos, "a\\b", New, 0, "", CFileDlg::kActionNew},
        {"cancelled", CFileDlg::kLoadConfig, "x", Cancel, 0, "", CFileDlg::kActionCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFileDlg chooser(m_window);
        const int result = Run(chooser, c.kind, [&](CFileDlg& shown) {
            shown.edit(CFileDlg::kName)->setText(c.typed);
            if (c.end == Enter) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                // The key goes to the name field, where a user who has just typed would press it.
                QApplication::sendEvent(shown.edit(CFileDlg::kName), &enter);
                return;
            }
            // In the order of End. The 0 only fills the place of Enter, which has returned above.
            const int ids[] = {CFileDlg::kMain, 0, CFileDlg::kNew, CFileDlg::kDelete, CFileDlg::kCancel};
            shown.button(ids[c.end])->click();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Result(chooser), c.name);
        EXPECT_EQ(chooser.m_nAction, c.action);
    }
}

TEST_F(FileChooser, UpAndDownScrollOneRowWithinTheList) {
    AddFile(QStringLiteral("second.fwm"));
    AddFile(QStringLiteral("third.fwm"));
    // Three rows, so the top runs from 0 to 2: Up at 0 stays at 0, and the third Down stays at 2.
    // The last row can stand alone at the top.
    const struct {
        int button;
        int top;
    } steps[] = {{CFileDlg::kUp, 0},   {CFileDlg::kDown, 1}, {CFileDlg::kDown, 2},
                 {CFileDlg::kDown, 2}, {CFileDlg::kUp, 1},   {CFileDlg::kUp, 0}};
    Run(CFileDlg::kLoadFirmware, [&](CFileDlg& chooser) {
        const CTransparentListBox* list = chooser.list(CFileDlg::kList);
        EXPECT_EQ(list->GetCount(), 3);
        for (const auto& s : steps) {
            chooser.button(s.button)->click();
            EXPECT_EQ(list->GetTopIndex(), s.top);
        }
        chooser.button(CFileDlg::kCancel)->click();
    });
}

}  // namespace
