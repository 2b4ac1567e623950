/*
 * Turns one control definition into a Qt object owned by the window. createControl sends timers to
 * createTimer and every other kind through createWidget's switch, then names and places the
 * widget. Builders that report events pass them to the window's events() under the control's name,
 * so handlers tell controls apart by that name alone.
 */
#include "platform/qt/ControlFactory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>

#include "platform/qt/BrowserControl.h"
#include "platform/qt/CanvasWidget.h"
#include "platform/qt/Conversions.h"
#include "platform/qt/DefinitionFont.h"
#include "platform/qt/GraphicButton.h"
#include "platform/qt/ImageLoading.h"
#include "platform/qt/PictureWidgets.h"
#include "platform/qt/SkinnedWindow.h"

namespace lanpo::qt {

namespace {

using ui::ControlDefinition;
using ui::ControlKind;

QPixmap pixmap(std::string_view path) { return QPixmap::fromImage(imageFromResource(path)); }

// Applied after the widget is built, so the definition's rectangle and cursor win over any the
// constructor set; the font is set only when the definition has one.
void place(QWidget* widget, const ControlDefinition& d) {
    widget->setGeometry(d.rect.left, d.rect.top, d.rect.width, d.rect.height);
    widget->setCursor(cursorFor(d.pointer));
    // Focus is only ever taken away here; a control that takes focus keeps its class's default
    // policy.
    if (!d.takesFocus) widget->setFocusPolicy(Qt::NoFocus);
    if (d.font) widget->setFont(definitionFont(*d.font));
}

QString nameOf(const ControlDefinition& d) { return toQString(d.name); }

QWidget* createPictureBox(const ControlDefinition& d, QWidget* parent) {
    auto* box = new QLabel(parent);
    // The suffix test is case-sensitive: a picture ending ".GIF" goes through the pixmap branch.
    if (d.picture.ends_with(".gif")) {
        // Animated pictures play for as long as the box exists.
        auto* movie = new QMovie(toQString(d.picture), QByteArray(), box);
        box->setMovie(movie);
        movie->start();
    } else {
        box->setPixmap(pixmap(d.picture));
    }
    return box;
}

QWidget* createCanvas(const ControlDefinition& d, SkinnedWindow& window) {
    auto* canvas = new CanvasWidget(&window, fromDefinitionRgb(d.backColor.value_or(0)),
                                    imageFromResource(d.picture));
    // The lambda keeps its own copy of the name, so it does not rely on the definition's text
    // living as long as the control.
    const std::string name(d.name);
    canvas->setMouseHandler([&window, name](MouseEvent kind, int x, int y) {
        window.events().onMouse(name, kind, x, y);
    });
    return canvas;
}

QWidget* createGraphicButton(const ControlDefinition& d, SkinnedWindow& window) {
    auto* button = new GraphicButton(&window, pixmap(d.picture), pixmap(d.hoverPicture));
    const std::string name(d.name);
    // The window is the connection's context object, so the connection ends when the window is
    // destroyed and the captured reference is not used after that.
    QObject::connect(button, &QAbstractButton::clicked, &window,
                     [&window, name] { window.events().onClicked(name); });
    return button;
}

QWidget* createPushButton(const ControlDefinition& d, SkinnedWindow& window) {
    auto* button = new PicturePushButton(&window, pixmap(d.picture));
    button->setText(toQString(d.caption));
    const std::string name(d.name);
    QObject::connect(button, &QAbstractButton::clicked, &window,
                     [&window, name] { window.events().onClicked(name); });
    return button;
}

QWidget* createLabel(const ControlDefinition& d, QWidget* parent) {
    auto* label = new PictureLabel(parent, pixmap(d.picture));
    label->setText(toQString(d.caption));
    label->setWordWrap(false);
    // Right and Center map to their Qt flags; any other alignment is left, and the text is always
    // vertically centred.
    const Qt::Alignment horizontal = d.align == ui::Align::Right    ? Qt::AlignRight
                                     : d.align == ui::Align::Center ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, fromDefinitionRgb(d.textColor.value_or(0)));
    label->setPalette(palette);
    return label;
}

QWidget* createComboBox(const ControlDefinition& d, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    for (const ui::ComboItem& item : d.items) combo->addItem(toQString(item.text), item.value);
    // The fastest level is preselected, so a download never starts without a level.
    combo->setCurrentIndex(0);
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Text, fromDefinitionRgb(d.textColor.value_or(0)));
    palette.setColor(QPalette::ButtonText, fromDefinitionRgb(d.textColor.value_or(0)));
    palette.setColor(QPalette::Base, fromDefinitionRgb(d.backColor.value_or(0xFFFFFF)));
    combo->setPalette(palette);
    // The drop-down list is a window of its own and does not inherit the colours; some
    // styles draw its items on the window colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    // Base is copied into Window for the list's own palette, so whichever role a style paints the
    // items on, they get the control's background.
    combo->view()->setPalette(palette);
    return combo;
}

QWidget* createProgressBar(const ControlDefinition& d, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // A maximum of 0 gives Qt's busy indicator instead of a filling bar.
    bar->setRange(0, d.maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* createEditBox(const ControlDefinition& d, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, fromDefinitionRgb(d.textColor.value_or(0)));
    palette.setColor(QPalette::Base, fromDefinitionRgb(d.backColor.value_or(0xFFFFFF)));
    edit->setPalette(palette);
    return edit;
}

// The timer is neither given an interval nor started here, so it fires only once something else
// starts it.
QObject* createTimer(const ControlDefinition& d, SkinnedWindow& window) {
    auto* timer = new QTimer(&window);
    const std::string name(d.name);
    QObject::connect(timer, &QTimer::timeout, &window,
                     [&window, name] { window.events().onTimer(name); });
    return timer;
}

QWidget* createWidget(const ControlDefinition& d, SkinnedWindow& window, const QString& webHost) {
    switch (d.kind) {
        case ControlKind::Canvas:
            return createCanvas(d, window);
        case ControlKind::PictureBox:
            return createPictureBox(d, &window);
        case ControlKind::Browser:
            // Host and path are joined without a separator, so the start path carries its own
            // leading slash.
            return new BrowserControl(
                &window, QUrl(QStringLiteral("http://") + webHost + toQString(d.startPath)));
        case ControlKind::GraphicButton:
            return createGraphicButton(d, window);
        case ControlKind::PushButton:
            return createPushButton(d, window);
        case ControlKind::Label:
            return createLabel(d, &window);
        case ControlKind::ComboBox:
            return createComboBox(d, &window);
        case ControlKind::ProgressBar:
            return createProgressBar(d, &window);
        case ControlKind::EditBox:
            return createEditBox(d, &window);
        // Every kind not listed yields nullptr, Timer included; createControl catches Timer before
        // this switch.
        default:
            return nullptr;
    }
}

}  // namespace

QObject* createControl(const ControlDefinition& d, SkinnedWindow& window, const QString& webHost) {
    // A timer is no widget, so it is returned without a name, geometry or cursor.
    if (d.kind == ControlKind::Timer) return createTimer(d, window);
    QWidget* widget = createWidget(d, window, webHost);
    if (widget == nullptr) return nullptr;
    widget->setObjectName(nameOf(d));
    place(widget, d);
    return widget;
}

}  // namespace lanpo::qt
