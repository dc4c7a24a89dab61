/*
 * Maps layer names to indices and bit masks for the current engine. LayerTable holds one string
 * per layer, an empty string meaning unnamed; its constructor fills in the built-in names and
 * SetLayerName adds the rest. Name lookups, the duplicate check and GetMask all rely on the scan
 * in NameToLayer. The static Layers calls fetch the table through Engine::Current() each time
 * instead of caching it.
 */
#include "engine/render/Layers.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

constexpr std::string_view LayerRefusedLine = "SetLayerName: layer {0} cannot be named '{1}': {2}";

namespace {
// Must list the same layers the constructor names; one left out here could be renamed.
bool IsBuiltIn(int layer) {
    return layer == LayerTable::Default || layer == LayerTable::TransparentFX || layer == LayerTable::IgnoreRaycast ||
           layer == LayerTable::Water || layer == LayerTable::UI;
}
}  // namespace

LayerTable::LayerTable() {
    names[Default] = "Default";
    names[TransparentFX] = "TransparentFX";
    names[IgnoreRaycast] = "Ignore Raycast";
    names[Water] = "Water";
    names[UI] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3
    // in a fresh table.
    if (name.empty()) return -1;
    for (int i = 0; i < LayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < LayerCount ? names[static_cast<std::size_t>(layer)] : none;
}

bool LayerTable::SetLayerName(int layer, std::string name) {
    // The range test comes first because the index is used on the array below. Giving a layer the
    // name it already has succeeds, as the duplicate test ignores the layer itself.
    const char* problem = nullptr;
    if (layer < 0 || layer >= LayerCount)
        problem = "no such layer";
    else if (IsBuiltIn(layer))
        problem = "the layer is built in";
    else if (name.empty())
        problem = "the name is empty";
    else if (const int other = NameToLayer(name); other >= 0 && other != layer)
        problem = "another layer has that name";
    if (problem != nullptr) {
        Log::Error(fmt::format(LayerRefusedLine, layer, name, problem));
        return false;
    }
    names[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

LayerMask LayerTable::GetMask(std::initializer_list<std::string_view> layerNames) const {
    LayerMask mask = 0;
    // An unknown name gives -1, which LayerBit turns into 0. "Default" and "UI" give 1 | 32 = 33.
    for (std::string_view name : layerNames) mask |= LayerBit(NameToLayer(name));
    return mask;
}

LayerTable& Layers::table() { return Engine::Current().render().layers(); }
int Layers::NameToLayer(std::string_view name) { return table().NameToLayer(name); }
const std::string& Layers::LayerToName(int layer) { return table().LayerToName(layer); }
bool Layers::SetLayerName(int layer, std::string name) { return table().SetLayerName(layer, std::move(name)); }
LayerMask Layers::GetMask(std::initializer_list<std::string_view> layerNames) { return table().GetMask(layerNames); }

}  // namespace engine
