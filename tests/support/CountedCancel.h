#pragma once
// A transfer's cancel as long work on its file sees it: the check answers true from its
// `cancelAt`-th ask on (never when 0), and counts the asks, so that work that goes on after
// the cancel (a further piece read, hashed or unpacked) shows in the count.

#include "platform/download/CancelCheck.h"

namespace lanpo::testing {

struct CountedCancel {
    int cancelAt = 0;
    int asks = 0;

    download::CancelCheck check() {
        return [this] { return ++asks >= cancelAt && cancelAt != 0; };
    }
};

}  // namespace lanpo::testing
