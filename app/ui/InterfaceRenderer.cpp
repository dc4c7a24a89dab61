/*
 * Turns the engine's list of interface items into quads and draws them with one GL program that
 * handles pictures, glyphs and shapes. A frame's first Draw call collects the items, lays out the
 * texts, uploads the glyph atlas and draws the lower items; the AboveEverything call then draws
 * those the first one set aside, using the screen size it stored. DrawItems fills the shared
 * vertices and segments through AddImage, AddRawImage, AddText and AddQuad, and Flush sends them
 * to GL. Quad positions are screen pixels with y running up from the bottom edge.
 */
#include "app/ui/InterfaceRenderer.h"

#include "app/ui/TextFit.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace app {
namespace {

// --- Shader ---

enum class Mode : int { Picture = 0, Glyph = 1, Shape = 2 };
// Added to the mode so that one float carries both: a shape with only its top corners rounded is
// sent as 2 + 4 = 6, and the shader takes 4 off again when the value is at least 3.5.
constexpr float TopCornersOnlyFlag = 4;

// Pixel positions become clip coordinates here: 0 maps to -1 and the full screen size to 1. The
// shape values are flat because they are the same at all four corners of a quad.
constexpr std::string_view VertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;   // half width, half height, corner radius, shadow width (pixels)
layout(location = 5) in vec4 aShape2;  // shadow alpha, shadow drop, outline width, mode + 4 * top corners only
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vShape2;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vShape2 = aShape2;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Box gives a signed distance in pixels, negative inside, so 0.5 - d is a one-pixel smooth edge. A
// negative radius means half the shorter side. An outline is a band inside the edge: with width 8,
// d = 0 and d = -8 both give 0 and d = -4 gives -4. The shadow is the same shape sampled higher
// up, so it appears lower. The final colour is divided by alpha because the blending in Flush
// multiplies by it again.
constexpr std::string_view FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vShape2;
uniform sampler2D uPicture;
uniform sampler2D uGlyphs;
out vec4 outColor;
const vec3 ShadowColor = vec3(0.145, 0.196, 0.290);

float Box(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float Outline(vec2 p, bool topOnly) {
    vec2 halfSize = vShape.xy;
    float radius = vShape.z < 0.0 ? min(halfSize.x, halfSize.y) : min(vShape.z, min(halfSize.x, halfSize.y));
    if (topOnly && p.y < 0.0) radius = 0.0;
    float d = Box(p, halfSize, radius);
    if (vShape2.z > 0.0) d = abs(d + vShape2.z * 0.5) - vShape2.z * 0.5;
    return d;
}

void main() {
    float flags = vShape2.w;
    bool topOnly = flags >= 3.5;
    float mode = topOnly ? flags - 4.0 : flags;
    if (mode < 0.5) {
        outColor = vColor * texture(uPicture, vUv);
    } else if (mode < 1.5) {
        outColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    } else {
        float fill = clamp(0.5 - Outline(vLocal, topOnly), 0.0, 1.0) * vColor.a;
        float shadow = 0.0;
        if (vShape.w > 0.0) {
            float d = Outline(vLocal + vec2(0.0, vShape2.y), topOnly);
            float t = 1.0 - clamp(d / vShape.w, 0.0, 1.0);
            shadow = vShape2.x * t * t * vColor.a;
        }
        float alpha = fill + shadow * (1.0 - fill);
        if (alpha <= 0.0) discard;
        outColor = vec4((vColor.rgb * fill + ShadowColor * shadow * (1.0 - fill)) / alpha, alpha);
    }
}
)";

engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace

// --- Records ---

struct InterfaceRenderer::Vertex {
    // The fields must stay in step with the attribute calls in Create and the locations in
    // VertexSource, which read them as plain floats.
    float position[2];
    float uv[2];
    float color[4];
    float local[2];
    float shape[4];
    float shape2[4];
};

// A run of consecutive quads that one draw call can cover. A picture of 0 means that no quad in it
// samples a picture so far, so it can still take on any one.
struct InterfaceRenderer::Segment {
    GLuint picture = 0;
    bool clipped = false;
    std::array<GLint, 4> scissor{};  // x, y, width, height
    std::size_t firstQuad = 0;
    std::size_t quadCount = 0;
};

// A finished layout together with the inputs it was made from; LayOutTexts compares these to
// decide whether the layout can be used again.
struct InterfaceRenderer::CachedText {
    std::string text;
    std::string family;
    float pixelSize = 0;
    float boxWidth = 0;
    TextAlign align = TextAlign::Left;
    uint64_t generation = 0;
    uint64_t frameUsed = 0;
    TextLayout layout;
    std::vector<engine::TextRun> runs;
    std::vector<uint32_t> runEnds;  // byte offset where each run ends in the laid-out text
};

/// One quad ready to become four vertices: corners bottom-left, top-left, top-right, bottom-right.
struct InterfaceRenderer::Quad {
    std::array<engine::Vec2, 4> corners;
    std::array<engine::Vec2, 4> uv;
    // Each corner's offset from the shape's centre in pixels, along the shape's own axes; the
    // shader measures its distances from the interpolated value.
    std::array<engine::Vec2, 4> local{};
    engine::Color color;
    Mode mode = Mode::Picture;
    SpriteShape shape{};
    engine::Vec2 half{0.0f};
    float radius = 0, shadow = 0, shadowDrop = 0, outline = 0;
    GLuint picture = 0;
    // Must be set before AddQuad, which reads the clip rectangle through it.
    const engine::InterfaceDrawItem* item = nullptr;
};

// --- Creation ---

InterfaceRenderer::Creation InterfaceRenderer::Create(engine::InterfaceSystem& ui, TextSystem* text,
                                                      gl::GlRenderBackend& backend, SpriteSheet sprites) {
    std::unique_ptr<InterfaceRenderer> renderer(new InterfaceRenderer(ui, text, backend, std::move(sprites)));
    gl::ShaderBuild built = gl::ShaderProgram::Build("interface", VertexSource, FragmentSource);
    // An early return destroys the half-built renderer; its unset GL names are still 0, which the
    // glDelete calls ignore.
    if (!built.program) return {nullptr, built.error};
    renderer->program = std::move(built.program);
    InterfaceRenderer& r = *renderer;
    r.screenSize = r.program->Uniform("uScreen");
    r.program->Use();
    // Sampler uniforms are set on the program in use, hence Use() first. Unit 0 holds the picture
    // and unit 1 the glyph atlas, as Flush binds them.
    glUniform1i(r.program->Uniform("uPicture"), 0);
    glUniform1i(r.program->Uniform("uGlyphs"), 1);

    glGenVertexArrays(1, &r.vertexArray);
    glBindVertexArray(r.vertexArray);
    glGenBuffers(1, &r.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, r.vertexBuffer);
    glGenBuffers(1, &r.indexBuffer);
    // The vertex array records this index buffer binding, so it has to be made while the vertex
    // array is bound; Flush then gets it back by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, local));
    attribute(4, 4, offsetof(Vertex, shape));
    attribute(5, 4, offsetof(Vertex, shape2));
    glBindVertexArray(0);

    const SpriteAtlas& atlas = r.sheet.atlas();
    glGenTextures(1, &r.spriteTexture);
    glBindTexture(GL_TEXTURE_2D, r.spriteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas.rgba.data());
    // The smaller levels are computed from level 0, so this follows the upload. The mipmapped
    // minifying filter below needs them, or the texture would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    r.sheet.ReleasePixels();  // the texture holds them now
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &r.glyphTexture);
    glBindTexture(GL_TEXTURE_2D, r.glyphTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const uint8_t blank = 0;
    // One empty pixel keeps the texture complete until real glyphs arrive. glyphWidth and
    // glyphHeight stay 0, so the first upload of an atlas with any size allocates new storage.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    if (std::string error = gl::TakeError(); !error.empty())
        return {nullptr, "the GL context refused the interface renderer's set-up: " + error};
    return {std::move(renderer), {}};
}

InterfaceRenderer::InterfaceRenderer(engine::InterfaceSystem& interfaceSystem, TextSystem* textSystem,
                                     gl::GlRenderBackend& renderBackend, SpriteSheet sprites)
    : ui(interfaceSystem), text(textSystem), backend(renderBackend), sheet(std::move(sprites)) {}

// Deletes GL objects, so the context must still be current here.
InterfaceRenderer::~InterfaceRenderer() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteTextures(1, &spriteTexture);
    glDeleteTextures(1, &glyphTexture);
}

void InterfaceRenderer::WarnOnce(const std::string& line) {
    // insert reports true only for a line not seen before; without this the same missing sprite
    // would be logged on every frame.
    if (warned.insert(line).second) engine::Log::Warning(line);
}

// --- Frame ---

namespace {

/// Whether the element sits in a nested canvas sorted above its root canvas.
bool DrawnAbove(const engine::Graphic& graphic) {
    const engine::Canvas* nearest = nullptr;
    const engine::Canvas* root = nullptr;
    // Walking from the element to the top of the tree, the first enabled canvas is the nearest and
    // the last one found is the root. With a single canvas the two are equal and the answer is
    // false; equal sorting orders give false too.
    for (const engine::Node* n = &graphic.node(); n != nullptr; n = n->parent())
        if (const auto* canvas = n->GetComponent<engine::Canvas>(); canvas != nullptr && canvas->enabled()) {
            if (nearest == nullptr) nearest = canvas;
            root = canvas;
        }
    return nearest != nullptr && nearest != root && nearest->sortingOrder > root->sortingOrder;
}

}  // namespace

// The AboveEverything call must come after the other one in a frame, since that one fills the
// list. The items keep pointers to their graphics, so these must stay alive between the two calls.
void InterfaceRenderer::Draw(int screenWidth, int screenHeight, gl::FrameStats& stats, gl::OverlayLayer layer) {
    if (layer == gl::OverlayLayer::AboveEverything) {
        DrawItems(above, stats);
        above.clear();
        return;
    }
    ++frame;
    screenPixelsWide = screenWidth;
    screenPixelsHigh = screenHeight;
    items.clear();
    above.clear();
    ui.CollectDrawList(items);
    // Texts are laid out before the upload, because layout can change the atlas, and before the
    // split, so that the items set aside for the later call have their layouts too.
    LayOutTexts();
    UploadGlyphs();
    // The partition is stable because the list's order is the drawing order, back to front, and
    // both halves must keep it.
    const auto split = std::stable_partition(items.begin(), items.end(), [](const engine::InterfaceDrawItem& item) {
        return item.graphic == nullptr || !DrawnAbove(*item.graphic);
    });
    above.assign(std::make_move_iterator(split), std::make_move_iterator(items.end()));
    items.erase(split, items.end());
    DrawItems(items, stats);
    // Drops the layouts of texts that were gone or culled this frame. The cache is keyed by the
    // graphic's address, so entries for destroyed graphics must not pile up. Texts waiting in the
    // upper list were stamped too and survive until their call.
    std::erase_if(texts, [this](const auto& entry) { return entry.second.frameUsed != frame; });
}

void InterfaceRenderer::DrawItems(const std::vector<engine::InterfaceDrawItem>& list, gl::FrameStats& stats) {
    // Each list is built and flushed on its own, so nothing carries over from the previous call;
    // the vectors only keep their capacity.
    vertices.clear();
    segments.clear();
    for (const engine::InterfaceDrawItem& item : list) {
        if (item.culled || item.graphic == nullptr) continue;
        if (dynamic_cast<const engine::Image*>(item.graphic) != nullptr) {
            AddImage(item);
        } else if (dynamic_cast<const engine::RawImage*>(item.graphic) != nullptr) {
            AddRawImage(item);
        } else if (const auto* label = dynamic_cast<const engine::TextGraphic*>(item.graphic)) {
            AddText(item, *label);
        }
    }
    Flush(stats);
}

// --- Texts ---

void InterfaceRenderer::LayOutTexts() {
    if (text == nullptr) return;
    // Laying a text out may grow or restart the atlas, which spoils layouts made before it in the
    // same frame; a second round then brings them all up to date.
    for (int round = 0; round < 3; ++round) {
        bool stale = false;
        for (const engine::InterfaceDrawItem& item : items) {
            const auto* graphic = dynamic_cast<const engine::TextGraphic*>(item.graphic);
            // A culled text is passed over before it is stamped, so its cached layout is dropped
            // at the end of Draw and made again when it returns.
            if (graphic == nullptr || item.culled) continue;
            CachedText& cached = texts[graphic];
            cached.frameUsed = frame;
            std::vector<engine::TextRun> runs = graphic->Runs();
            std::string plain;
            for (const engine::TextRun& run : runs) plain += run.text;
            const TextStyle style = TextStyleInBox(item, *graphic);
            const std::string& family = style.family;
            const float pixelSize = style.pixelSize;
            const float boxWidth = TextBoxSize(item).x;
            const TextAlign align = style.align;
            // A layout is reused only in the first round: a later round means the atlas changed
            // under the texts, so each one is laid out again. A layout without lines is never
            // reused.
            const bool same = cached.text == plain && cached.family == family && cached.pixelSize == pixelSize &&
                              cached.boxWidth == boxWidth && cached.align == align &&
                              cached.generation == text->atlas().generation() && round == 0 &&
                              !cached.layout.lines.empty();
            if (same && cached.runs == runs) continue;
            cached.text = plain;
            cached.family = family;
            cached.pixelSize = pixelSize;
            cached.boxWidth = boxWidth;
            cached.align = align;
            cached.runs = std::move(runs);
            cached.runEnds.clear();
            // Running total of bytes: runs "ab" and "cde" give the ends 2 and 5.
            uint32_t end = 0;
            for (const engine::TextRun& run : cached.runs)
                cached.runEnds.push_back(end += static_cast<uint32_t>(run.text.size()));
            const uint64_t before = text->atlas().generation();
            cached.layout = text->Layout(plain, style);
            cached.generation = cached.layout.atlasGeneration;
            // The generation moved during this layout, so texts handled earlier in the round may
            // point at old places in the atlas. If A is laid out at generation 3 and B then moves
            // it to 4, the next round lays out both at 4.
            if (text->atlas().generation() != before) stale = true;
        }
        if (!stale) return;
        // The next round ignores these values; they matter when the last round was stale as well,
        // since they stay in the cache for the next frame's comparison.
        for (auto& [graphic, cached] : texts) cached.generation = 0;
    }
}

void InterfaceRenderer::UploadGlyphs() {
    if (text == nullptr) return;
    const GlyphAtlas& atlas = text->atlas();
    // The revision tells whether the pixels changed since the last upload; on most frames with
    // steady text this saves sending the whole atlas.
    if (atlas.revision() == glyphRevision) return;
    glyphRevision = atlas.revision();
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // Rows have one byte per pixel, so their length need not be a multiple of 4, which GL assumes
    // by default; without this the rows would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new size needs new storage; at the same size the existing storage is overwritten in place.
    if (atlas.width() != glyphWidth || atlas.height() != glyphHeight) {
        glyphWidth = atlas.width();
        glyphHeight = atlas.height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, glyphWidth, glyphHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glyphWidth, glyphHeight, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data());
    }
}

void InterfaceRenderer::AddText(const engine::InterfaceDrawItem& item, const engine::TextGraphic& graphic) {
    const auto found = texts.find(&graphic);
    // Also the way out when there is no text system: the cache is then empty, and text is not
    // touched below.
    if (found == texts.end()) return;
    const CachedText& cached = found->second;
    const TextLayout& layout = cached.layout;
    // The layout's atlas coordinates belong to another generation and would show the wrong glyphs,
    // so the text is left out for this frame.
    if (layout.atlasGeneration != text->atlas().generation()) return;

    // The box's top-left corner and its axes in screen pixels (x right, y down the text).
    const engine::Vec2 topLeft = item.corners[1];
    // The sizes are lengths of the box's edges, so they hold for a rotated box as well. An empty
    // box gets the screen's own axes instead of a division by zero.
    const float boxWidth = glm::length(item.corners[2] - item.corners[1]);
    const float boxHeight = glm::length(item.corners[1] - item.corners[0]);
    const engine::Vec2 across = boxWidth > 0 ? (item.corners[2] - item.corners[1]) / boxWidth : engine::Vec2(1, 0);
    const engine::Vec2 down = boxHeight > 0 ? (item.corners[0] - item.corners[1]) / boxHeight : engine::Vec2(0, -1);
    const bool upright = std::abs(across.y) < 1e-4f && std::abs(down.x) < 1e-4f;
    const float top = TextTopInBox(layout, boxHeight, graphic.alignment);
    engine::Vec2 origin = topLeft + down * top;
    // Starting on a whole pixel keeps glyphs sharp when the text runs along the screen's axes; a
    // turned text gains nothing from it and keeps its exact place.
    if (upright) origin = glm::round(origin);
    auto place = [&](float x, float y) { return origin + across * x + down * y; };

    // Finds the first run whose end lies beyond the byte: with ends 2 and 5, byte 1 is in run 0
    // and byte 2 in run 1. A byte at or past the last end is held to the last run. There must be
    // at least one run, which the glyph loop checks first.
    auto runOf = [&](uint32_t byte) {
        const auto at = std::upper_bound(cached.runEnds.begin(), cached.runEnds.end(), byte);
        return static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(at - cached.runEnds.begin(), static_cast<std::ptrdiff_t>(cached.runs.size()) - 1));
    };
    auto colourOf = [&](const engine::TextRun& run) {
        engine::Color c = run.color.value_or(item.color);
        // A run's own colour replaces the element's, but the element's alpha still counts, so
        // coloured words fade with the rest: alpha 1 in an element at 0.5 gives 0.5.
        if (run.color) c.a *= item.color.a;
        return c;
    };

    // Bold is the same glyph drawn twice, the second time shifted by this many pixels: 1 at size
    // 28, 2 at size 56, and at least 1 for small text.
    const float boldOffset = std::max(1.0f, std::round(layout.pixelSize / 28.0f));
    for (const GlyphQuad& g : layout.quads) {
        if (cached.runs.empty()) break;
        const engine::TextRun& run = cached.runs[runOf(g.byteOffset)];
        const float slant = run.italic ? 0.2f : 0.0f;
        // The glyph's baseline, for the slant.
        float baseline = g.y1;
        for (const TextLine& line : layout.lines)
            if (g.byteOffset >= line.firstByte && g.byteOffset < line.endByte) baseline = line.baseline;
        Quad q;
        q.mode = Mode::Glyph;
        q.color = colourOf(run);
        q.item = &item;
        // Layout y runs downward, so y1 is the bottom edge. Points above the baseline move right
        // and points below it move left: with slant 0.2, a corner 20 pixels above moves 4 to the
        // right.
        q.corners = {place(g.x0 + slant * (baseline - g.y1), g.y1), place(g.x0 + slant * (baseline - g.y0), g.y0),
                     place(g.x1 + slant * (baseline - g.y0), g.y0), place(g.x1 + slant * (baseline - g.y1), g.y1)};
        q.uv = {engine::Vec2(g.u0, g.v1), engine::Vec2(g.u0, g.v0), engine::Vec2(g.u1, g.v0), engine::Vec2(g.u1, g.v1)};
        AddQuad(q);
        if (run.bold) {
            for (engine::Vec2& corner : q.corners) corner += across * boldOffset;
            AddQuad(q);
        }
    }

    // Struck runs: one line a run and text line, through the middle of the small letters.
    for (std::size_t r = 0; r < cached.runs.size(); ++r) {
        const engine::TextRun& run = cached.runs[r];
        if (!run.struck) continue;
        const uint32_t first = r == 0 ? 0 : cached.runEnds[r - 1], end = cached.runEnds[r];
        for (const TextLine& line : layout.lines) {
            // The bounds start inside out, so a line holding no glyph of this run ends with x1 <=
            // x0 and gets no stroke.
            float x0 = 1e9f, x1 = -1e9f;
            for (const ShapedGlyph& g : layout.glyphs) {
                if (g.byteOffset < first || g.byteOffset >= end ||
                    g.line != static_cast<int>(&line - layout.lines.data()))
                    continue;
                // A glyph's x already counts its line's indent (centred or right-aligned text).
                x0 = std::min(x0, g.x);
                x1 = std::max(x1, g.x + g.advance);
            }
            if (x1 <= x0) continue;
            // The stroke is 2 pixels thick at size 28 and never thinner than 1; it sits 0.3 of the
            // ascent above the baseline, 9 pixels for an ascent of 30.
            const float thickness = std::max(1.0f, std::round(layout.pixelSize / 14.0f));
            const float y = line.baseline - std::round(layout.ascent * 0.3f);
            Quad q;
            q.mode = Mode::Shape;  // a plain rectangle
            q.color = run.strikeColor ? *run.strikeColor : colourOf(run);
            q.item = &item;
            q.corners = {place(x0, y + thickness * 0.5f), place(x0, y - thickness * 0.5f),
                         place(x1, y - thickness * 0.5f), place(x1, y + thickness * 0.5f)};
            // The shader finds the rectangle's edges from these half sizes and the local offsets,
            // so they must describe the same rectangle as the corners.
            q.half = {(x1 - x0) * 0.5f, thickness * 0.5f};
            q.local = {engine::Vec2(-q.half.x, -q.half.y), engine::Vec2(-q.half.x, q.half.y),
                       engine::Vec2(q.half.x, q.half.y), engine::Vec2(q.half.x, -q.half.y)};
            q.uv = {};
            AddQuad(q);
        }
    }
}

// --- Images ---

void InterfaceRenderer::AddImage(const engine::InterfaceDrawItem& item) {
    const auto& image = dynamic_cast<const engine::Image&>(*item.graphic);
    const Sprite* sprite = nullptr;
    // An image without a sprite name is meant to be a plain rectangle and gives no warning; only a
    // name the sheet lacks does.
    if (!image.sprite.empty()) {
        sprite = sheet.Find(image.sprite);
        if (sprite == nullptr)
            WarnOnce(fmt::format("interface: no sprite named '{}' (on '{}'); it is drawn as a plain rectangle",
                                 image.sprite, image.node().name));
    }
    const float fill = image.type == engine::ImageType::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0) return;

    std::array<engine::Vec2, 4> c = item.corners;
    const float width = glm::length(c[3] - c[0]);
    const float height = glm::length(c[1] - c[0]);
    // Leaves before the divisions below, which need both lengths above zero.
    if (width <= 0 || height <= 0) return;
    const engine::Vec2 right = (c[3] - c[0]) / width;
    const engine::Vec2 up = (c[1] - c[0]) / height;

    Quad q;
    q.item = &item;
    q.color = item.color;
    if (sprite != nullptr && sprite->kind == Sprite::Kind::Picture) {
        q.mode = Mode::Picture;
        q.picture = spriteTexture;
        const engine::Vec4 uv = sprite->uv;
        // The texture is cut by the same fraction as the quad, so a partly filled picture is
        // cropped from the right, not squeezed: at 0.25 a 200-pixel picture shows its first
        // quarter in 50 pixels.
        const float u1 = uv.x + (uv.z - uv.x) * fill;
        c[3] = Lerp(c[0], c[3], fill);
        c[2] = Lerp(c[1], c[2], fill);
        q.corners = c;
        q.uv = {engine::Vec2(uv.x, uv.w), engine::Vec2(uv.x, uv.y), engine::Vec2(u1, uv.y), engine::Vec2(u1, uv.w)};
        AddQuad(q);
        return;
    }

    // A shape (or a plain rectangle, a shape with square corners), drawn from its distance field
    // in its own axes; the quad grows to make room for the shadow.
    const SpriteShape shape = sprite != nullptr ? sprite->shape : SpriteShape{};
    // A sprite's measures are in interface units: at scale 0.5 a radius of 34 becomes 17 pixels.
    // The negative radius is a marker for fully round ends and is passed on unscaled.
    const float scale = InterfacePixelsPerUnit(item);
    q.mode = Mode::Shape;
    q.shape = shape;
    q.half = {width * 0.5f, height * 0.5f};
    q.radius = shape.radius < 0 ? -1.0f : shape.radius * scale;
    q.shadow = shape.shadow * scale;
    q.shadowDrop = shape.shadowDrop * scale;
    q.outline = shape.outline * scale;
    // A shape smaller than its shadow (a card shrinking away) takes the shadow with it: a shadow of
    // full width round a speck would leave a grey blot where the shape was.
    if (const float shorter = std::min(q.half.x, q.half.y); q.shadow > shorter) {
        // For example, a shadow of 22 round a shape whose shorter half is 11 gives k = 0.5, which
        // halves its width, drop and strength.
        const float k = shorter / q.shadow;
        q.shadow *= k;
        q.shadowDrop *= k;
        q.shape.shadowAlpha *= k;
    }
    // The shadow reaches furthest downward, by its width plus its drop: 22 + 8 = 30. Without a
    // shadow, one pixel leaves room for the smoothed edge.
    const float pad = q.shadow > 0 ? q.shadow + q.shadowDrop : 1.0f;
    const engine::Vec2 centre = (c[0] + c[2]) * 0.5f;
    const float left = -q.half.x - pad, bottom = -q.half.y - pad, top = q.half.y + pad;
    // A partial fill cuts the quad, not the shape, so the left end keeps its rounding and the
    // right end is straight. At 0.25 a shape 200 wide is cut at -100 + 50 = -50.
    const float rightEdge = fill < 1 ? -q.half.x + 2 * q.half.x * fill : q.half.x + pad;
    q.local = {engine::Vec2(left, bottom), engine::Vec2(left, top), engine::Vec2(rightEdge, top),
               engine::Vec2(rightEdge, bottom)};
    for (std::size_t i = 0; i < 4; ++i) q.corners[i] = centre + right * q.local[i].x + up * q.local[i].y;
    q.uv = {};
    AddQuad(q);
}

void InterfaceRenderer::AddRawImage(const engine::InterfaceDrawItem& item) {
    const auto& raw = dynamic_cast<const engine::RawImage&>(*item.graphic);
    Quad q;
    q.item = &item;
    q.color = item.color;
    q.corners = item.corners;
    // A picture set directly wins over a texture name. With neither, the texture is 0 and the
    // element becomes a plain rectangle without a warning.
    GLuint texture = raw.picture           ? backend.TextureFor(*raw.picture)
                     : raw.texture.empty() ? 0
                                           : backend.RenderTextureNamed(raw.texture);
    if (texture == 0 && !raw.texture.empty())
        WarnOnce(fmt::format("interface: no texture named '{}' (on '{}'); it is drawn as a plain rectangle",
                             raw.texture, raw.node().name));
    if (texture == 0) {
        const float width = glm::length(item.corners[3] - item.corners[0]);
        const float height = glm::length(item.corners[1] - item.corners[0]);
        q.mode = Mode::Shape;
        q.half = {width * 0.5f, height * 0.5f};
        q.local = {engine::Vec2(-q.half.x, -q.half.y), engine::Vec2(-q.half.x, q.half.y),
                   engine::Vec2(q.half.x, q.half.y), engine::Vec2(q.half.x, -q.half.y)};
        AddQuad(q);
        return;
    }
    // Render textures hold their rows from the bottom up.
    q.mode = Mode::Picture;
    q.picture = texture;
    q.uv = {engine::Vec2(0, 0), engine::Vec2(0, 1), engine::Vec2(1, 1), engine::Vec2(1, 0)};
    AddQuad(q);
}

// --- Batches ---

void InterfaceRenderer::AddQuad(const Quad& q) {
    const engine::InterfaceDrawItem& item = *q.item;
    std::array<GLint, 4> scissor{};
    if (item.clipped) {
        // The clip is rounded outward so that partly covered pixels stay: 10.4 to 20.2 becomes 10
        // to 21, a width of 11. Sizes are held at 0 or more because glScissor refuses negative
        // ones.
        const GLint x0 = static_cast<GLint>(std::floor(item.clip.min.x));
        const GLint y0 = static_cast<GLint>(std::floor(item.clip.min.y));
        const GLint x1 = static_cast<GLint>(std::ceil(item.clip.max.x));
        const GLint y1 = static_cast<GLint>(std::ceil(item.clip.max.y));
        scissor = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    const GLuint picture = q.mode == Mode::Picture ? (q.picture != 0 ? q.picture : spriteTexture) : 0;
    // Only the last segment is tried, since joining an earlier one would break the back-to-front
    // order. Glyphs and shapes use no picture and join any segment with the same clip: an icon,
    // its label and another icon take one draw call, while a render texture followed by an icon
    // takes two.
    const bool joins = !segments.empty() && segments.back().clipped == item.clipped &&
                       (!item.clipped || segments.back().scissor == scissor) &&
                       (picture == 0 || segments.back().picture == 0 || segments.back().picture == picture);
    if (!joins) {
        Segment s;
        s.clipped = item.clipped;
        s.scissor = scissor;
        s.firstQuad = vertices.size() / 4;
        segments.push_back(s);
    }
    Segment& segment = segments.back();
    // A segment begun by shapes or glyphs takes the picture of the first quad that needs one.
    if (picture != 0) segment.picture = picture;
    ++segment.quadCount;

    const float flags =
        static_cast<float>(static_cast<int>(q.mode)) + (q.shape.topCornersOnly ? TopCornersOnlyFlag : 0);
    for (std::size_t i = 0; i < 4; ++i) {
        Vertex v{};
        v.position[0] = q.corners[i].x;
        v.position[1] = q.corners[i].y;
        v.uv[0] = q.uv[i].x;
        v.uv[1] = q.uv[i].y;
        v.color[0] = q.color.r;
        v.color[1] = q.color.g;
        v.color[2] = q.color.b;
        v.color[3] = q.color.a;
        v.local[0] = q.local[i].x;
        v.local[1] = q.local[i].y;
        v.shape[0] = q.half.x;
        v.shape[1] = q.half.y;
        v.shape[2] = q.radius;
        v.shape[3] = q.shadow;
        v.shape2[0] = q.shape.shadowAlpha;
        v.shape2[1] = q.shadowDrop;
        v.shape2[2] = q.outline;
        v.shape2[3] = flags;
        vertices.push_back(v);
    }
}

void InterfaceRenderer::Flush(gl::FrameStats& stats) {
    if (vertices.empty()) return;
    const std::size_t quads = vertices.size() / 4;
    glBindVertexArray(vertexArray);
    // Each quad's indices follow the same pattern, so the buffer is rebuilt only when it is too
    // small, and at least doubles: from 100, a need for 120 quads gives 200.
    if (quads > indexCapacity) {
        indexCapacity = std::max(quads, indexCapacity * 2);
        std::vector<uint32_t> indices(indexCapacity * 6);
        for (std::size_t i = 0; i < indexCapacity; ++i) {
            const auto base = static_cast<uint32_t>(i * 4);
            // Two triangles sharing the diagonal from bottom-left to top-right; quad 1 gives 4, 5,
            // 6 and 4, 6, 7.
            const uint32_t corner[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            std::copy_n(corner, 6, indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);

    // Drawing order alone decides what covers what, so depth is neither tested nor written.
    // Culling is off because the corners run clockwise, which GL treats as a back face by default.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors: multiplying it by itself as the colours are would store 0.25 for
    // a half-transparent quad over an empty target, not 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program->Use();
    glUniform2f(screenSize, static_cast<float>(screenPixelsWide), static_cast<float>(screenPixelsHigh));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // Unit 0 is made active last because the loop binds each segment's picture to it.
    glActiveTexture(GL_TEXTURE0);
    for (const Segment& s : segments) {
        if (s.clipped) {
            // An empty clip area shows nothing, so the segment costs no draw call and is not
            // counted.
            if (s.scissor[2] == 0 || s.scissor[3] == 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, s.picture != 0 ? s.picture : spriteTexture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(s.firstQuad * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(s.quadCount * 2);
    }
    // Scissor and depth mask also limit glClear, so leaving them set would spoil later clears.
    // Depth testing and face culling stay off for whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace app
