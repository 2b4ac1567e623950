/*
 * Hands each report from the relay script straight to the callback given at construction,
 * unchecked here.
 */
#include "desktop/mpris/PageEndpoint.h"

namespace lanpo::desktop::mpris {

PageEndpoint::PageEndpoint(std::function<void(const QString&)> onReport, QObject* parent)
    : QObject(parent), m_onReport(std::move(onReport)) {}

void PageEndpoint::report(const QString& json) { m_onReport(json); }

}  // namespace lanpo::desktop::mpris
