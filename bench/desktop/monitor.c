// Independent input monitor: logs every device event of the X server, with the time it arrived on
// CLOCK_MONOTONIC, until SIGINT or SIGTERM.
//
//   monitor LOG
//
// LOG lines: "T_NS kind args SERVER_MS", kind and args as the injector writes them ("move X Y",
// "button down|up N", "key down|up KEYSYM"). LOG.ready is created once the server delivers data.
//
// RECORD takes two connections: the data one carries the enabled context, the control one is used to
// make a round trip every millisecond, because the server hands recorded data on only when it flushes
// output to some client, and a player that only XFlushes would otherwise reach us late. It polls without
// sleeping, so an arrival is timed when it happens rather than when the scheduler wakes us.
#define _GNU_SOURCE
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static volatile sig_atomic_t stopRequested = 0;

struct monitor {
    Display* control;
    FILE* log;
    const char* readyPath;
    int ready;
};

static long long nowNs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void onSignal(int sig) {
    (void)sig;
    stopRequested = 1;
}

static void markReady(struct monitor* m) {
    FILE* f = fopen(m->readyPath, "w");
    if (f)
        fclose(f);
    m->ready = 1;
}

static void logDeviceEvent(struct monitor* m, long long t, const xEvent* ev) {
    int type = ev->u.u.type & 0x7f;
    int x = ev->u.keyButtonPointer.rootX, y = ev->u.keyButtonPointer.rootY;
    unsigned long serverMs = ev->u.keyButtonPointer.time;
    if (type == MotionNotify) {
        fprintf(m->log, "%lld move %d %d %lu\n", t, x, y, serverMs);
    } else if (type == ButtonPress || type == ButtonRelease) {
        fprintf(m->log, "%lld button %s %d %lu\n", t, type == ButtonPress ? "down" : "up", ev->u.u.detail,
                serverMs);
    } else if (type == KeyPress || type == KeyRelease) {
        KeySym sym = XkbKeycodeToKeysym(m->control, ev->u.u.detail, 0, 0);
        const char* name = sym == NoSymbol ? NULL : XKeysymToString(sym);
        fprintf(m->log, "%lld key %s %s %lu\n", t, type == KeyPress ? "down" : "up", name ? name : "NoSymbol",
                serverMs);
    }
}

static void onRecorded(XPointer closure, XRecordInterceptData* data) {
    struct monitor* m = (struct monitor*)closure;
    long long t = nowNs();
    if (data->category == XRecordStartOfData && !m->ready)
        markReady(m);
    else if (data->category == XRecordFromServer && data->data)
        logDeviceEvent(m, t, (const xEvent*)data->data);
    XRecordFreeData(data);
}

static XRecordContext createContext(Display* control) {
    XRecordRange* range = XRecordAllocRange();
    if (!range)
        return 0;
    range->device_events.first = KeyPress;
    range->device_events.last = MotionNotify;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordContext ctx = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    XSync(control, False);
    return ctx;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s LOG\n", argv[0]);
        return 2;
    }
    Display* control = XOpenDisplay(NULL);
    Display* data = XOpenDisplay(NULL);
    if (!control || !data) {
        fprintf(stderr, "monitor: cannot open display\n");
        return 1;
    }
    int major, minor;
    if (!XRecordQueryVersion(control, &major, &minor)) {
        fprintf(stderr, "monitor: no RECORD extension\n");
        return 1;
    }
    XRecordContext ctx = createContext(control);
    if (!ctx) {
        fprintf(stderr, "monitor: cannot create the RECORD context\n");
        return 1;
    }
    size_t pathLen = strlen(argv[1]) + sizeof ".ready";
    char* readyPath = malloc(pathLen);
    snprintf(readyPath, pathLen, "%s.ready", argv[1]);
    struct monitor m = {control, fopen(argv[1], "w"), readyPath, 0};
    if (!m.log) {
        perror(argv[1]);
        return 1;
    }
    // Full buffering: the log is written in large blocks, well away from the events it times.
    setvbuf(m.log, NULL, _IOFBF, 1 << 20);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, NULL);
    sigaction(SIGTERM, &sa, NULL);

    if (!XRecordEnableContextAsync(data, ctx, onRecorded, (XPointer)&m)) {
        fprintf(stderr, "monitor: cannot enable the RECORD context\n");
        return 1;
    }
    struct pollfd pfd = {ConnectionNumber(data), POLLIN, 0};
    long long lastTrip = nowNs();
    while (!stopRequested) {
        XRecordProcessReplies(data);
        poll(&pfd, 1, 0);
        if (nowNs() - lastTrip >= 1000000LL) {
            XSync(control, False);
            lastTrip = nowNs();
        }
    }
    XRecordDisableContext(control, ctx);
    XSync(control, False);
    XRecordProcessReplies(data);
    XRecordFreeContext(control, ctx);
    fclose(m.log);
    free(readyPath);
    XCloseDisplay(data);
    XCloseDisplay(control);
    return 0;
}
