#include "WebBrowserDefault.h"
#include "core/bannercheck.h"
#include "ui/ansiqt.h"
#include "webbrowser.h"

namespace {
constexpr int OutOfSight = -2000;
constexpr int Overhang = 4;

// Each sets one edge or extent and leaves the other three as they are. A negative extent is kept as
// it is: the widget is then empty and shows nothing.
void setLeft(QWidget* w, int left) {
    w->move(left, w->y());
}
void setTop(QWidget* w, int top) {
    w->move(w->x(), top);
}
void setWidth(QWidget* w, int width) {
    w->resize(width, w->height());
}
void setHeight(QWidget* w, int height) {
    w->resize(w->width(), height);
}
} // namespace

bool CheckBannerPage(TWebBrowser* Browser, int AreaWidth, int AreaHeight) {
    try {
        if (Browser->LocationURL().isEmpty())
            return false;
        const std::string markup = ansiText(Browser->BodyOuterHTML());
        if (BannerPageFailed(markup)) {
            setLeft(Browser, OutOfSight);
            setHeight(Browser, OutOfSight);
            return false;
        }
        setLeft(Browser, -Overhang);
        setTop(Browser, -Overhang);
        setWidth(Browser, AreaWidth + 2 * Overhang);
        setHeight(Browser, AreaHeight + 2 * Overhang);
        return true;
    } catch (...) {
        return false;
    }
}
