// The web page's entry: the saves are read back from IndexedDB first, then the game starts on
// the canvas and runs in the browser's animation loop.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "web/WebPage.h"

namespace {

using Vitrok::Web::PageOptions;
using Vitrok::Web::WebPage;

// The browser calls back into the page through plain functions; this is the one page they reach.
struct Running {
    PageOptions options;
    std::unique_ptr<WebPage> page;
    std::string shown;
};

Running& TheRunning() {
    static Running running;
    return running;
}

// clang-format off
EM_JS(void, TellFailure, (const char* message), {
    if (Module.onFailure) {
        Module.onFailure(UTF8ToString(message));
    }
});
// clang-format on

void Frame(void* page) {
    static_cast<WebPage*>(page)->Frame();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* page) {
    static_cast<WebPage*>(page)->SetHidden(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* page) {
    return static_cast<WebPage*>(page)->OnMouse(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* page) {
    return static_cast<WebPage*>(page)->OnTouch(type, *event) ? EM_TRUE : EM_FALSE;
}

// A page closed or reloaded is hidden first in most browsers, not in all: leaving it is focus
// lost too, and a page the browser keeps to show again comes back as it is shown.
// clang-format off
EM_JS(void, ListenForLeaving, (), {
    window.addEventListener('pagehide', function() { Module._vitrok_set_hidden(1); });
    window.addEventListener('pageshow', function(event) {
        if (event.persisted) {
            Module._vitrok_set_hidden(document.hidden ? 1 : 0);
        }
    });
});
// clang-format on

void Listen(WebPage* page) {
    constexpr const char* canvas = "#canvas";
    emscripten_set_visibilitychange_callback(page, EM_FALSE, OnVisibility);
    emscripten_set_mousedown_callback(canvas, page, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(canvas, page, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(canvas, page, EM_FALSE, OnMouse);
    emscripten_set_touchstart_callback(canvas, page, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, page, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, page, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, page, EM_FALSE, OnTouch);
    ListenForLeaving();
}

}  // namespace

extern "C" {

// Called once the saves are read back.
EMSCRIPTEN_KEEPALIVE void vitrok_start() {
    Running& running = TheRunning();
    try {
        running.page = std::make_unique<WebPage>(running.options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vitrok: %s\n", failure.what());
        TellFailure(failure.what());
        return;
    }
    Listen(running.page.get());
    emscripten_set_main_loop_arg(Frame, running.page.get(), 0, EM_FALSE);
}

// The page is hidden (1), left, or shown again (0).
EMSCRIPTEN_KEEPALIVE void vitrok_set_hidden(int hidden) {
    if (WebPage* page = TheRunning().page.get()) {
        page->SetHidden(hidden != 0);
    }
}

// The texts and buttons on screen with their places, as JSON; for the page's tests.
EMSCRIPTEN_KEEPALIVE const char* vitrok_shown() {
    Running& running = TheRunning();
    running.shown = running.page ? running.page->Shown() : "[]";
    return running.shown.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    TheRunning().options = Vitrok::Web::ReadPageOptions(argc, argv);
    Vitrok::Web::MountSaveFolderThenStart();
    return 0;
}
