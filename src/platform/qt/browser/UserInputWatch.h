#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lanpo::qt::browser {

// Hears the user's presses in a view: a mouse button, a touch, or a key that does something
// (not Escape, not a modifier alone), the input that counts as the user's hand in
// Chromium. The engine draws the page in a child widget of the view, made anew when the
// page's process is, so the watch follows the view's children as they come.
class UserInputWatch : public QObject {
public:
    // Goes with `parent` (the page the presses are for).
    UserInputWatch(QWidget* view, std::function<void()> onPress, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    std::function<void()> m_onPress;
};

}  // namespace lanpo::qt::browser
