/*
 * Holds the fixed table of built-in shaders and finds shaders and their properties by exact name,
 * giving nullptr for an unknown one. The table is constant and static, so returned pointers stay
 * valid for the whole run.
 */
#include "engine/render/Shader.h"

#include <array>

namespace engine {
namespace {

constexpr Color White{1, 1, 1, 1};
constexpr Color OpaqueBlack{0, 0, 0, 1};

constexpr std::array LitProperties{
    ShaderProperty{"_Color", ShaderPropertyType::Color, White, 0},
    ShaderProperty{"_EmissionColor", ShaderPropertyType::Color, OpaqueBlack, 0},
    ShaderProperty{"_MainTex", ShaderPropertyType::Texture, White, 0},
};

constexpr std::array UnlitProperties{
    ShaderProperty{"_Color", ShaderPropertyType::Color, White, 0},
    ShaderProperty{"_MainTex", ShaderPropertyType::Texture, White, 0},
};

// Each opaque and transparent pair views the same property array; only name and queue differ.
// Queue 2000 counts as opaque, while 3000 lies above LastOpaque (2500).
constexpr std::array BuiltIn{
    Shader(Shader::Lit, RenderQueue::Geometry, LitProperties),
    Shader(Shader::LitTransparent, RenderQueue::Transparent, LitProperties),
    Shader(Shader::Unlit, RenderQueue::Geometry, UnlitProperties),
    Shader(Shader::UnlitTransparent, RenderQueue::Transparent, UnlitProperties),
};

}  // namespace

const Shader* Shader::Find(std::string_view shaderName) {
    for (const Shader& shader : BuiltIn)
        if (shader.name == shaderName) return &shader;
    return nullptr;
}

const ShaderProperty* Shader::FindProperty(std::string_view propertyName) const {
    for (const ShaderProperty& property : properties)
        if (property.name == propertyName) return &property;
    return nullptr;
}

}  // namespace engine
