#pragma once
// Where a dialog opens over its owner: centred on it, but always wholly on a screen. A
// dialog cut by the screen's edge can leave its owner blocked with no button to press.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace lanpo::qt::windows {

// The top-left corner for a dialog of `dialog` size over `owner` (its frame, in global
// coordinates). `availableAreas` are the screens' areas free of panels. The dialog goes on
// the screen that holds most of its owner (the nearest one when the owner is off every
// screen), centred on the owner and then moved inside that screen's area; a dialog larger
// than the area keeps its top-left corner on it.
QPoint dialogPosition(const QRect& owner, QSize dialog, const QList<QRect>& availableAreas);

}  // namespace lanpo::qt::windows
