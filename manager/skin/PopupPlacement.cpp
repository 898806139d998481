/*
 * Places popups by integer arithmetic on the parent's rectangle alone.
 */
#include "PopupPlacement.h"

QPoint CentredUpperThird(const QRect& parent, QSize size) {
    return {parent.left() + parent.width() / 2 - size.width() / 2,
            parent.top() + parent.height() / 3 - size.height() / 3};
}

QPoint AboveParent(const QRect& parent, QSize size) {
    int y = parent.top() - size.height() - 10;
    // Parent top 110 and popup height 100 give y = 0, so it opens below.
    if (y <= 0) y = parent.top() + parent.height() + 10;
    return {parent.left() + 70, y};
}
