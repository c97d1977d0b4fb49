// Reference injector: plays a script of timed input events through XTEST, each at its absolute deadline
// on CLOCK_MONOTONIC, and logs when it sent what.
//
//   injector SCRIPT [LOG]
//
// Script lines: "OFFSET_MS move X Y", "OFFSET_MS button down|up N", "OFFSET_MS key down|up KEYSYM"
// (offsets may be fractional; '#' starts a comment). Log lines: "T_NS kind args", T_NS on CLOCK_MONOTONIC.
// Every event is ended with XSync, so the server has handled it (and flushed recorded data to any
// RECORD client) before the next deadline.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum kind { MOVE, BUTTON, KEY };

struct event {
    long long offsetNs;
    enum kind kind;
    int down;      // button and key
    int a, b;      // move: x y; button: number; key: keycode
    char name[32]; // key: keysym name, for the log
};

static long long nowNs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Sleeps to 2 ms before the deadline and spins the rest: a sleeping process can wake milliseconds late.
static void waitUntil(long long deadlineNs) {
    long long wakeNs = deadlineNs - 2000000LL;
    struct timespec ts = {wakeNs / 1000000000LL, wakeNs % 1000000000LL};
    if (wakeNs > nowNs())
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, NULL) == EINTR) {
        }
    while (nowNs() < deadlineNs) {
    }
}

static int parseLine(Display* dpy, const char* line, struct event* ev) {
    double offsetMs;
    char kind[16], dir[16], arg[32];
    int x, y;
    if (sscanf(line, "%lf %15s", &offsetMs, kind) != 2)
        return 0;
    ev->offsetNs = (long long)(offsetMs * 1e6 + 0.5);
    if (strcmp(kind, "move") == 0 && sscanf(line, "%*f %*s %d %d", &x, &y) == 2) {
        ev->kind = MOVE;
        ev->a = x;
        ev->b = y;
        return 1;
    }
    if (sscanf(line, "%*f %*s %15s %31s", dir, arg) != 2)
        return -1;
    ev->down = strcmp(dir, "down") == 0;
    if (!ev->down && strcmp(dir, "up") != 0)
        return -1;
    if (strcmp(kind, "button") == 0) {
        ev->kind = BUTTON;
        ev->a = atoi(arg);
        return ev->a > 0 ? 1 : -1;
    }
    if (strcmp(kind, "key") == 0) {
        KeySym sym = XStringToKeysym(arg);
        ev->kind = KEY;
        ev->a = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        snprintf(ev->name, sizeof ev->name, "%s", arg);
        return ev->a != 0 ? 1 : -1;
    }
    return -1;
}

static struct event* readScript(Display* dpy, const char* path, size_t* count) {
    FILE* f = fopen(path, "r");
    if (!f) {
        perror(path);
        return NULL;
    }
    size_t cap = 1024, n = 0;
    struct event* evs = malloc(cap * sizeof *evs);
    char line[256];
    for (int lineNo = 1; fgets(line, sizeof line, f); ++lineNo) {
        char* hash = strchr(line, '#');
        if (hash)
            *hash = '\0';
        if (n == cap)
            evs = realloc(evs, (cap *= 2) * sizeof *evs);
        int r = parseLine(dpy, line, &evs[n]);
        if (r < 0) {
            fprintf(stderr, "%s:%d: cannot read: %s", path, lineNo, line);
            fclose(f);
            free(evs);
            return NULL;
        }
        n += (size_t)r;
    }
    fclose(f);
    *count = n;
    return evs;
}

static void sendEvent(Display* dpy, const struct event* ev) {
    switch (ev->kind) {
    case MOVE:
        XTestFakeMotionEvent(dpy, -1, ev->a, ev->b, CurrentTime);
        break;
    case BUTTON:
        XTestFakeButtonEvent(dpy, (unsigned)ev->a, ev->down, CurrentTime);
        break;
    case KEY:
        XTestFakeKeyEvent(dpy, (unsigned)ev->a, ev->down, CurrentTime);
        break;
    }
    XSync(dpy, False);
}

static void logEvent(FILE* log, long long t, const struct event* ev) {
    const char* dir = ev->down ? "down" : "up";
    switch (ev->kind) {
    case MOVE:
        fprintf(log, "%lld move %d %d\n", t, ev->a, ev->b);
        break;
    case BUTTON:
        fprintf(log, "%lld button %s %d\n", t, dir, ev->a);
        break;
    case KEY:
        fprintf(log, "%lld key %s %s\n", t, dir, ev->name);
        break;
    }
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: %s SCRIPT [LOG]\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "injector: cannot open display\n");
        return 1;
    }
    int evBase, errBase, major, minor;
    if (!XTestQueryExtension(dpy, &evBase, &errBase, &major, &minor)) {
        fprintf(stderr, "injector: no XTEST extension\n");
        return 1;
    }
    size_t n = 0;
    struct event* evs = readScript(dpy, argv[1], &n);
    if (!evs)
        return 1;
    FILE* log = argc == 3 ? fopen(argv[2], "w") : NULL;
    if (argc == 3 && !log) {
        perror(argv[2]);
        return 1;
    }
    // Send-times are kept in memory and written after the last event, so no file I/O sits in the loop.
    long long* sent = malloc((n ? n : 1) * sizeof *sent);
    long long start = nowNs() + 20000000LL; // a little head room before the first deadline
    for (size_t i = 0; i < n; ++i) {
        waitUntil(start + evs[i].offsetNs);
        sendEvent(dpy, &evs[i]);
        sent[i] = nowNs();
    }
    if (log) {
        fprintf(log, "# start %lld\n", start);
        for (size_t i = 0; i < n; ++i)
            logEvent(log, sent[i], &evs[i]);
        fclose(log);
    }
    free(sent);
    free(evs);
    XCloseDisplay(dpy);
    return 0;
}
