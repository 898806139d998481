/*
 * Gives the tests process-wide state they can share or put back: an application that is never
 * deleted, a SkinContext whose folders are swapped and later restored, and modal dialogs answered
 * by a timer running in the dialog's own event loop.
 */
#include "SkinTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <algorithm>


QApplication& TestApp() {
    // QApplication keeps references to argc and argv, so both have to live as long as it does.
    static int argc = 1;
    static char name[] = "skin_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

int FakeStrings::GetResourceString(const char16_t* key, char16_t* text, int capacity) {
    auto it = m_texts.find(key);
    if (it == m_texts.end() || capacity <= 0) return 0;
    // `capacity` includes the closing zero: with 4, "Apply" is cut to "App", and the call still
    // returns 1.
    const size_t n = std::min(it->second.size(), size_t(capacity - 1));
    std::copy_n(it->second.data(), n, text);
    text[n] = 0;
    return 1;
}

ScratchProgramFolder::ScratchProgramFolder() : m_saved(SkinContext::Current()) {
    SkinContext::Current().programFolder = SkinContext::Current().dataFolder = m_dir.path();
}

ScratchProgramFolder::~ScratchProgramFolder() {
    SkinContext::Current() = m_saved;
}

void ScratchProgramFolder::WritePng(const QString& relative, const QImage& picture) const {
    // Plain concatenation, so `relative` has to begin with a slash.
    const QString path = m_dir.path() + relative;
    QDir().mkpath(QFileInfo(path).path());
    picture.save(path, "PNG");
}

void WhenModalShows(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        // Stopped before answering, so an event loop started by `answer` cannot fire it again.
        // deleteLater keeps the timer and this lambda alive until the call is over.
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start(5);
}
