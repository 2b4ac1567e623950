#pragma once

#include <QAccessibleInterface>
#include <QObjectList>

namespace lanpo::qt::accessibility {

// The program as a screen reader finds it: its windows, and while it is open the popup menu
// of a tray icon, which Qt leaves out of the tree (a popup is no window of its own there).
// The helper windows the browser engine renders pages in are no windows of the program and
// are left out.
class AccessibleApplication : public QAccessibleInterface {
public:
    bool isValid() const override { return true; }
    QObject* object() const override;
    QWindow* window() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    // The objects of the windows listed, top-level windows in Qt's order.
    static QObjectList windows();
};

}  // namespace lanpo::qt::accessibility
