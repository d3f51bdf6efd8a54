/* Public interface of the start-and-wait library: the exports a caller
   finds with dlsym and the request record it passes to UTPROC. */
#ifndef JOTHNK16_H
#define JOTHNK16_H

#include <stdint.h>

#if defined(__cplusplus)
extern "C" {
#endif

#define JOTHNK16_EXPORT __attribute__((visibility("default")))

/* What UTPROC function 1 reads. showMode is accepted and ignored: a
   terminal program has no window to show. */
typedef struct JoThunkRequest {
    const char* commandLine;
    int16_t showMode;
} JoThunkRequest;

enum { JOTHNK16_RUN_AND_WAIT = 1 };

/* Any code pointer; the library keeps it and never calls it. */
typedef void (*JoThunkCallback)(void);

typedef int (*JoLibMainFn)(void);
typedef int (*JoWepFn)(int16_t exitCode);
typedef int32_t (*JoUtInitFn)(JoThunkCallback callback, void* buffer);
typedef int32_t (*JoUtProcFn)(void* request, uint32_t function);

JOTHNK16_EXPORT int LIBMAIN(void);
JOTHNK16_EXPORT int WEP(int16_t exitCode);
JOTHNK16_EXPORT int32_t UTINIT(JoThunkCallback callback, void* buffer);
/* Function 1: start the program the request names and return 1 once it has
   ended, or 0 if it cannot be started. Any other function: -1. */
JOTHNK16_EXPORT int32_t UTPROC(void* request, uint32_t function);

#if defined(__cplusplus)
}
#endif

#endif
