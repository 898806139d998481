// The one Qt application object a test process needs, made on first use.
#pragma once

#include <QApplication>

inline void EnsureTestApplication() {
    static int argc = 1;
    static char name[] = "orvane_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}
