// Start-up measurement aid. When the environment variable ORVANE_FIRST_PAINT is
// set, the program writes one line "first-paint <class>" to standard output as
// soon as its first top-level window has been painted, <class> naming that
// window's class. Without the variable nothing is installed.
#pragma once

#include <QObject>

class QCoreApplication;

class FirstPaintProbe : public QObject {
public:
    static void InstallIfAsked(QCoreApplication& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FirstPaintProbe(QObject* parent) : QObject(parent) {}
    bool m_bTold = false;
};
