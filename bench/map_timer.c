/* map_timer: starts a program and prints, in milliseconds, the time from the
 * fork to the first MapNotify of a top-level window on the display, then ends
 * the program and prints its peak resident set in kilobytes:
 *   map_timer PROGRAM [ARG]...      ->  "<ms> <peak-rss-kb>"
 * It listens on the root window for SubstructureNotify before forking, so no
 * map can be missed, and reads the peak RSS (VmHWM) just before ending the
 * program, once its window is up. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The peak resident set of a running process, from /proc. */
static long peak_rss_kb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long kb = -1;
    if (!f)
        return kb;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: map_timer PROGRAM [ARG]...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "map_timer: no display\n");
        return 1;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double mapped = -1;
    const int fd = ConnectionNumber(d);
    while (mapped < 0 && now_ms() - start < 20000) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type == MapNotify && mapped < 0)
                mapped = now_ms() - start;
        }
        if (mapped >= 0)
            break;
        if (waitpid(pid, NULL, WNOHANG) == pid) {
            fprintf(stderr, "map_timer: %s ended before mapping a window\n", argv[1]);
            return 1;
        }
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 50);
    }
    const long rss = peak_rss_kb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    if (mapped < 0) {
        fprintf(stderr, "map_timer: no window mapped in 20 s\n");
        return 1;
    }
    printf("%.1f %ld\n", mapped, rss);
    return 0;
}
