#pragma once

#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowDefinition.h"
#include "platform/WindowEvents.h"
#include "platform/qt/windows/WindowShape.h"

class QAbstractButton;
class QKeyEvent;
class QTimer;

namespace lanpo::qt::browser {
class BrowserContext;
}  // namespace lanpo::qt::browser

namespace lanpo::qt::windows {

// A borderless top-level window built from its definition: background colour and picture,
// pointer, icon and every control, reporting its events to the window's handlers.
class SkinnedWindow : public QWidget {
    Q_OBJECT

public:
    SkinnedWindow(const WindowDefinition& definition, QWidget* owner, WindowEvents* events,
                  browser::BrowserContext& browsers);

    const WindowDefinition& definition() const { return m_definition; }
    WindowEvents& events() { return *m_events; }

    QObject* control(std::string_view name) const;
    template <typename T>
    T* controlAs(std::string_view name) const {
        return dynamic_cast<T*>(control(name));
    }

    // Called when a close request was granted by the handlers.
    void setCloseAcceptedHandler(std::function<void()> handler) {
        m_closeAccepted = std::move(handler);
    }
    // Moves the window with the pointer until the left button is released, for window
    // systems that cannot take over the move themselves.
    void beginManualMove();

    std::uint32_t styleWord() const { return m_styleWord; }
    void setStyleWord(std::uint32_t style);

    // Cuts the window to `shape` (window coordinates): outside it the desktop behind shows and
    // the pointer reaches whatever lies there.
    void setShape(const WindowShape& shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildControls(browser::BrowserContext& browsers);
    void arrangeKeyboardFocus();
    void offerMenuToKeyboard();
    // The control at `index` of the definition's Tab order, or null.
    QWidget* tabStop(std::size_t index) const;
    void moveFocusAmongTabStops(int step);
    void addControl(std::string_view name, QObject* control);
    // The button of the definition that `event` clicks, or null.
    QAbstractButton* buttonForKey(const QKeyEvent& event) const;
    void cutOutsideOfShape();
    void applyNativeShape();
    void takeBackRefusedMinimise();

    WindowDefinition m_definition;
    WindowEvents* m_events;
    std::map<std::string, QObject*, std::less<>> m_controls;
    QPixmap m_backgroundPicture;
    QSize m_lastSize;
    WindowShape m_shape;  // empty: the whole window
    QPainterPath m_clip;  // the shape at the screen's ratio, for the painter
    std::vector<QPointer<QWidget>> m_cutOuts;
    std::uint32_t m_styleWord;
    std::function<void()> m_closeAccepted;
    bool m_manualMove = false;
    bool m_controlsHiddenByMinimise = false;
    QPoint m_moveOffset;
};

}  // namespace lanpo::qt::windows
