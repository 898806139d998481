#include "CaptionLookup.h"

#include <QWidget>
#include <limits>

#include "CButtonST.h"

namespace {

// How far below a caption's bottom the control it names may start; the delay
// fields sit right under their labels, lists up to a scroll arrow under their titles.
constexpr int kMostGap = 48;

bool IsCaption(const QObject* object) {
    const auto* caption = qobject_cast<const CButtonST*>(object);
    return caption != nullptr && !caption->Acts() && !caption->isHidden() && !caption->text().isEmpty();
}

// Distance from a caption to the control it may name, or -1 where it cannot.
int CaptionDistance(const QRect& caption, const QRect& control) {
    const bool overlapsAcross = caption.left() < control.right() && control.left() < caption.right();
    const bool overlapsDown = caption.top() < control.bottom() && control.top() < caption.bottom();
    if (overlapsAcross && caption.bottom() <= control.top() + 1 &&
        control.top() - caption.bottom() <= kMostGap)
        return control.top() - caption.bottom();
    if (overlapsDown && caption.right() <= control.left() + 1 && control.left() - caption.right() <= kMostGap)
        return control.left() - caption.right();
    return -1;
}

}  // namespace

QString NearestCaptionText(const QWidget& control) {
    const QWidget* parent = control.parentWidget();
    if (parent == nullptr) return {};
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QObject* child : parent->children()) {
        if (child == &control || !IsCaption(child)) continue;
        const auto* caption = static_cast<const CButtonST*>(child);
        const int distance = CaptionDistance(caption->geometry(), control.geometry());
        if (distance >= 0 && distance < bestDistance) {
            bestDistance = distance;
            best = caption->text();
        }
    }
    return best;
}

QString TitleCaptionText(const QWidget& panel) {
    const CButtonST* title = nullptr;
    for (const QObject* child : panel.children()) {
        if (!IsCaption(child)) continue;
        const auto* caption = static_cast<const CButtonST*>(child);
        if (title == nullptr || caption->y() < title->y() ||
            (caption->y() == title->y() && caption->x() < title->x()))
            title = caption;
    }
    return title != nullptr ? title->text() : QString();
}
