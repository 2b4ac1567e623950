#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "desktop/mpris/PageCommand.h"
#include "desktop/mpris/PageSnapshot.h"

class QWidget;

namespace lanpo::desktop::mpris {

// The player page's playback as the media controls see it: what the page reports, and the
// commands it is sent. Made by the browser engine's module (the bridge needs the engine),
// for a view of that module; it goes with the view's page.
class MediaLink : public QObject {
public:
    virtual void setSnapshotHandler(std::function<void(const PageSnapshot&)> handler) = 0;
    virtual void send(const PageCommand& command) = 0;

protected:
    explicit MediaLink(QObject* page) : QObject(page) {}
};

// The module's entry: the link to the page of `view`, which plays for the desktop while it
// shows the site of `webHost` (the service's web host), or nullptr when `view` is no browser
// view.
using MediaLinkEntry = MediaLink* (*)(QWidget* view, const QString& webHost);
inline constexpr char kMediaLinkEntry[] = "lanpoMediaLink";

}  // namespace lanpo::desktop::mpris
