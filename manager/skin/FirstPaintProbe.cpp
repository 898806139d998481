/*
 * Watches the application's events for the first paint of a top-level window, then queues one line
 * for standard output and ignores later paints.
 */
#include "FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void FirstPaintProbe::InstallIfAsked(QCoreApplication& application) {
    // A variable that is set but empty counts as not set.
    if (qEnvironmentVariableIsEmpty("ORVANE_FIRST_PAINT")) return;
    application.installEventFilter(new FirstPaintProbe(&application));
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!m_bTold && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        m_bTold = true;
        // the line goes out once this paint has been handled and its pixels flushed
        const QByteArray line = QByteArray("first-paint ") + watched->metaObject()->className() + '\n';
        QTimer::singleShot(0, [line] {
            std::fputs(line.constData(), stdout);
            std::fflush(stdout);
        });
    }
    // The base filter returns false, so the paint still reaches its window.
    return QObject::eventFilter(watched, event);
}
