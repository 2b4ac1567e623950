#pragma once

#include <QAccessibleWidget>
#include <QList>

namespace lanpo::qt::windows {
class SkinnedWindow;
}  // namespace lanpo::qt::windows

namespace lanpo::qt::accessibility {

// A window built from its definition: a frame, or a dialog when another window owns it,
// named by its title and described by the words painted into its picture. Its children are
// the controls a screen reader finds (isExposed), from top to bottom and left to right.
class AccessibleWindow : public QAccessibleWidget {
public:
    explicit AccessibleWindow(windows::SkinnedWindow* window);

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    windows::SkinnedWindow* skinnedWindow() const;
    QList<QWidget*> exposedControls() const;
};

}  // namespace lanpo::qt::accessibility
