/*
 * Stores a material's property values as overrides on top of its shader's defaults. Each kind of
 * value sits in its own small vector of name and value pairs, read through FindValue and written
 * through StoreValue. The colour and float getters look at the overrides first and then at the
 * shader's declaration. The shader is held by plain pointer, so it must outlive the material.
 */
#include "engine/render/Material.h"

#include "engine/scene/DrawInputs.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {

// Linear search by exact name. The pointer refers into the vector, so it is good only until the
// next StoreValue adds an entry.
template <class V>
const V* FindValue(const std::vector<std::pair<std::string, V>>& values, std::string_view name) {
    for (const auto& [key, value] : values)
        if (key == name) return &value;
    return nullptr;
}

// Overwrites an existing entry in place, which keeps each name at most once in the vector and
// keeps the order of first setting.
template <class V>
void StoreValue(std::vector<std::pair<std::string, V>>& values, std::string_view name, V value) {
    for (auto& [key, stored] : values) {
        if (key == name) {
            stored = std::move(value);
            return;
        }
    }
    values.emplace_back(std::string(name), std::move(value));
}

}  // namespace

Material::Material(const Shader& materialShader, std::string materialName)
    : NamedObject(std::move(materialName)), shaderRecord(&materialShader) {}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string materialName) {
    const Shader* shader = Shader::Find(shaderName);
    if (shader == nullptr)
        throw ArgumentError("shaderName", fmt::format("Material '{}': no shader named '{}'", materialName, shaderName));
    return std::make_shared<Material>(*shader, std::move(materialName));
}

std::shared_ptr<Material> Material::Instantiate() const {
    // The suffix is added to the current name, so a copy of a copy ends in "(Instance)
    // (Instance)".
    auto copy = std::make_shared<Material>(*shaderRecord, name + " (Instance)");
    // Copies the raw field, not renderQueue(), so a material that follows its shader's queue has a
    // copy that follows it too.
    copy->queue = queue;
    copy->colorValues = colorValues;
    copy->floatValues = floatValues;
    // Copies the shared pointers: both materials refer to the same textures.
    copy->textureValues = textureValues;
    return copy;
}

void Material::SetRenderQueue(int value) {
    // FromShader must bypass the clamp, which would turn -1 into queue 0. Other values are
    // limited: -5 becomes 0 and 6000 becomes 5000.
    queue = value == RenderQueue::FromShader ? value : std::clamp(value, 0, RenderQueue::Highest);
    CountDrawInputChange();
}

Color Material::GetColor(std::string_view propertyName) const {
    if (const Color* value = FindValue(colorValues, propertyName)) return *value;
    const ShaderProperty* declared = shaderRecord->FindProperty(propertyName);
    // A property declared with another type counts as undeclared here, so its colour default is
    // not read.
    return declared && declared->type == ShaderPropertyType::Color ? declared->defaultColor : Color{0, 0, 0, 0};
}

void Material::SetColor(std::string_view propertyName, const Color& value) {
    StoreValue(colorValues, propertyName, value);
}

float Material::GetFloat(std::string_view propertyName) const {
    if (const float* value = FindValue(floatValues, propertyName)) return *value;
    const ShaderProperty* declared = shaderRecord->FindProperty(propertyName);
    return declared && declared->type == ShaderPropertyType::Float ? declared->defaultFloat : 0.0f;
}

void Material::SetFloat(std::string_view propertyName, float value) { StoreValue(floatValues, propertyName, value); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view propertyName) const {
    const std::shared_ptr<Texture>* value = FindValue(textureValues, propertyName);
    // Null means either that no texture was set or that null was stored; shader defaults are not
    // consulted.
    return value ? *value : nullptr;
}

void Material::SetTexture(std::string_view propertyName, std::shared_ptr<Texture> texture) {
    StoreValue(textureValues, propertyName, std::move(texture));
}

}  // namespace engine
