#pragma once

#include <functional>

namespace lanpo {

// Runs a function on the user-interface thread, later, from any thread; in the program
// QMetaObject::invokeMethod(qApp, fn, Qt::QueuedConnection). The download component reports
// through one, in the program and in its module alike.
using UiPoster = std::function<void(std::function<void()>)>;

}  // namespace lanpo
