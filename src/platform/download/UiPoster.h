#pragma once

#include <functional>

namespace lanpo::download {

// Runs a function on the user-interface thread, later, from any thread; in the program
// QMetaObject::invokeMethod(qApp, fn, Qt::QueuedConnection).
using UiPoster = std::function<void(std::function<void()>)>;

}  // namespace lanpo::download
