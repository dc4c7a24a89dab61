#pragma once
// FrameTarget: a picture the renderer draws into: an RGBA8 colour texture with a 24-bit depth
// buffer behind one framebuffer. The screen is one (presented by copying it to the window), and
// so is every render texture a camera draws into.

#include "app/gl/Gl.h"

#include <cstdint>
#include <vector>

namespace app::gl {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Makes the target this size (at least 1 x 1), keeping it when the size is unchanged. The
    /// picture is undefined after a change.
    void Resize(int widthPixels, int heightPixels);
    /// Binds the framebuffer and sets the viewport to the whole target.
    void Bind() const;
    /// RGBA rows from the bottom up, as last drawn.
    std::vector<uint8_t> Read() const;

    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    GLuint colorTexture() const { return color; }
    GLuint framebuffer() const { return fbo; }

private:
    void Release();

    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};

}  // namespace app::gl
