#pragma once

namespace lanpo::qt::accessibility {

// Hands Qt the program's own accessibility interfaces: the application, the windows built
// from definitions and the title bar's painted buttons. Called before the application object
// exists, so that no interface of Qt's own is made for them first.
void installAccessibility();

}  // namespace lanpo::qt::accessibility
