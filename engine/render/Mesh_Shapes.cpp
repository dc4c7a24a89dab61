// The built-in shapes. Every face gets its own corners (flat shading); faces of the solids are
// turned to face away from a point inside the solid, so their winding cannot come out inside-out.

#include "engine/render/Mesh.h"

#include "engine/core/Exceptions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace engine {
namespace {

// Collects flat faces into one MeshData and hands it to a Mesh. AddFace and AddSolidFace may
// reverse the corners to make the face point the right way, while AddTriangle trusts the given
// order. All three end in AddCorners, which appends fresh corners for each face, so neighbouring
// faces never share a normal.
class FlatBuilder {
public:
    /// A convex polygon, triangulated as a fan; `facing` says which side is its front.
    void AddFace(std::vector<Vec3> corners, const Vec3& facing) {
        Vec3 normal = Newell(corners);
        // A negative dot product means the corners wind the wrong way for the wanted front.
        // Corners and normal are flipped together, so the winding and the stored normal keep
        // agreeing.
        if (glm::dot(normal, facing) < 0) {
            std::reverse(corners.begin(), corners.end());
            normal = -normal;
        }
        const float length = glm::length(normal);
        // A face without area has no direction; it gets an up normal instead of a division by
        // zero.
        normal = length > 0 ? normal / length : Vec3(0, 1, 0);
        AddCorners(corners, normal);
    }
    /// A face of a convex solid: its front is away from `inside`.
    void AddSolidFace(std::vector<Vec3> corners, const Vec3& inside) {
        // The direction from the inside point to the average of the corners serves as the facing.
        // The inside point must lie strictly behind the face: if it is in the face's plane, the
        // dot product in AddFace is zero and the given winding stays. At least one corner is
        // needed for the division.
        Vec3 centre(0.0f);
        for (const Vec3& c : corners) centre += c;
        centre /= static_cast<float>(corners.size());
        AddFace(std::move(corners), centre - inside);
    }
    /// One triangle kept in the winding it was given.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 face = glm::cross(b - a, c - a);
        const float length = glm::length(face);
        AddCorners({a, b, c}, length > 1e-12f ? face / length : Vec3(0, 1, 0));
    }

    // Moves the collected data out, so a builder is good for one mesh. Normals are already filled
    // in; the sub-mesh list is empty, so the Mesh constructor makes one over all indices.
    std::shared_ptr<Mesh> Build(std::string meshName) {
        return std::make_shared<Mesh>(std::move(data), std::move(meshName));
    }

private:
    // Twice the polygon's area along its normal; robust for any convex corner order.
    static Vec3 Newell(const std::vector<Vec3>& corners) {
        // Sums the cross products of the fan triangles around corner 0. Fewer than three corners
        // give a zero vector.
        Vec3 sum(0.0f);
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            sum += glm::cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
        return sum;
    }

    void AddCorners(const std::vector<Vec3>& corners, const Vec3& normal) {
        // Texture coordinates: the face projected on its own right/up axes, stretched to 0..1.
        const Vec3 reference = std::abs(normal.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        // The reference axis above switches to z for a nearly vertical normal, because its cross
        // product with y would be close to zero and could not be normalised. For a normal of
        // (0,0,-1), right is (1,0,0) and up is (0,1,0), so u grows with x and v with y.
        const Vec3 right = glm::normalize(glm::cross(normal, reference));
        const Vec3 up = glm::cross(right, normal);
        float lowU = 1e30f, highU = -1e30f, lowV = 1e30f, highV = -1e30f;
        for (const Vec3& c : corners) {
            lowU = std::min(lowU, glm::dot(c, right));
            highU = std::max(highU, glm::dot(c, right));
            lowV = std::min(lowV, glm::dot(c, up));
            highV = std::max(highV, glm::dot(c, up));
        }
        // A face with no extent along an axis uses a span of 1, which gives coordinate 0 there
        // instead of dividing by zero.
        const float spanU = highU - lowU > 0 ? highU - lowU : 1.0f;
        const float spanV = highV - lowV > 0 ? highV - lowV : 1.0f;

        // Taken before the corners are appended, so the indices below point at this face's own
        // corners.
        const auto first = static_cast<uint32_t>(data.positions.size());
        for (const Vec3& c : corners) {
            data.positions.push_back(c);
            data.normals.push_back(normal);
            data.uvs.emplace_back((glm::dot(c, right) - lowU) / spanU, (glm::dot(c, up) - lowV) / spanV);
        }
        // Fan around the first corner: n corners give n - 2 triangles. Four corners starting at 8
        // give (8,9,10) and (8,10,11), in the same winding as the corners.
        for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
            data.indices.push_back(first);
            data.indices.push_back(first + i);
            data.indices.push_back(first + i + 1);
        }
    }

    MeshData data;
};

void RequirePositive(const char* argument, float value) {
    // Written as a negated comparison so that NaN is refused as well; value <= 0 would let it
    // through.
    if (!(value > 0))
        throw ArgumentOutOfRange(argument, fmt::format("Argument '{}' must be positive, got {}", argument, value));
}

void RequirePositive(const Vec3& size) {
    RequirePositive("size.x", size.x);
    RequirePositive("size.y", size.y);
    RequirePositive("size.z", size.z);
}

void RequireSegments(int segments) {
    if (segments < 3) throw ArgumentOutOfRange("segments", segments);
}

/// A prism along x whose cross-section is the polygon `profile`, given as (z, y) corners.
std::shared_ptr<Mesh> Prism(const std::vector<Vec2>& profile, float halfX, const Vec2& insideZY, std::string meshName) {
    // Each profile edge is swept along x into a rectangle, then the profile itself closes both
    // ends. A profile of n corners gives n + 2 faces. It must be convex, because the end caps are
    // triangulated as fans.
    FlatBuilder builder;
    // The Vec2 holds z in x and y in y, so the components swap places here and in the corners
    // below.
    const Vec3 inside(0.0f, insideZY.y, insideZY.x);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        // The modulo joins the last corner back to the first, closing the outline.
        const Vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
        builder.AddSolidFace({{-halfX, a.y, a.x}, {-halfX, b.y, b.x}, {halfX, b.y, b.x}, {halfX, a.y, a.x}}, inside);
    }
    // Both ends use the same corner order; AddSolidFace reverses the one that would face inwards.
    for (const float x : {-halfX, halfX}) {
        std::vector<Vec3> end;
        for (const Vec2& p : profile) end.emplace_back(x, p.y, p.x);
        builder.AddSolidFace(std::move(end), inside);
    }
    return builder.Build(std::move(meshName));
}

// Corners start at +z and turn towards +x. Four segments give (0,r), (r,0), (0,-r) and (-r,0) as
// (x,z). The first corner is not repeated at the end, so callers wrap around themselves.
std::vector<Vec3> Ring(float radius, float y, int segments) {
    std::vector<Vec3> ring;
    for (int k = 0; k < segments; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / segments;
        ring.emplace_back(radius * static_cast<float>(std::sin(angle)), y,
                          radius * static_cast<float>(std::cos(angle)));
    }
    return ring;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    RequirePositive(size);
    const Vec3 h = size * 0.5f;
    FlatBuilder builder;
    const Vec3 centre(0.0f);
    // Opposite faces are listed in the same corner order and AddSolidFace turns one of each pair.
    // Six faces of four corners make 24 corners and 12 triangles.
    builder.AddSolidFace({{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}}, centre);
    builder.AddSolidFace({{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}, centre);
    builder.AddSolidFace({{-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}}, centre);
    builder.AddSolidFace({{h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, centre);
    builder.AddSolidFace({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}}, centre);
    builder.AddSolidFace({{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}}, centre);
    return builder.Build("Box");
}

std::shared_ptr<Mesh> Mesh::Roof(const Vec3& size) {
    RequirePositive(size);
    // The inside point below is the centroid of the triangular section: the average of -h.y, -h.y
    // and h.y is -h.y / 3.
    const Vec3 h = size * 0.5f;
    // Cross-section: the eave line at the bottom front and back, the ridge at the top centre.
    return Prism({{-h.z, -h.y}, {h.z, -h.y}, {0.0f, h.y}}, h.x, {0.0f, -h.y / 3.0f}, "Roof");
}

std::shared_ptr<Mesh> Mesh::Wedge(const Vec3& size) {
    RequirePositive(size);
    const Vec3 h = size * 0.5f;
    // The centroid is needed as the inside point here: the slope passes through the origin, which
    // is also the centre of that face, so the origin could not tell its front from its back.
    return Prism({{-h.z, -h.y}, {h.z, -h.y}, {h.z, h.y}}, h.x, {h.z / 3.0f, -h.y / 3.0f}, "Wedge");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    RequirePositive("radius", radius);
    RequirePositive("height", height);
    RequireSegments(segments);
    const std::vector<Vec3> bottom = Ring(radius, -height * 0.5f, segments);
    const std::vector<Vec3> top = Ring(radius, height * 0.5f, segments);
    FlatBuilder builder;
    const Vec3 centre(0.0f);
    // One flat rectangle per segment. With 16 segments the sides add 32 triangles and the two caps
    // 14 each, 60 in all.
    for (std::size_t k = 0; k < bottom.size(); ++k) {
        const std::size_t next = (k + 1) % bottom.size();
        builder.AddSolidFace({bottom[k], bottom[next], top[next], top[k]}, centre);
    }
    builder.AddSolidFace(bottom, centre);
    builder.AddSolidFace(top, centre);
    return builder.Build("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    RequirePositive("radius", radius);
    RequirePositive("height", height);
    RequireSegments(segments);
    const std::vector<Vec3> base = Ring(radius, -height * 0.5f, segments);
    const Vec3 apex(0.0f, height * 0.5f, 0.0f);
    // On the axis a quarter of the height above the base, which is strictly inside the cone
    // whatever its proportions.
    const Vec3 inside(0.0f, -height * 0.25f, 0.0f);
    FlatBuilder builder;
    for (std::size_t k = 0; k < base.size(); ++k)
        builder.AddSolidFace({base[k], base[(k + 1) % base.size()], apex}, inside);
    builder.AddSolidFace(base, inside);
    return builder.Build("Cone");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
    RequirePositive("width", width);
    RequirePositive("depth", depth);
    const float x = width * 0.5f, z = depth * 0.5f;
    FlatBuilder builder;
    // An open surface has no inside, so the front is given directly. The face is one-sided: only
    // triangles facing up are added.
    builder.AddFace({{-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}}, Vec3(0, 1, 0));
    return builder.Build("Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    RequirePositive("width", width);
    RequirePositive("height", height);
    const float x = width * 0.5f, y = height * 0.5f;
    FlatBuilder builder;
    builder.AddFace({{-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0}}, Vec3(0, 0, -1));
    return builder.Build("Quad");
}

std::shared_ptr<Mesh> Mesh::FromTriangles(const std::vector<Vec3>& corners, std::string meshName) {
    if (corners.size() % 3 != 0)
        throw ArgumentError("corners",
                            fmt::format("Mesh '{}': {} corners is not whole triangles", meshName, corners.size()));
    FlatBuilder builder;
    // Uses AddTriangle so that the caller's winding decides the front; no inside point is known
    // for arbitrary geometry. An empty list gives a mesh without triangles.
    for (std::size_t i = 0; i < corners.size(); i += 3) builder.AddTriangle(corners[i], corners[i + 1], corners[i + 2]);
    return builder.Build(std::move(meshName));
}

}  // namespace engine
