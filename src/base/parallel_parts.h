// Work split into parts that may run at the same time: a few threads kept
// for the program's life take parts while the calling thread takes its own,
// and the call returns when every part is done. Parts must not touch what
// another part writes; they may read anything the caller does not change
// meanwhile (the caller waits, so nothing it owns changes).
#pragma once

#include <functional>

namespace hv {

// How many parts may run at once: the calling thread and the helpers (1 on
// a single-core machine).
int partThreads();

// Runs part(0) .. part(parts - 1), each once, on this thread and the
// helpers, and returns when all have finished. When a part throws, the
// parts not yet started are skipped and the first exception is thrown here
// once the running ones are done. A call made while another is running
// (from a part, or from another thread) runs its parts on its own thread.
void runParts(int parts, const std::function<void(int)>& part);

}  // namespace hv
