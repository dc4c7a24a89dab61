#pragma once
// InterfaceRenderer: draws the engine's interface draw list over the scene: images (plain,
// sliced, filled) with the sprite sheet's shapes and icons, raw images showing render textures,
// and texts laid out by the text system, whose glyph atlas it keeps uploaded as a one-channel
// texture. Elements inside a mask are clipped with the scissor. Everything is drawn in a few
// batches of quads in the list's order (back to front).
//
// An element inside a nested canvas whose sorting order is above its root canvas's is drawn above
// the screen's overlay cameras (over the tray's 3D copies), the rest beneath them.
//
// Needs a current GL ES 3 context; the interface system, text system and back-end must outlive it.

#include "app/gl/GlRenderBackend.h"
#include "app/gl/ShaderProgram.h"
#include "app/text/TextSystem.h"
#include "app/ui/SpriteSheet.h"
#include "engine/ui/InterfaceSystem.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class TextGraphic;
}  // namespace engine

namespace app {

class InterfaceRenderer final : public gl::OverlayPass {
public:
    struct Creation {
        std::unique_ptr<InterfaceRenderer> renderer;
        std::string error;  // empty when renderer is set
    };
    /// text may be nullptr: texts are then not drawn.
    [[nodiscard]] static Creation Create(engine::InterfaceSystem& ui, TextSystem* text, gl::GlRenderBackend& backend,
                                         SpriteSheet sprites = SpriteSheet::Standard());
    ~InterfaceRenderer() override;

    void Draw(int screenWidth, int screenHeight, gl::FrameStats& stats, gl::OverlayLayer layer) override;

private:
    struct Vertex;
    struct Segment;
    struct CachedText;
    struct Quad;

    InterfaceRenderer(engine::InterfaceSystem& ui, TextSystem* text, gl::GlRenderBackend& backend, SpriteSheet sprites);
    void LayOutTexts();
    void UploadGlyphs();
    // The graphic is the item's image or raw image (the interface's Image shares its name with
    // the engine's picture type, so this header names neither).
    void AddImage(const engine::InterfaceDrawItem& item);
    void AddRawImage(const engine::InterfaceDrawItem& item);
    void AddText(const engine::InterfaceDrawItem& item, const engine::TextGraphic& graphic);
    void AddQuad(const Quad& quad);
    void DrawItems(const std::vector<engine::InterfaceDrawItem>& list, gl::FrameStats& stats);
    void Flush(gl::FrameStats& stats);
    void WarnOnce(const std::string& text);

    engine::InterfaceSystem& ui;
    TextSystem* text;
    gl::GlRenderBackend& backend;
    SpriteSheet sheet;

    std::unique_ptr<gl::ShaderProgram> program;
    GLint screenSize = -1;
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    std::size_t indexCapacity = 0;  // quads the index buffer covers
    GLuint spriteTexture = 0;
    GLuint glyphTexture = 0;
    uint64_t glyphRevision = ~0ull;
    int glyphWidth = 0, glyphHeight = 0;

    std::vector<engine::InterfaceDrawItem> items;  // reused every frame
    std::vector<engine::InterfaceDrawItem> above;  // the frame's items drawn above the overlay cameras
    std::vector<Vertex> vertices;
    std::vector<Segment> segments;
    std::unordered_map<const engine::TextGraphic*, CachedText> texts;
    std::set<std::string, std::less<>> warned;
    int screenPixelsWide = 0, screenPixelsHigh = 0;
    uint64_t frame = 0;
};

}  // namespace app
