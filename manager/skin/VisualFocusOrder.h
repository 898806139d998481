// The order in which Tab walks a skinned window: its controls as the eye reads
// them, panel by panel. Controls are placed by pixel and created in the order
// their dialogs set them up, so the order of creation says nothing about it.
#pragma once

#include <vector>

class QWidget;

// Every control of `window` that Tab can reach now (shown, enabled, taking
// the focus by Tab), top to bottom and left to right: first by the window's own
// child that holds it (a panel, or the control itself), then within that child.
std::vector<QWidget*> TabStopsInVisualOrder(const QWidget& window);

// The tab stop after (or before) `current` in that order, wrapping round; the
// first (or last) one when `current` is none of them; null when there is none.
QWidget* NextTabStop(const QWidget& window, const QWidget* current, bool forward);
