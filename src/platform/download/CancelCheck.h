#pragma once
// Asked between the pieces of long work on a transfer's file (its signature check and the
// check of what it is, over up to 512 MiB): true once the transfer has been cancelled, which
// ends the work at the next piece, so that whoever cancels waits for one piece at most.

#include <functional>

namespace lanpo::download {

using CancelCheck = std::function<bool()>;

}  // namespace lanpo::download
