#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace lanpo::desktop::mpris {

// The object the page's relay script reaches over the web channel. It lives in a script
// world of the client's own, which the page's scripts cannot enter; even so, it only takes
// reports (checked by the bridge) and hands out commands.
class PageEndpoint : public QObject {
    Q_OBJECT

public:
    PageEndpoint(std::function<void(const QString&)> onReport, QObject* parent);

    Q_INVOKABLE void report(const QString& json);

signals:
    // action: play, pause, stop, seekto (value: seconds), nexttrack, previoustrack, volume
    // (value: 0 to 1), or sync (report again).
    void command(const QString& action, double value);

private:
    std::function<void(const QString&)> m_onReport;
};

}  // namespace lanpo::desktop::mpris
