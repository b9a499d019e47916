/* Loaded with LD_PRELOAD, makes every fsync and fdatasync of the process
   take VELLORA_FSYNC_DELAY_MS milliseconds more (100 when unset): a disk
   that a build is writing to at the same time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void pause_a_while(void) {
    const char* v = getenv("VELLORA_FSYNC_DELAY_MS");
    long ms = v ? atol(v) : 100;
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    pause_a_while();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    pause_a_while();
    return real(fd);
}
