/*
 * Moves blocking mouse work to a temporary thread while the caller spins a nested event loop until
 * that thread posts its end. Taking the lock uses the same path. A counter and the lock state
 * together tell handlers run meanwhile to hold back.
 */
#include "MouseWork.h"

#include <QApplication>
#include <QEventLoop>
#include <thread>

#include "BusyCursor.h"
#include "InterruptedTransfer.h"

namespace orvane {

namespace {

// A count, since a handler run by the nested loop may call Run again: 1, 2, back to 1 still reads
// busy.
int g_running = 0;

// Drops the user's input to every window while device work runs; paint,
// timer, desktop and posted events pass, so the windows stay alive.
class InputHold : public QObject {
public:
    InputHold() { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->isInputEvent(); }
};

}  // namespace

void MouseWork::Run(const std::function<void()>& work) {
    BusyCursor busy;
    InputHold hold;
    ++g_running;
    QEventLoop loop;
    std::thread worker([&] {
        work();
        // Queued, because a direct quit from work that ends before exec starts would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    --g_running;
}

std::optional<MouseLock> MouseWork::Lock(const HidEntryPoints& hid, DeviceAddress model,
                                         const char* operation, std::string& whyNot) {
    std::optional<MouseLock> lock;
    const std::string holder = std::string("Orvane2 ") + operation;
    Run([&] { lock = TakeMouse(hid, model, holder, whyNot); });
    return lock;
}

std::optional<MouseLock> MouseWork::Lock(const HidEntryPoints& hid, DeviceAddress model,
                                         const char* operation) {
    std::string whyNot;
    return Lock(hid, model, operation, whyNot);
}

// A lock outlives the Run that took it, so between two steps under it the counter is 0.
bool MouseWork::Busy() { return g_running > 0 || MouseLock::HeldHere(); }

}  // namespace orvane
