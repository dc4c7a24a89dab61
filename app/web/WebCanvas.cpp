/*
 * Opens a WebGL 2 context on the page's canvas, keeps its drawing buffer in step with the page,
 * and copies finished pictures into it. Open records a first size; later page changes are noticed
 * only when FollowPageSize is called. Present places the picture by the size last recorded there.
 * The context is destroyed together with the object.
 */
#include "app/web/WebCanvas.h"

#include "app/gl/Gl.h"
#include "app/window/PlayArea.h"

#include <emscripten/html5.h>

#include <cmath>

namespace app {

WebCanvasOpen WebCanvas::Open() {
    std::unique_ptr<WebCanvas> self(new WebCanvas());
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;             // the game's own picture is multisampled already
    attributes.preserveDrawingBuffer = EM_TRUE;  // the tests read the canvas back after a frame
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(Selector, &attributes);
    // A handle of zero or less means failure. The member context is still 0 then, so the
    // destructor has nothing to destroy.
    if (context <= 0) return {nullptr, "this browser gives the page no WebGL 2 context"};
    emscripten_webgl_make_context_current(context);
    self->context = static_cast<int>(context);
    self->FollowPageSize();
    return {std::move(self), {}};
}

WebCanvas::~WebCanvas() {
    if (context > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context));
}

bool WebCanvas::FollowPageSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(Selector, &cssWidth, &cssHeight);
    density = static_cast<float>(emscripten_get_device_pixel_ratio());
    if (density <= 0) density = 1.0f;
    // 390 CSS pixels at a density of 2.5 make 975 buffer pixels; a canvas with no size on the page
    // still gets 1.
    const int newWidth = std::max(1, static_cast<int>(std::lround(cssWidth * density)));
    const int newHeight = std::max(1, static_cast<int>(std::lround(cssHeight * density)));
    // Setting a canvas's size clears its drawing buffer, even when the numbers are the same, so an
    // unchanged size stops here.
    if (newWidth == width && newHeight == height) return false;
    width = newWidth;
    height = newHeight;
    emscripten_set_canvas_element_size(Selector, width, height);
    return true;
}

void WebCanvas::Present(const gl::FrameTarget& picture) {
    const PlayArea area = PlayArea::Fit(width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(PlayArea::BarRgb[0] / 255.0f, PlayArea::BarRgb[1] / 255.0f, PlayArea::BarRgb[2] / 255.0f, 1.0f);
    // The whole canvas is cleared first because the copy below covers only the play area; what it
    // leaves is the bars.
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer());
    glBlitFramebuffer(0, 0, picture.width(), picture.height(), area.x, area.y, area.x + area.width,
                      area.y + area.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The browser shows the drawing buffer when the frame's callback returns.
}

}  // namespace app
