#pragma once
// The GLSL ES 3.00 sources of the scene: the lit and unlit surfaces (one instanced vertex stage
// for both) and the sky gradient. Colours are display values: the look is tuned on screen, so no
// gamma conversion happens anywhere.

#include <string>
#include <string_view>

namespace app::gl::shaders {

/// Per-instance attribute locations, after the mesh's own (position 0, normal 1, uv 2).
struct InstanceAttribute {
    static constexpr unsigned ModelColumn0 = 3;  // four columns: 3, 4, 5, 6
    static constexpr unsigned Color = 7;
    static constexpr unsigned Emission = 8;
};

inline constexpr std::string_view SurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vEmission = aEmission.rgb;
    gl_Position = uViewProjection * world;
}
)";

/// The switches a surface's fragment stage is built with, one program for each mix that is drawn.
/// Each leaves out work that changes nothing for the batch: sampling the plain white texture,
/// lighting from point lights the layer does not have, looking up the contact shade on items that
/// stand clear of the ground. On a software rasteriser every pixel pays for a branch it does not
/// take, so these are decided when the program is built, not in the shader.
struct SurfaceFeature {
    static constexpr unsigned Textured = 1;
    static constexpr unsigned PointLights = 2;
    static constexpr unsigned ContactShade = 4;
    static constexpr unsigned Count = 8;  // every mix of the three
};

/// How far above the ground a face still takes the contact shade, in metres.
inline constexpr float ContactReach = 0.06f;

/// The lines that switch a program's features on, placed after the version line.
inline std::string SurfaceDefines(unsigned features) {
    std::string defines = "#define CONTACT_REACH " + std::to_string(ContactReach) + "\n";
    if (features & SurfaceFeature::Textured) defines += "#define TEXTURED\n";
    if (features & SurfaceFeature::PointLights) defines += "#define POINT_LIGHTS\n";
    if (features & SurfaceFeature::ContactShade) defines += "#define CONTACT_SHADE\n";
    return defines;
}

// Flat shading from the screen-space derivatives of the world position: every face gets its own
// normal whatever the mesh's normals say, so low-poly edges always read. The normal is turned
// towards the eye, which keeps single-sided cards lit from both sides.
inline constexpr std::string_view LitFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform bool uOrthographic;
uniform vec3 uKeyDirection;   // towards the key light
uniform vec3 uKeyColor;       // colour times intensity
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // xyz position, w range
uniform vec4 uPointColor[4];     // rgb colour times intensity, w spot cosine (-2 for a point light)
uniform vec4 uPointAxis[4];      // xyz spot direction
uniform sampler2D uGroundShade;  // blurred top view of what stands on the ground
uniform vec4 uShadeArea;      // x and z of the view's corner, 1 / its width and depth
uniform vec2 uContact;        // ground height, strength (0: none)
out vec4 outColor;

// Ground faces (up-facing, no higher than the foot of what stands on them) darken under and
// around the building, softly, as in the shade of a bright overcast sky.
float ContactShade(vec3 n) {
#ifndef CONTACT_SHADE
    return 1.0;
#else
    if (uContact.y <= 0.0 || n.y < 0.5 || vWorld.y > uContact.x + CONTACT_REACH) return 1.0;
    vec2 at = (vWorld.xz - uShadeArea.xy) * uShadeArea.zw;
    return 1.0 - uContact.y * texture(uGroundShade, at).r;
#endif
}

void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uOrthographic ? -uViewForward : normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;

    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    light += uKeyColor * max(dot(n, uKeyDirection), 0.0);
    light += uFillColor * max(dot(n, uFillDirection), 0.0);
#ifdef POINT_LIGHTS
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 toLight = uPointPosition[i].xyz - vWorld;
        float distance = length(toLight);
        vec3 l = toLight / max(distance, 1e-4);
        float fade = clamp(1.0 - distance / uPointPosition[i].w, 0.0, 1.0);
        float cone = 1.0;
        if (uPointColor[i].w > -1.5) cone = smoothstep(uPointColor[i].w, uPointColor[i].w + 0.05, dot(-l, uPointAxis[i].xyz));
        light += uPointColor[i].rgb * max(dot(n, l), 0.0) * fade * fade * cone;
    }
#endif
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
    outColor = vec4(base.rgb * light * ContactShade(n) + vEmission, base.a);
}
)";

inline constexpr std::string_view CoverageFragment = R"(
out vec4 outColor;
void main() {
    outColor = vec4(1.0);
}
)";

inline constexpr std::string_view UnlitFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
#ifdef TEXTURED
    outColor = vColor * texture(uTexture, vUv);
#else
    outColor = vColor;
#endif
}
)";

// A triangle that covers the target, at the far plane.
inline constexpr std::string_view SkyVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// One direction of a separable blur over the ground shade.
inline constexpr std::string_view BlurVertex = R"(
out vec2 vAt;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vAt = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

inline constexpr std::string_view BlurFragment = R"(
in vec2 vAt;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur
out vec4 outColor;
void main() {
    const float weights[7] = float[7](0.1553, 0.1442, 0.1155, 0.0798, 0.0476, 0.0244, 0.0108);
    float sum = texture(uSource, vAt).r * weights[0];
    for (int i = 1; i < 7; ++i) {
        sum += texture(uSource, vAt + uStep * float(i)).r * weights[i];
        sum += texture(uSource, vAt - uStep * float(i)).r * weights[i];
    }
    outColor = vec4(sum, sum, sum, 1.0);
}
)";

inline constexpr std::string_view SkyFragment = R"(
in float vHeight;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 outColor;
void main() {
    float t = smoothstep(0.0, 1.0, clamp(vHeight * 1.15 - 0.05, 0.0, 1.0));
    outColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

}  // namespace app::gl::shaders
