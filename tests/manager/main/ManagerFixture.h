// A program folder of its own with the real libraries and the sample model, a
// virtual mouse served in-process, the modules bound as at start-up, and a
// stand-in user who answers the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

#include "COrvane2Dlg.h"
#include "Sleeper.h"
#include "VirtualMouse.h"
#include "VirtualMouseServer.h"

class QProcess;

namespace orvane {
class DeviceRecord;
}

class NoSleep : public orvane::Sleeper {
public:
    void Pause(int) override {}
};

class ManagerFixture : public testing::Test {
protected:
    static constexpr orvane::DeviceAddress kMouse{0x1209, 0x0001};

    void SetUp() override;
    void TearDown() override;

    // Fills the mouse's memory with the working file's configuration.
    void MouseHoldsWorkingFile();
    // Gives the mouse's profile 2 another X resolution (17), as if set elsewhere.
    void MouseHoldsAnotherXRate();
    // Makes the main window and runs its initialisation.
    COrvane2Dlg& OpenMainWindow();
    // Destroys the main window, as the program does when its modal run returns.
    void DestroyMainWindow();

    template <class F>
    auto Mouse(F&& f) {
        return m_server->Inspect(std::forward<F>(f));
    }
    std::vector<orvane::ReportLogEntry> TakeLog();
    QByteArray WorkingFile() const;
    qint64 WorkingFileStamp() const;
    orvane::DeviceRecord& Record() const;
    // Runs the event loop until `done` or about two seconds passed.
    static bool Until(const std::function<bool()>& done);
    // Starts another process that takes the mouse (this one would be refused at
    // once) and holds the lock itself, so killing it lets go.
    static void HoldMouseElsewhere(QProcess& other);

    QString Folder() const { return m_folder.path(); }
    QString ModelFolder() const { return Folder() + QStringLiteral("/Database/VID1209_PID0001"); }

    // Answers for the next boxes, first to last; a box beyond them gets 1 (OK/Yes).
    std::deque<int> answers;
    // Picks in the next function menus, first to last: an entry (0-11), kMenuEnter
    // (Enter before any pick) or kMenuClose (the close button); a menu beyond them
    // is closed.
    std::deque<int> menuPicks;
    static constexpr int kMenuEnter = -1;
    static constexpr int kMenuClose = -2;
    // Steps for the next other modal dialogs (neither boxes nor menus), first to
    // last: each is run with the dialog once it shows; a step must not open a
    // modal dialog itself. Such a dialog with no step left is not touched.
    std::deque<std::function<void(QWidget*)>> dialogSteps;
    // The stand-in user answers no box while set.
    bool userAway = false;
    // The Str_ keys of the boxes shown, in order, and the line under each message.
    QStringList boxes;
    QStringList boxDetails;
    // Run once with the next box open, before it is answered.
    std::function<void()> whileBoxOpen;
    NoSleep sleeper;

private:
    void AnswerBoxes();
    void AnswerMenu(QWidget* modal);

    QTemporaryDir m_folder;
    QTemporaryDir m_runtime;
    orvane::VirtualMouse m_mouse;
    std::unique_ptr<orvane::VirtualMouseServer> m_server;
    std::thread m_serving;
    std::unique_ptr<QTimer> m_user;
    std::unique_ptr<COrvane2Dlg> m_window;
};
