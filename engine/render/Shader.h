#pragma once
// Shader: the description of one of the engine's built-in shaders, the part the game can see: its
// name, the render queue its materials use by default, and the properties it declares with their
// defaults. The GL back-end owns the programs; materials name a shader by this record.

#include "engine/core/Math.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

/// Render queue numbers: lower draws first; up to LastOpaque the queue is opaque.
struct RenderQueue {
    static constexpr int FromShader = -1;
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int LastOpaque = 2500;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
    static constexpr int Highest = 5000;
    static constexpr bool IsOpaque(int queue) { return queue <= LastOpaque; }
};

enum class ShaderPropertyType : int { Color = 0, Float = 1, Texture = 2 };

struct ShaderProperty {
    std::string_view name;
    ShaderPropertyType type = ShaderPropertyType::Color;
    Color defaultColor{};
    float defaultFloat = 0;
};

class Shader {
public:
    /// Lit, opaque: "_Color", "_EmissionColor" (added to the lit colour, black by default), "_MainTex".
    static constexpr std::string_view Lit = "Lit";
    /// Lit and alpha-blended (ghosts, fades), same properties, transparent queue.
    static constexpr std::string_view LitTransparent = "Lit Transparent";
    /// Unlit, opaque: "_Color", "_MainTex".
    static constexpr std::string_view Unlit = "Unlit";
    /// Unlit and alpha-blended: "_Color", "_MainTex".
    static constexpr std::string_view UnlitTransparent = "Unlit Transparent";

    /// The built-in shader of that name, or nullptr.
    static const Shader* Find(std::string_view shaderName);

    constexpr Shader(std::string_view shaderName, int queue, std::span<const ShaderProperty> declared)
        : name(shaderName), renderQueue(queue), properties(declared) {}

    /// The declared property of that name, or nullptr.
    const ShaderProperty* FindProperty(std::string_view propertyName) const;

    std::string_view name;
    int renderQueue;
    std::span<const ShaderProperty> properties;
};

}  // namespace engine
