/*
 * Checks the language dialog against a real Setup.ini in a scratch folder: which row it opens on,
 * how it scrolls, and exactly which bytes OK leaves behind. A test writes the settings first and
 * then makes the dialog, whose row and check mark are already set when its constructor returns.
 * The dialog is never shown or run modally; clicks and events are sent to it directly, and its
 * result is read afterwards. The one modal loop is that of the box reporting a failed save, which
 * a timer has to answer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <optional>
#include <vector>

#include "CButtonST.h"
#include "CLanguageDlg.h"
#include "CMessageDlg.h"
#include "FileTurn.h"
#include "HoldingProcess.h"
#include "SkinTestSupport.h"

namespace {

// Holds the scratch folder and the helpers that read the dialog's state by language index.
// Setup.ini is absent until a test writes it, so the case without the file needs no preparation.
class LanguageChoice : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(QFile::link(qEnvironmentVariable("ORVANE_PROGRAM_DIR") + QStringLiteral("/Resource"),
                                m_folder.Path() + QStringLiteral("/Resource")));
    }

    QString SettingsPath() const { return m_folder.Path() + QStringLiteral("/Setup.ini"); }
    // Replaces the whole content, and without text mode, so line endings reach the file as given.
    // A failed open ends this helper but not the calling test.
    void WriteSettings(const QByteArray& text) const {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Tells a missing file (nullopt) from an empty one (an empty array).
    std::optional<QByteArray> Settings() const {
        QFile file(SettingsPath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }
    // Tells a rewritten file from an untouched one, since a write replaces the file.
    ino_t SettingsInode() const {
        struct stat st {};
        return stat(QFile::encodeName(SettingsPath()).constData(), &st) == 0 ? st.st_ino : 0;
    }

    static CButtonST* Language(const CLanguageDlg& dialog, int index) {
        return dialog.button(CLanguageDlg::LanguageButtonId(index));
    }
    static std::vector<int> Visible(const CLanguageDlg& dialog) {
        std::vector<int> shown;
        // isVisibleTo asks whether the button would show if the dialog did. isVisible would be
        // false for all of them, as the dialog itself is never shown.
        for (int i = 0; i < CLanguageDlg::kLanguageCount; ++i)
            if (Language(dialog, i)->isVisibleTo(&dialog)) shown.push_back(i);
        return shown;
    }
    // Returns a list and not one index, so that no check mark, or two at once, fails a comparison.
    static std::vector<int> Checked(const CLanguageDlg& dialog) {
        std::vector<int> checked;
        for (int i = 0; i < CLanguageDlg::kLanguageCount; ++i)
            if (Language(dialog, i)->GetCheck()) checked.push_back(i);
        return checked;
    }
    // The delta is the vertical angle in eighths of a degree: 120 is one notch of a common wheel,
    // positive when turned away from the user.
    static void Wheel(CLanguageDlg& dialog, int delta) {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&dialog, &wheel);
    }

    ScratchProgramFolder m_folder;
};

TEST_F(LanguageChoice, ShowsNineRowsWithTheConfiguredLanguageChecked) {
    // The chosen language sits in the fifth row where the ends allow: Greek is 9, so the top is 9
    // - 4 = 5. Arabic, 0, stays at top 0. Ukrainian, 25, would give 21 but stops at 17, where the
    // nine rows show 17 to 25. The value is case-sensitive: "english" checks nothing, while a
    // missing file counts as English.
    const struct {
        const char* settings;  // nullptr: no Setup.ini
        int top;
        std::vector<int> checked;
    } cases[] = {
        {"[SystemInfo.Desc]\r\nLanguage=English\r\n", 1, {5}},
        {"[SystemInfo.Desc]\r\nLanguage=Arabic\r\n", 0, {0}},
        {"[SystemInfo.Desc]\r\nLanguage=Greek\r\n", 5, {9}},
        {"[SystemInfo.Desc]\r\nLanguage=Ukrainian\r\n", 17, {25}},
        {"[SystemInfo.Desc]\r\nLanguage=english\r\n", 0, {}},
        {nullptr, 1, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no Setup.ini");
        // Clears the previous case's file, or the case without Setup.ini would read that one.
        QFile::remove(SettingsPath());
        if (c.settings) WriteSettings(c.settings);
        CLanguageDlg dialog(nullptr);
        EXPECT_EQ(dialog.m_nTopIndex, c.top);
        EXPECT_EQ(Checked(dialog), c.checked);
        std::vector<int> rows(CLanguageDlg::kVisibleRows);
        for (int k = 0; k < CLanguageDlg::kVisibleRows; ++k) {
            rows[size_t(k)] = c.top + k;
            // Buttons are placed by row, not by language: with top 5, Greek (9) is row 4 and lies
            // at y = 50 + 22 * 4 = 138.
            EXPECT_EQ(Language(dialog, c.top + k)->pos(), QPoint(7, 50 + 22 * k));
        }
        EXPECT_EQ(Visible(dialog), rows);
    }
}

TEST_F(LanguageChoice, EveryLanguageHasItsFlagButton) {
    CLanguageDlg dialog(nullptr);
    for (int i = 0; i < CLanguageDlg::kLanguageCount; ++i) {
        SCOPED_TRACE(CLanguageDlg::LanguageValue(i));
        ASSERT_NE(Language(dialog, i), nullptr);
        EXPECT_TRUE(Language(dialog, i)->HasBitmaps());
    }
    // The ids are not one run: index 0 has 1119, and from index 1 on the id is 1145 plus the
    // index, so 25 gives 1170.
    EXPECT_EQ(CLanguageDlg::LanguageButtonId(0), 1119);
    EXPECT_EQ(CLanguageDlg::LanguageButtonId(1), 1146);
    EXPECT_EQ(CLanguageDlg::LanguageButtonId(25), 1170);
    EXPECT_EQ(dialog.button(1171), nullptr) << "the template's spare buttons stay unused";
}

TEST_F(LanguageChoice, ArrowsAndWheelScrollOneRowWithinTheEnds) {
    WriteSettings("[SystemInfo.Desc]\nLanguage=Arabic\n");
    CLanguageDlg dialog(nullptr);
    enum Act { Up, Down, WheelAway, WheelTowards };
    // Each step starts where the last one ended. Thirty Downs from 1 stop at 17, one more notch
    // changes nothing, and thirty notches away from 16 stop at 0.
    const struct {
        Act act;
        int times;
        int top;
    } steps[] = {{Up, 1, 0},     {Down, 1, 1},          {WheelTowards, 1, 2}, {WheelAway, 1, 1},
                 {Down, 30, 17}, {WheelTowards, 1, 17}, {Up, 1, 16},          {WheelAway, 30, 0}};
    for (const auto& s : steps) {
        for (int n = 0; n < s.times; ++n) {
            switch (s.act) {
                case Up:
                    dialog.button(CLanguageDlg::kUp)->click();
                    break;
                case Down:
                    dialog.button(CLanguageDlg::kDown)->click();
                    break;
                case WheelAway:
                    Wheel(dialog, 120);
                    break;
                case WheelTowards:
                    Wheel(dialog, -120);
                    break;
            }
        }
        EXPECT_EQ(dialog.m_nTopIndex, s.top);
        EXPECT_EQ(Visible(dialog).front(), s.top);
        EXPECT_EQ(Visible(dialog).size(), size_t(CLanguageDlg::kVisibleRows));
    }
}

TEST_F(LanguageChoice, OkWritesTheLastClickedLanguageAndKeepsEveryOtherByte) {
    // The text mixes line endings, a comment and a line without an equals sign, and the Language
    // line has odd spacing. A save that parsed and rebuilt the file would change some of these
    // bytes.
    const QByteArray other = "; written by the installer\r\n[Other]\r\nA = 1\r\nno equals sign\n\r\n";
    WriteSettings(other + "[SystemInfo.Desc]\r\nFont=Tahoma\r\n  Language =  English\r\n# note\r\n");
    CLanguageDlg dialog(nullptr);
    // Two clicks show that the choices exclude each other: the second takes the check mark from
    // the first, and only it is saved.
    Language(dialog, 8)->click();  // German
    Language(dialog, 7)->click();  // French
    EXPECT_EQ(Checked(dialog), std::vector<int>{7});
    dialog.button(CLanguageDlg::kOk)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Settings(), other + "[SystemInfo.Desc]\r\nFont=Tahoma\r\n  Language =  French\r\n# note\r\n");
}

TEST_F(LanguageChoice, AWriteThatNeverGetsItsTurnIsNamedInABox) {
    const QByteArray before = "[SystemInfo.Desc]\r\nLanguage=English\r\n";
    WriteSettings(before);
    // another program holds the turn of Setup.ini and does not let go
    const std::filesystem::path settings = QFile::encodeName(SettingsPath()).toStdString();
    // The turn is held by a separate process, as it would be by another program. The static keeps
    // it after the lambda has returned, and Holds() is asserted before the dialog tries to save.
    orvane::test::HoldingProcess other([&] {
        std::string whyNot;
        // kept to the child's end
        static const std::optional<orvane::FileTurn> turn =
            orvane::FileTurn::Take(settings, std::chrono::milliseconds(0), whyNot);
        return turn.has_value();
    });
    ASSERT_TRUE(other.Holds());
    CLanguageDlg dialog(nullptr);
    Language(dialog, 8)->click();  // German
    QString key, detail;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<CMessageDlg*>(QApplication::activeModalWidget())) {
            key = box->m_pszMessageKey;
            detail = box->m_szDetail;
            box->done(1);
        }
    });
    // Must run before the click on OK, which does not return while the box is open. If no box
    // came, key and detail would stay empty and the comparisons fail.
    answer.start(20);
    dialog.button(CLanguageDlg::kOk)->click();
    EXPECT_EQ(key, QStringLiteral("Str_LanguageNotSaved"));
    EXPECT_EQ(detail.toStdString(), "cannot write " + settings.string() +
                                        ": another program is changing it (it holds " +
                                        orvane::FileTurn::LockFileOf(settings).string() + ")");
    EXPECT_EQ(Settings(), before);
}

// With no file, the dialog has English checked without a click, and OK creates the file with the
// section and the key.
TEST_F(LanguageChoice, OkWithoutSetupIniRecordsTheDefault) {
    CLanguageDlg dialog(nullptr);
    dialog.button(CLanguageDlg::kOk)->click();
    EXPECT_EQ(Settings(), QByteArray("[SystemInfo.Desc]\r\nLanguage=English\r\n"));
}

TEST_F(LanguageChoice, NothingIsWrittenWithoutOkAndAChoice) {
    enum End { Ok, Cancel, Escape };
    const struct {
        const char* what;
        QByteArray settings;
        int click;  // a language clicked before the end, or -1
        End end;
    } cases[] = {
        {"Cancel", "[SystemInfo.Desc]\nLanguage=English\n", 8, Cancel},
        {"Escape", "[SystemInfo.Desc]\nLanguage=English\n", 8, Escape},
        {"OK with no language checked", "[SystemInfo.Desc]\nLanguage=english\n", -1, Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(c.settings);
        // Read after WriteSettings and before the dialog exists, so a later difference comes from
        // the dialog. Comparing contents alone would miss a rewrite with the same bytes.
        const ino_t before = SettingsInode();
        CLanguageDlg dialog(nullptr);
        if (c.click >= 0) Language(dialog, c.click)->click();
        if (c.end == Escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
        } else {
            dialog.button(c.end == Ok ? CLanguageDlg::kOk : CLanguageDlg::kCancel)->click();
        }
        // OK with no language checked still accepts the dialog; it just writes nothing.
        EXPECT_EQ(dialog.result(), c.end == Ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Settings(), c.settings);
        EXPECT_EQ(SettingsInode(), before) << "the file was replaced";
    }
}

}  // namespace
