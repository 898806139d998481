/*
 * Works out Tab order from the live widget tree on each call, caching nothing, so moved, hidden or
 * disabled controls count at once. NextTabStop steps through the list that TabStopsInVisualOrder
 * filters and sorts.
 */
#include "VisualFocusOrder.h"

#include <QWidget>
#include <algorithm>
#include <tuple>

namespace {

bool IsTabStop(const QWidget& control, const QWidget& window) {
    // findChildren also descends into child dialogs; the window() test drops their controls.
    return control.window() == &window && (control.focusPolicy() & Qt::TabFocus) && control.isVisible() &&
           control.isEnabled();
}

// Where the eye meets `control`: the window's child it belongs to, then its own
// place inside that child.
std::tuple<int, int, int, int> VisualPlace(const QWidget& control, const QWidget& window) {
    const QWidget* region = &control;
    while (region->parentWidget() != nullptr && region->parentWidget() != &window)
        region = region->parentWidget();
    const QPoint inRegion = region == &control ? QPoint() : control.mapTo(region, QPoint());
    // Rows compare by exact pixel: y 10, x 200 comes before y 11, x 0.
    return {region->y(), region->x(), inRegion.y(), inRegion.x()};
}

}  // namespace

std::vector<QWidget*> TabStopsInVisualOrder(const QWidget& window) {
    std::vector<QWidget*> stops;
    for (QWidget* control : window.findChildren<QWidget*>())
        if (IsTabStop(*control, window)) stops.push_back(control);
    // Stable, so controls at equal places keep their findChildren order.
    std::stable_sort(stops.begin(), stops.end(), [&window](const QWidget* a, const QWidget* b) {
        return VisualPlace(*a, window) < VisualPlace(*b, window);
    });
    return stops;
}

QWidget* NextTabStop(const QWidget& window, const QWidget* current, bool forward) {
    const std::vector<QWidget*> stops = TabStopsInVisualOrder(window);
    if (stops.empty()) return nullptr;
    const auto at = std::find(stops.begin(), stops.end(), current);
    if (at == stops.end()) return forward ? stops.front() : stops.back();
    const size_t index = size_t(at - stops.begin());
    // Adding the size before subtracting keeps the unsigned index from wrapping: back from 0 of 3
    // gives (0 + 3 - 1) % 3 = 2.
    return stops[forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size()];
}
