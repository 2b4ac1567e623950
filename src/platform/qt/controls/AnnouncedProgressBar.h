#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

#include "platform/qt/accessibility/AnnouncementPace.h"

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

    static constexpr std::int64_t kAnnouncementIntervalMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void announce();

    int m_position = 0;
    accessibility::AnnouncementPace m_pace{kAnnouncementIntervalMs};
    QElapsedTimer m_clock;
};

}  // namespace lanpo::qt::controls
