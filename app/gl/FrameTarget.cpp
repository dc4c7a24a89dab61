/*
 * Owns an off-screen framebuffer with a colour texture and a depth buffer, which Resize creates,
 * Bind makes the drawing target and Read copies back to memory. Every method that touches GL, the
 * destructor included, needs the context that owns these objects to be current.
 */
#include "app/gl/FrameTarget.h"

#include <algorithm>

namespace app::gl {

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (color != 0) glDeleteTextures(1, &color);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second Release harmless and force the next Resize to build anew.
    fbo = color = depth = 0;
    pixelWidth = pixelHeight = 0;
}

void FrameTarget::Resize(int widthPixels, int heightPixels) {
    widthPixels = std::max(widthPixels, 1);
    heightPixels = std::max(heightPixels, 1);
    // The same size keeps the picture and leaves the current binding alone; a new size discards
    // the picture and leaves the new framebuffer bound.
    if (fbo != 0 && widthPixels == pixelWidth && heightPixels == pixelHeight) return;
    Release();
    pixelWidth = widthPixels;
    pixelHeight = heightPixels;

    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixelWidth, pixelHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has one level, and GL's default minifying filter expects mipmaps, so without
    // this it could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixelWidth, pixelHeight);

    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, pixelWidth, pixelHeight);
}

std::vector<uint8_t> FrameTarget::Read() const {
    std::vector<uint8_t> rgba(static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) * 4);
    // Binding 0 would read the default framebuffer instead.
    if (fbo == 0) return rgba;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // Rows must be packed without gaps to fit the vector; an alignment of 8 would pad a 3-pixel
    // row from 12 to 16 bytes. GL delivers the bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace app::gl
