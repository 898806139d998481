// Where popups open, from the parent's screen rectangle and the popup's size.
// Divisions truncate.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Centred across the parent, at the upper third of its height.
QPoint CentredUpperThird(const QRect& parent, QSize size);

// Above the parent, 70 pixels in from its left edge; below it when the popup
// would reach the top of the screen (its top at 0 or above).
QPoint AboveParent(const QRect& parent, QSize size);
