#include "platform/qt/browser/UserInputWatch.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace lanpo::qt::browser {

namespace {

bool isPress(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            return key != Qt::Key_Escape && key != Qt::Key_Shift && key != Qt::Key_Control &&
                   key != Qt::Key_Alt && key != Qt::Key_Meta && key != Qt::Key_AltGr;
        }
        default:
            return false;
    }
}

}  // namespace

UserInputWatch::UserInputWatch(QWidget* view, std::function<void()> onPress, QObject* parent)
    : QObject(parent), m_onPress(std::move(onPress)) {
    watch(view);
}

void UserInputWatch::watch(QObject* object) {
    if (!object->isWidgetType()) return;
    object->installEventFilter(this);
    for (QObject* child : object->children()) watch(child);
}

bool UserInputWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
    } else if (isPress(event)) {
        m_onPress();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lanpo::qt::browser
