#pragma once

#include <QProgressBar>

#include "platform/qt/Pace.h"

namespace lanpo::qt::controls {

// A progress bar that shows every position at once but tells screen readers of its changes
// at most twice a second: its value (what a screen reader reads, and what Qt announces on
// every change) and its percentage, as its description, follow the shown position at that
// pace.
class AnnouncedProgressBar : public QProgressBar {
public:
    explicit AnnouncedProgressBar(QWidget* parent);

    int position() const { return m_position; }
    void setPosition(int position);

    static constexpr qint64 kAnnouncementIntervalMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_position = 0;
    PaceTimer m_announcements{kAnnouncementIntervalMs, [this] { setValue(m_position); }};
};

}  // namespace lanpo::qt::controls
