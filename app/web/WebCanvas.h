#pragma once
// WebCanvas: the page's <canvas id="canvas"> with its WebGL 2 context, the browser's counterpart of
// the desktop window. Its drawing buffer follows the canvas's size on the page times the screen's
// pixel density, and the game's picture is placed into it as into the window (PlayArea).

#include "app/gl/FrameTarget.h"

#include <memory>
#include <string>

namespace app {

class WebCanvas;

struct WebCanvasOpen {
    std::unique_ptr<WebCanvas> canvas;
    std::string error;  // empty when canvas is set
};

class WebCanvas {
public:
    static constexpr const char* Selector = "#canvas";

    /// Makes the WebGL 2 context current; an error text naming what failed otherwise.
    [[nodiscard]] static WebCanvasOpen Open();
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Sets the drawing buffer to the canvas's page size times the pixel density; true when it changed.
    bool FollowPageSize();
    /// Copies the picture into the canvas's play area, with bars beside it on a wide page.
    void Present(const gl::FrameTarget& picture);
    int pixelWidth() const { return width; }
    int pixelHeight() const { return height; }
    /// Drawing-buffer pixels per CSS pixel.
    float pixelScale() const { return density; }

private:
    WebCanvas() = default;

    int context = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int width = 0;
    int height = 0;
    float density = 1.0f;
};

}  // namespace app
