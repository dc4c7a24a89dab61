#pragma once
// Material: a shader plus the values of its named properties (colours, floats, textures) and a
// render queue. Materials are assets shared by every renderer that uses them; a renderer that
// changes its own look works on its own copy (see Renderer::materials()).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Texture;

class Material final : public NamedObject {
public:
    static constexpr std::string_view ColorProperty = "_Color";
    static constexpr std::string_view EmissionColorProperty = "_EmissionColor";
    static constexpr std::string_view MainTextureProperty = "_MainTex";

    Material(const Shader& materialShader, std::string materialName);
    /// A material on the named built-in shader; throws ArgumentError for an unknown shader name.
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string materialName);
    /// A copy with the same shader, queue and values, named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    const Shader& shader() const { return *shaderRecord; }

    /// The queue the material draws in: its own, or the shader's when it is set to -1.
    int renderQueue() const { return queue == RenderQueue::FromShader ? shaderRecord->renderQueue : queue; }
    /// -1 goes back to the shader's queue; other values are clamped to 0..5000.
    void SetRenderQueue(int value);

    /// Whether the shader declares the property (whether or not a value was ever set).
    bool HasProperty(std::string_view propertyName) const {
        return shaderRecord->FindProperty(propertyName) != nullptr;
    }

    /// The value set last, else the shader's default, else transparent black.
    Color GetColor(std::string_view propertyName) const;
    /// Stored even when the shader does not declare the property (it then has no effect).
    void SetColor(std::string_view propertyName, const Color& value);
    float GetFloat(std::string_view propertyName) const;
    void SetFloat(std::string_view propertyName, float value);
    std::shared_ptr<Texture> GetTexture(std::string_view propertyName) const;
    void SetTexture(std::string_view propertyName, std::shared_ptr<Texture> texture);

    Color color() const { return GetColor(ColorProperty); }
    void SetColor(const Color& value) { SetColor(ColorProperty, value); }

    /// Every value set on the material, for the back-end.
    const std::vector<std::pair<std::string, Color>>& colors() const { return colorValues; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floatValues; }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const { return textureValues; }

private:
    const Shader* shaderRecord;
    int queue = RenderQueue::FromShader;
    std::vector<std::pair<std::string, Color>> colorValues;
    std::vector<std::pair<std::string, float>> floatValues;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>>
        textureValues;  // shared with other users of the texture
};

}  // namespace engine
