#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

namespace lanpo::qt::controls {
class CanvasWidget;
}  // namespace lanpo::qt::controls

namespace lanpo::qt::accessibility {

// A canvas; one with buttons painted on it is a title bar named by its window's title, whose
// children are those buttons.
class AccessibleTitleBar : public QAccessibleWidget {
public:
    explicit AccessibleTitleBar(controls::CanvasWidget* canvas);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    controls::CanvasWidget* canvas() const;
    // The buttons' interfaces, made when first asked for (the canvas learns its buttons
    // after it is made). Held by Qt's register of interfaces, which ends them with the
    // program.
    const QList<QAccessible::Id>& buttons() const;
    mutable QList<QAccessible::Id> m_buttons;
};

// One painted button: a push button with the button's rectangle on the screen, whose press
// runs what a click on it runs.
class AccessiblePaintedButton : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessiblePaintedButton(controls::CanvasWidget* canvas, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

private:
    QPointer<controls::CanvasWidget> m_canvas;
    int m_index;
};

}  // namespace lanpo::qt::accessibility
