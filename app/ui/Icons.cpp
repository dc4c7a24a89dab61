/*
 * Draws the interface icons from formulas instead of image files. An icon is a signed distance
 * function, or several painted in turn, built from a few basic shapes in a unit square;
 * Canvas::Paint samples it at pixel centres and turns distance into smoothed coverage. DrawIcon
 * creates a transparent square image, lets the function for the chosen icon paint on it and
 * returns the bitmap. Later paints cover earlier ones, so their order matters in the coin and the
 * diamond, the two icons with colours of their own; the others are plain white.
 */
#include "app/ui/Icons.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace app {
namespace {

// Shapes live in the unit cell, x right and y down, (0, 0) the top-left corner; distances are in
// cell units, negative inside.
using P = glm::vec2;
using Shape = std::function<float(P)>;

constexpr float Pi = 3.14159265f;

float Circle(P p, P centre, float radius) { return glm::length(p - centre) - radius; }

// Projects p onto the segment and clamps to its ends, which makes the ends round. The points a and
// b must differ, since their squared distance is the divisor.
float Capsule(P p, P a, P b, float halfWidth) {
    const P pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

// The half extents include the rounding: the box is first shrunk by radius and the distance then
// grown by it. A radius equal to the shorter half extent gives fully round ends, as with 0.028 in
// DrawHint's band.
float RoundedBox(P p, P centre, P half, float radius) {
    const P q = glm::abs(p - centre) - half + P(radius);
    return glm::length(glm::max(q, P(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// A convex polygon, corners in either turning direction.
template <std::size_t N>
float Convex(P p, const std::array<P, N>& corners) {
    // Twice the signed area by the shoelace sum; only its sign is used, to turn the edge normals
    // outward for either corner order.
    float area = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const P a = corners[i], b = corners[(i + 1) % N];
        area += a.x * b.y - b.x * a.y;
    }
    const float turn = area > 0 ? 1.0f : -1.0f;  // clockwise on screen (y down) gives a positive area
    float d = -1e9f;
    for (std::size_t i = 0; i < N; ++i) {
        const P a = corners[i], b = corners[(i + 1) % N];
        const P edge = glm::normalize(b - a);
        const P outward = turn * P(edge.y, -edge.x);
        // The largest distance to any edge line is negative only inside all of them. Outside a
        // corner it is less than the true distance, so subtracting a margin from the result moves
        // the edges out but leaves the corners sharp. Neighbouring corners must differ, or
        // normalize divides by zero.
        d = std::max(d, glm::dot(p - a, outward));
    }
    return d;
}

/// Part of a ring between two angles (radians, 0 to the right, growing clockwise on screen),
/// with round ends.
float Arc(P p, P centre, float radius, float halfWidth, float from, float to) {
    const P d = p - centre;
    // atan2 gives -Pi to Pi, and the loop below only adds turns, so from should not lie below -Pi.
    // For DrawRestart's ring, straight up is -0.5 Pi, below from at -0.3 Pi; it becomes 1.5 Pi,
    // which is past 1.38 Pi and so in the gap.
    float angle = std::atan2(d.y, d.x);
    while (angle < from) angle += 2 * Pi;
    if (angle <= to) return std::abs(glm::length(d) - radius) - halfWidth;
    const P a = centre + radius * P(std::cos(from), std::sin(from));
    const P b = centre + radius * P(std::cos(to), std::sin(to));
    // In the gap the nearer end point decides, which forms the round caps.
    return std::min(glm::length(p - a), glm::length(p - b)) - halfWidth;
}

float Union(float a, float b) { return std::min(a, b); }
// Negating the hole swaps its inside and outside, so the maximum is negative only where the point
// is in the shape and not in the hole.
float Cut(float shape, float hole) { return std::max(shape, -hole); }

// The image must be square with a side of size pixels, since Paint uses size as the limit in both
// directions.
struct Canvas {
    engine::Bitmap image;
    int size;

    /// Paints the shape over what is there, its edge smoothed over one pixel.
    void Paint(const Shape& shape, engine::Rgba8 colour) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const P p((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                          (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
                // Multiplying by size turns cell units into pixels. A pixel centre on the edge
                // gets 0.5; half a pixel inside gives 1 and half a pixel outside gives 0.
                const float coverage = std::clamp(0.5f - shape(p) * static_cast<float>(size), 0.0f, 1.0f);
                if (coverage <= 0) continue;
                Blend(x, y, colour, coverage * static_cast<float>(colour.a) / 255.0f);
            }
        }
    }

    // Source-over blending with colour stored unmultiplied by alpha.
    void Blend(int x, int y, engine::Rgba8 colour, float alpha) {
        const engine::Rgba8 under = image.At(x, y);
        const float underAlpha = static_cast<float>(under.a) / 255.0f;
        const float outAlpha = alpha + underAlpha * (1 - alpha);
        auto channel = [&](uint8_t top, uint8_t bottom) {
            // Dividing by the resulting alpha undoes the weighting. White at alpha 0.5 over a
            // transparent pixel gives 255 * 0.5 / 0.5 = 255, so soft edges keep their full colour.
            // The lower bound avoids dividing by zero when both alphas are 0.
            const float value = (static_cast<float>(top) * alpha + static_cast<float>(bottom) * underAlpha * (1 - alpha)) /
                                std::max(outAlpha, 1e-6f);
            return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
        };
        image.Set(x, y,
                  {channel(colour.r, under.r), channel(colour.g, under.g), channel(colour.b, under.b),
                   static_cast<uint8_t>(std::lround(outAlpha * 255.0f))});
    }
};

constexpr engine::Rgba8 White{255, 255, 255, 255};

void DrawBack(Canvas& c) {
    c.Paint([](P p) { return Union(Capsule(p, {0.60f, 0.22f}, {0.34f, 0.50f}, 0.055f),
                                   Capsule(p, {0.34f, 0.50f}, {0.60f, 0.78f}, 0.055f)); },
            White);
}

void DrawZoom(Canvas& c) {
    c.Paint([](P p) {
        // The absolute value turns the disc into a ring, here from radius 0.175 to 0.265. The plus
        // reaches 0.132 from the centre, which leaves a clear gap inside it.
        const float lens = std::abs(Circle(p, {0.43f, 0.43f}, 0.22f)) - 0.045f;
        const float handle = Capsule(p, {0.60f, 0.60f}, {0.80f, 0.80f}, 0.065f);
        const float plus = Union(Capsule(p, {0.33f, 0.43f}, {0.53f, 0.43f}, 0.032f),
                                 Capsule(p, {0.43f, 0.33f}, {0.43f, 0.53f}, 0.032f));
        return Union(Union(lens, handle), plus);
    },
            White);
}

void DrawRestart(Canvas& c) {
    // A ring open at the upper right, an arrow head at its upper end pointing along the turn.
    constexpr float From = -Pi * 0.30f, To = Pi * 1.38f;
    c.Paint([](P p) { return Arc(p, {0.5f, 0.53f}, 0.26f, 0.05f, From, To); }, White);
    const P tip = P(0.5f, 0.53f) + 0.26f * P(std::cos(From), std::sin(From));
    const P along(-std::sin(From), std::cos(From));  // clockwise tangent at the start of the ring
    const P across(std::cos(From), std::sin(From));
    // Here along points into the ring, so subtracting it puts the arrow's point 0.16 out into the
    // gap. The two base corners lie 0.02 back inside the ring, so head and ring overlap without a
    // seam.
    const std::array<P, 3> head{tip - along * 0.16f, tip + across * 0.13f + along * 0.02f,
                                tip - across * 0.13f + along * 0.02f};
    c.Paint([head](P p) { return Convex(p, head) - 0.015f; }, White);
}

void DrawHint(Canvas& c) {
    c.Paint([](P p) {
        const float glass = Circle(p, {0.5f, 0.40f}, 0.23f);
        const float neck = RoundedBox(p, {0.5f, 0.62f}, {0.12f, 0.07f}, 0.02f);
        const float bulb = Union(glass, neck);
        const float band = RoundedBox(p, {0.5f, 0.755f}, {0.11f, 0.028f}, 0.028f);
        const float tip = RoundedBox(p, {0.5f, 0.84f}, {0.07f, 0.03f}, 0.03f);
        const float shine = Arc(p, {0.5f, 0.40f}, 0.14f, 0.03f, Pi * 1.05f, Pi * 1.45f);
        // The shine is cut from the bulb before the band and tip are joined on, so it can remove
        // nothing from them.
        return Union(Cut(bulb, shine), Union(band, tip));
    },
            White);
}

void DrawLock(Canvas& c) {
    c.Paint([](P p) {
        const float body = RoundedBox(p, {0.5f, 0.64f}, {0.26f, 0.20f}, 0.06f);
        // The half ring ends at x = 0.5 ± 0.155, which is 0.345 and 0.655, exactly where the two
        // legs begin. The legs run down to 0.50, past the body's top edge at 0.44, so the parts
        // join.
        const float shackle = Union(Arc(p, {0.5f, 0.40f}, 0.155f, 0.05f, Pi, 2 * Pi),
                                    Union(Capsule(p, {0.345f, 0.40f}, {0.345f, 0.50f}, 0.05f),
                                          Capsule(p, {0.655f, 0.40f}, {0.655f, 0.50f}, 0.05f)));
        const float keyhole =
            Union(Circle(p, {0.5f, 0.61f}, 0.055f), Capsule(p, {0.5f, 0.62f}, {0.5f, 0.72f}, 0.025f));
        return Union(Cut(body, keyhole), shackle);
    },
            White);
}

void DrawCoin(Canvas& c) {
    const P centre(0.5f, 0.5f);
    c.Paint([centre](P p) { return Circle(p, centre, 0.42f); }, {224, 154, 36, 255});               // rim
    // Raising the face by 0.015 leaves the visible rim 0.045 wide at the top and 0.075 at the
    // bottom.
    c.Paint([centre](P p) { return Circle(p, centre + P(0, -0.015f), 0.36f); }, {255, 194, 71, 255});  // face
    c.Paint([centre](P p) { return std::abs(Circle(p, centre, 0.25f)) - 0.022f; }, {236, 170, 48, 255});
    c.Paint([](P p) { return Arc(p, {0.5f, 0.5f}, 0.31f, 0.025f, Pi * 1.1f, Pi * 1.4f); }, {255, 236, 170, 230});
}

void DrawDiamond(Canvas& c) {
    // Crown above the girdle, pavilion below it, lit from the upper left.
    const P left(0.12f, 0.38f), right(0.88f, 0.38f), tip(0.5f, 0.88f);
    const P crownLeft(0.30f, 0.16f), crownRight(0.70f, 0.16f);
    const P tableLeft(0.40f, 0.38f), tableRight(0.60f, 0.38f);
    const std::array<P, 4> crown{crownLeft, crownRight, right, left};
    const std::array<P, 3> pavilion{left, right, tip};
    // The whole outline is painted first and shows through wherever no facet follows: the right of
    // the crown and the middle of the pavilion. It also backs the smoothed edges where facets
    // meet, so no transparent seams appear there.
    c.Paint([=](P p) { return Union(Convex(p, crown), Convex(p, pavilion)) - 0.01f; }, {142, 108, 240, 255});
    const std::array<P, 3> crownLit{crownLeft, tableLeft, left};
    const std::array<P, 4> table{crownLeft, crownRight, tableRight, tableLeft};
    const std::array<P, 3> pavilionLit{left, tableLeft, tip};
    const std::array<P, 3> pavilionShade{tableRight, right, tip};
    c.Paint([=](P p) { return Convex(p, table); }, {186, 164, 250, 255});
    c.Paint([=](P p) { return Convex(p, crownLit); }, {168, 142, 246, 255});
    c.Paint([=](P p) { return Convex(p, pavilionLit); }, {160, 132, 244, 255});
    c.Paint([=](P p) { return Convex(p, pavilionShade); }, {112, 80, 214, 255});
}

void DrawPlay(Canvas& c) {
    const std::array<P, 3> triangle{P(0.34f, 0.22f), P(0.80f, 0.50f), P(0.34f, 0.78f)};
    // The margin widens the triangle on all sides: the left edge moves from 0.34 to 0.29 and the
    // point from 0.80 to about 0.90.
    c.Paint([triangle](P p) { return Convex(p, triangle) - 0.05f; }, White);
}

void DrawCheck(Canvas& c) {
    // Both strokes share the point (0.42, 0.72) and the same half width, so the bend comes out
    // round.
    c.Paint([](P p) { return Union(Capsule(p, {0.22f, 0.52f}, {0.42f, 0.72f}, 0.065f),
                                   Capsule(p, {0.42f, 0.72f}, {0.79f, 0.30f}, 0.065f)); },
            White);
}

}  // namespace

std::string_view IconName(Icon icon) {
    switch (icon) {
        case Icon::Back: return "back";
        case Icon::Zoom: return "zoom";
        case Icon::Restart: return "restart";
        case Icon::Hint: return "hint";
        case Icon::Lock: return "lock";
        case Icon::Coin: return "coin";
        case Icon::Diamond: return "diamond";
        case Icon::Play: return "play";
        case Icon::Check: return "check";
        // Count is not an icon and gives an empty name. With no default case, compilers can warn
        // when a new icon is missing here.
        case Icon::Count: break;
    }
    return "";
}

bool IsColoured(Icon icon) { return icon == Icon::Coin || icon == Icon::Diamond; }

engine::Bitmap DrawIcon(Icon icon, int sizePixels) {
    // The ground is white with zero alpha. Blend gives it no weight, so it does not tint the
    // shapes, and Icon::Count returns it unchanged.
    Canvas canvas{engine::Bitmap::Filled(sizePixels, sizePixels, {255, 255, 255, 0}), sizePixels};
    switch (icon) {
        case Icon::Back: DrawBack(canvas); break;
        case Icon::Zoom: DrawZoom(canvas); break;
        case Icon::Restart: DrawRestart(canvas); break;
        case Icon::Hint: DrawHint(canvas); break;
        case Icon::Lock: DrawLock(canvas); break;
        case Icon::Coin: DrawCoin(canvas); break;
        case Icon::Diamond: DrawDiamond(canvas); break;
        case Icon::Play: DrawPlay(canvas); break;
        case Icon::Check: DrawCheck(canvas); break;
        case Icon::Count: break;
    }
    // A member of a local object is not moved automatically on return, so without std::move the
    // bitmap would be copied.
    return std::move(canvas.image);
}

}  // namespace app
