// The library's exports: entry, exit, callback registration and requests.
#include "jothnk16.h"

#include <atomic>
#include "run_and_wait.hh"

namespace {

// Kept for the caller's sake only; nothing here calls it.
std::atomic<JoThunkCallback> savedCallback{nullptr};

}  // namespace

extern "C" {

int LIBMAIN(void) { return 1; }

int WEP(int16_t) { return 1; }

int32_t UTINIT(JoThunkCallback callback, void*) {
    savedCallback.store(callback);
    return 1;
}

int32_t UTPROC(void* request, uint32_t function) {
    if (function != JOTHNK16_RUN_AND_WAIT) return -1;
    if (request == nullptr) return 0;
    const auto* run = static_cast<const JoThunkRequest*>(request);
    // Nothing may unwind through a C caller; a start we could not even
    // prepare for is a start that failed.
    try {
        return jo::thunk16::runAndWait(run->commandLine);
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
