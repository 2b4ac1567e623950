#pragma once

#include <cstdint>

namespace lanpo::qt::browser {

// The user's hand on a page, counted as Chromium counts its transient user activation: a
// press of a mouse button or of a key in the page lets the page do one thing outside itself
// (open a window in the desktop's browser, save a download, leave for another site) within
// a few seconds. A timer, a script's click on a link or a frame's own wish is no such press.
class UserActivation {
public:
    // How long a press stays good for, as in Chromium.
    static constexpr std::int64_t kLifetimeMs = 5000;

    // A press at `nowMs` (a steady clock's milliseconds); a second press renews the first
    // rather than adding to it.
    void userActed(std::int64_t nowMs);
    // Whether a press within the lifetime is there and unused, without using it.
    bool isActive(std::int64_t nowMs) const;
    // Uses the press, so that one press lets the page do one thing; false when there is none.
    bool consume(std::int64_t nowMs);

private:
    std::int64_t m_actedAtMs = 0;
    bool m_unused = false;
};

}  // namespace lanpo::qt::browser
