/*
 * Reads and writes properties of a window's named controls by asking the window for a control of
 * the Qt type each needs; a missing window or a control of another type makes readers return empty
 * or 0 and writers do nothing.
 */
#include "platform/qt/windows/ControlAccess.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "platform/qt/Conversions.h"
#include "platform/qt/controls/AnnouncedProgressBar.h"
#include "platform/qt/windows/SkinnedWindow.h"

namespace lanpo::qt::windows {

namespace {

// Folds the null-window check into the typed lookup, so each accessor below tests only one
// pointer.
template <typename T>
T* find(const SkinnedWindow* window, std::string_view name) {
    return window == nullptr ? nullptr : window->controlAs<T>(name);
}

}  // namespace

std::string caption(const SkinnedWindow* window, std::string_view control) {
    // A label is tried before a button; a name matching neither reads as an empty string.
    if (const auto* label = find<QLabel>(window, control)) return toStdString(label->text());
    if (const auto* button = find<QAbstractButton>(window, control)) {
        return toStdString(button->text());
    }
    return {};
}

void setCaption(SkinnedWindow* window, std::string_view control, std::string_view text) {
    if (auto* label = find<QLabel>(window, control)) {
        label->setText(toQString(text));
    } else if (auto* button = find<QAbstractButton>(window, control)) {
        button->setText(toQString(text));
    }
}

int position(const SkinnedWindow* window, std::string_view progressBar) {
    const auto* bar = find<controls::AnnouncedProgressBar>(window, progressBar);
    return bar == nullptr ? 0 : bar->position();
}

void setPosition(SkinnedWindow* window, std::string_view progressBar, int position) {
    if (auto* bar = find<controls::AnnouncedProgressBar>(window, progressBar)) {
        bar->setPosition(position);
    }
}

void setDisabled(SkinnedWindow* window, std::string_view control, bool disabled) {
    if (auto* widget = find<QWidget>(window, control)) widget->setDisabled(disabled);
}

void setTimerInterval(SkinnedWindow* window, std::string_view timer, int ms) {
    auto* target = find<QTimer>(window, timer);
    if (target == nullptr) return;
    // Zero or less stops the timer; a positive interval restarts it from zero, even if it was
    // already running.
    if (ms <= 0) {
        target->stop();
    } else {
        target->start(ms);
    }
}

int selectedItemValue(const SkinnedWindow* window, std::string_view comboBox) {
    const auto* combo = find<QComboBox>(window, comboBox);
    // With no current item or data that is not a number, QVariant::toInt gives 0.
    return combo == nullptr ? 0 : combo->currentData().toInt();
}

}  // namespace lanpo::qt::windows
