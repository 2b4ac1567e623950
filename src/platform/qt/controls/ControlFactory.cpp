/*
 * Turns one control definition into its Qt object and wires the events it reports to the window's
 * handlers. createControl makes timers itself, since they are not widgets. For every other kind,
 * createWidget picks a builder by kind and returns nullptr for kinds that have no object. The
 * widget it returns is then given its name and its accessible name, and is placed with its
 * geometry, pointer, focus policy and font. Each handler link captures `events` by reference and
 * uses the window as its connection context, so a link ends when the window is destroyed.
 */
#include "platform/qt/controls/ControlFactory.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QTimer>
#include <QUrl>
#include <initializer_list>

#include "platform/qt/Conversions.h"
#include "platform/qt/DefinitionFont.h"
#include "platform/qt/browser/BrowserContext.h"
#include "platform/qt/browser/BrowserControl.h"
#include "platform/qt/controls/AnnouncedProgressBar.h"
#include "platform/qt/controls/CanvasWidget.h"
#include "platform/qt/controls/GraphicButton.h"
#include "platform/qt/controls/PictureWidgets.h"
#include "platform/qt/images/ImageLoading.h"
#include "platform/qt/images/PicturePrefetch.h"

namespace lanpo::qt::controls {

namespace {

// Shared last step for every widget: its geometry in the window, its pointer, its focus policy and
// its font.
void place(QWidget* widget, const ControlDefinition& d) {
    widget->setGeometry(d.rect.left, d.rect.top, d.rect.width, d.rect.height);
    widget->setCursor(images::cursorFor(d.pointer));
    // This only ever takes the focus away. A definition that does take focus keeps the widget's
    // own policy, so the NoFocus that GraphicButton sets in its constructor stays as it is.
    if (!d.takesFocus) widget->setFocusPolicy(Qt::NoFocus);
    // Without a font in the definition, the widget keeps the font it inherits from the window.
    if (d.font) widget->setFont(definitionFont(*d.font));
}

QString nameOf(const ControlDefinition& d) { return toQString(d.name); }

QWidget* createPictureBox(const ControlDefinition& d, QWidget* parent) {
    auto* box = new QLabel(parent);
    if (!d.picture.ends_with(".gif")) {
        box->setPixmap(images::pixmapFromResource(d.picture));
        return box;
    }
    // Animated pictures play for as long as the box exists. The box shows each frame itself,
    // fitted to the screen: a movie shown by the label would be drawn at its file's size.
    const std::string file = images::pictureFile(d.picture, images::pictureScale());
    // pictureFile gives back the plain path when the scale is 1 or no "@Nx" file exists; its
    // frames then have ratio 1. Otherwise the frames have the picture scale. Example: on a 1.5
    // screen with a 200-pixel-wide "@2x" frame, the ratio is 2 (100 logical pixels), and
    // fittedToRatio then makes it 150 pixels.
    const qreal fileScale = file == d.picture ? 1 : images::pictureScale();
    // The movie is a child of the box, so it is deleted along with it.
    auto* movie = new QMovie(toQString(file), QByteArray(), box);
    const auto show = [box, fileScale](QImage frame) {
        frame.setDevicePixelRatio(fileScale);
        box->setPixmap(
            QPixmap::fromImage(images::fittedToRatio(frame, images::screenPixelRatio())));
    };
    // The box is the connection context, so frames stop reaching `show` once the box is gone.
    QObject::connect(movie, &QMovie::frameChanged, box,
                     [movie, show] { show(movie->currentImage()); });
    // Starting decodes the first frame. Where that frame was decoded meanwhile (the
    // splash), the box shows it at once and plays from the next turn of the event loop,
    // once its window is on its way to the screen.
    if (std::optional<std::vector<QImage>> first = images::takePrefetched(file);
        first && !first->empty()) {
        show(first->front());
        // The movie is the context of this deferred call, so the start is dropped if the box and
        // its movie are destroyed before the event loop turns.
        QTimer::singleShot(0, movie, &QMovie::start);
    } else {
        movie->start();
    }
    return box;
}

// A click on the control reports it, by name, to the window's handlers.
void reportClicks(QAbstractButton* button, QWidget& window, WindowEvents& events,
                  std::string_view name) {
    // The lambda keeps its own copy of the name, so it does not depend on the lifetime of the
    // definition behind the view.
    QObject::connect(button, &QAbstractButton::clicked, &window,
                     [&events, name = std::string(name)] { events.onClicked(name); });
}

enum class TextField { No, Yes };

// The definition's text colour on the palette roles given; a text field (which shows its
// text on a background of its own) takes its background colour too.
void applyColors(QWidget* widget, const ControlDefinition& d,
                 std::initializer_list<QPalette::ColorRole> textRoles, TextField field) {
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : textRoles) {
        // A missing text colour falls back to the definition value 0, and a missing background
        // colour to 0xFFFFFF, both in the definition's RGB encoding.
        palette.setColor(role, fromDefinitionRgb(d.textColor.value_or(0)));
    }
    if (field == TextField::Yes) {
        palette.setColor(QPalette::Base, fromDefinitionRgb(d.backColor.value_or(0xFFFFFF)));
    }
    widget->setPalette(palette);
}

QWidget* createCanvas(const ControlDefinition& d, QWidget& window, WindowEvents& events) {
    // The picture is loaded at the picture scale, and that same scale is passed on, so the canvas
    // holds that many pixels per logical pixel, as its picture does.
    auto* canvas = new CanvasWidget(&window, fromDefinitionRgb(d.backColor.value_or(0)),
                                    images::imageFromResource(d.picture), images::pictureScale());
    // Each mouse report carries the canvas's definition name along with the kind and the logical
    // position.
    canvas->setMouseHandler([&events, name = std::string(d.name)](MouseEvent kind, int x, int y) {
        events.onMouse(name, kind, x, y);
    });
    std::vector<CanvasWidget::PaintedButton> buttons;
    // The painted buttons keep the definition's order, and their indices are positions in that
    // order.
    for (const PaintedButton& button : d.paintedButtons) {
        buttons.push_back({toQString(button.name), QRect(button.rect.left, button.rect.top,
                                                         button.rect.width, button.rect.height)});
    }
    canvas->setPaintedButtons(std::move(buttons));
    return canvas;
}

QWidget* createGraphicButton(const ControlDefinition& d, QWidget& window, WindowEvents& events) {
    auto* button = new GraphicButton(&window, images::pixmapFromResource(d.picture),
                                     images::pixmapFromResource(d.hoverPicture));
    reportClicks(button, window, events, d.name);
    return button;
}

QWidget* createPushButton(const ControlDefinition& d, QWidget& window, WindowEvents& events) {
    auto* button = new PicturePushButton(&window, images::pixmapFromResource(d.picture));
    button->setText(toQString(d.caption));
    reportClicks(button, window, events, d.name);
    return button;
}

QWidget* createLabel(const ControlDefinition& d, QWidget* parent) {
    auto* label = new PictureLabel(parent, images::pixmapFromResource(d.picture));
    label->setText(toQString(d.caption));
    label->setWordWrap(false);
    // Any alignment other than Right or Center gives left alignment; vertically the text is always
    // centred.
    const Qt::Alignment horizontal = d.align == Align::Right    ? Qt::AlignRight
                                     : d.align == Align::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    applyColors(label, d, {QPalette::WindowText}, TextField::No);
    return label;
}

QWidget* createComboBox(const ControlDefinition& d, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    // Each item's value is stored as the item's user data.
    for (const ComboItem& item : d.items) combo->addItem(toQString(item.text), item.value);
    // The fastest level is preselected, so a download never starts without a level.
    combo->setCurrentIndex(0);
    applyColors(combo, d, {QPalette::Text, QPalette::ButtonText}, TextField::Yes);
    // The drop-down list is a window of its own and does not inherit the colours; some
    // styles draw its items on the window colour.
    QPalette palette = combo->palette();
    // The list's Window role takes the Base colour that applyColors has just set from the
    // definition's background colour.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    combo->view()->setPalette(palette);
    return combo;
}

QWidget* createProgressBar(const ControlDefinition& d, QWidget* parent) {
    auto* bar = new AnnouncedProgressBar(parent);
    // The bar starts empty at 0, and its percentage text is never drawn.
    bar->setRange(0, d.maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget* createEditBox(const ControlDefinition& d, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    applyColors(edit, d, {QPalette::Text}, TextField::Yes);
    return edit;
}

QObject* createTimer(const ControlDefinition& d, QWidget& window, WindowEvents& events) {
    // The timer is owned by the window and is not started here.
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, &window,
                     [&events, name = std::string(d.name)] { events.onTimer(name); });
    return timer;
}

QWidget* createWidget(const ControlDefinition& d, QWidget& window, WindowEvents& events,
                      browser::BrowserContext& browsers) {
    switch (d.kind) {
        case ControlKind::Canvas:
            return createCanvas(d, window, events);
        case ControlKind::PictureBox:
            return createPictureBox(d, &window);
        case ControlKind::Browser:
            // The browser opens at the address the browser context gives for the definition's
            // start path.
            return new browser::BrowserControl(&window, browsers.address(d.startPath), browsers);
        case ControlKind::GraphicButton:
            return createGraphicButton(d, window, events);
        case ControlKind::PushButton:
            return createPushButton(d, window, events);
        case ControlKind::Label:
            return createLabel(d, &window);
        case ControlKind::ComboBox:
            return createComboBox(d, &window);
        case ControlKind::ProgressBar:
            return createProgressBar(d, &window);
        case ControlKind::EditBox:
            return createEditBox(d, &window);
        // Timers never reach this point, because createControl handles them first.
        default:
            return nullptr;
    }
}

}  // namespace

QObject* createControl(const ControlDefinition& d, QWidget& window, WindowEvents& events,
                       browser::BrowserContext& browsers) {
    if (d.kind == ControlKind::Timer) return createTimer(d, window, events);
    QWidget* widget = createWidget(d, window, events, browsers);
    if (widget == nullptr) return nullptr;
    widget->setObjectName(nameOf(d));
    // An empty accessible name leaves Qt's own accessible name in place.
    if (!d.accessibleName.empty()) widget->setAccessibleName(toQString(d.accessibleName));
    place(widget, d);
    return widget;
}

}  // namespace lanpo::qt::controls
