// Which caption of a skinned window names a control that has no text of its own
// (a list, an edit field): the skin places the caption above the control or to
// its left, so the nearest caption there is the one the eye reads with it.
#pragma once

#include <QString>

class QWidget;

// The text of the caption (a skin button that runs no command) nearest above or
// to the left of `control` among its siblings; empty when there is none.
QString NearestCaptionText(const QWidget& control);

// The text of the topmost caption of a window or panel: its title.
QString TitleCaptionText(const QWidget& panel);
