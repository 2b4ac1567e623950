/*
 * Places a dialog centred over its owner, then shifted into the available area of the screen the
 * owner overlaps most, or of the screen nearest the owner's centre when it overlaps none.
 */
#include "platform/qt/windows/DialogPlacement.h"

#include <algorithm>
#include <limits>

namespace lanpo::qt::windows {

namespace {

qint64 overlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 squaredDistance(const QPoint& point, const QRect& area) {
    const qint64 dx = point.x() - std::clamp(point.x(), area.left(), area.right());
    const qint64 dy = point.y() - std::clamp(point.y(), area.top(), area.bottom());
    return dx * dx + dy * dy;
}

const QRect* screenFor(const QRect& owner, const QList<QRect>& areas) {
    const QRect* best = nullptr;
    qint64 bestOverlap = 0;
    for (const QRect& area : areas) {
        if (const qint64 overlap = overlapArea(owner, area); overlap > bestOverlap) {
            best = &area;
            bestOverlap = overlap;
        }
    }
    // No screen overlaps the owner, so the nearest one by squared distance wins; ties keep the
    // first listed.
    if (best != nullptr) return best;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const QRect& area : areas) {
        if (const qint64 distance = squaredDistance(owner.center(), area); distance < nearest) {
            best = &area;
            nearest = distance;
        }
    }
    return best;
}

int keepInside(int start, int length, int areaStart, int areaLength) {
    // Pulls the start back so the span ends inside the area, then forward to the area's start,
    // which wins for a dialog longer than the area: start 1900, length 400, area 0 wide 1920 gives
    // 1520.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QPoint dialogPosition(const QRect& owner, QSize dialog, const QList<QRect>& availableAreas) {
    const QPoint centred = owner.center() - QRect(QPoint(), dialog).center();
    const QRect* area = screenFor(owner, availableAreas);
    if (area == nullptr) return centred;
    return {keepInside(centred.x(), dialog.width(), area->x(), area->width()),
            keepInside(centred.y(), dialog.height(), area->y(), area->height())};
}

}  // namespace lanpo::qt::windows
