/* Preloaded into a program started by the start-up benchmarks: at the Nth
 * SDL_GL_SwapWindow (CORVELLE_PROBE_SWAPS, default 1) it writes the monotonic
 * clock in nanoseconds to the file descriptor CORVELLE_PROBE_FD and ends the
 * process at once, so what is timed is the way to that frame and nothing of
 * the teardown after it. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*) = NULL;
    static int swaps = 0;
    if (!real) real = (void (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real) real(window);
    const char* wanted = getenv("CORVELLE_PROBE_SWAPS");
    const char* fd = getenv("CORVELLE_PROBE_FD");
    if (++swaps < (wanted ? atoi(wanted) : 1) || !fd) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    if (write(atoi(fd), &ns, sizeof ns) != (ssize_t)sizeof ns) _exit(3);
    _exit(0);
}
