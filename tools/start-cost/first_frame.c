// Preloaded by tools/start-cost.sh into the program it measures: the first SDL_RenderPresent,
// once it has returned (the frame is on the X server), writes the time since the Unix epoch and
// the CPU time the process has used (all its threads, user and system), both in microseconds,
// to $START_COST_OUT and ends the process at once. With START_COST_HOLD set the
// process sleeps instead, so the frame can be looked at.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

void SDL_RenderPresent(void* renderer) {
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct rusage used;
    getrusage(RUSAGE_SELF, &used);
    const long long cpu = (long long)(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1000000 +
                          used.ru_utime.tv_usec + used.ru_stime.tv_usec;
    const char* out = getenv("START_COST_OUT");
    if (out) {
        FILE* f = fopen(out, "w");
        if (f) {
            fprintf(f, "%lld %lld\n", (long long)now.tv_sec * 1000000 + now.tv_nsec / 1000, cpu);
            fclose(f);
        }
    }
    if (getenv("START_COST_HOLD")) for (;;) pause();
    _exit(0);
}
