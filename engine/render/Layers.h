#pragma once
// Layers: every node is on exactly one of 32 layers; cameras and lights pick the layers they see
// through a bit mask, ray casts skip layers outside theirs. Layers 0, 1, 2, 4 and 5 carry their
// built-in names; the game names its own ("UI Object", "SnapShotCamera") at start-up. The table
// belongs to the current engine.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Bit i selects layer i.
using LayerMask = uint32_t;
inline constexpr LayerMask AllLayers = 0xFFFFFFFFu;
inline constexpr int LayerCount = 32;

/// Whether the mask selects the layer; a layer outside 0..31 is in no mask.
constexpr bool InLayerMask(LayerMask mask, int layer) {
    return layer >= 0 && layer < LayerCount && ((mask >> layer) & 1u) != 0;
}
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < LayerCount ? 1u << layer : 0u; }

class LayerTable {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;

    LayerTable();

    /// Index of the named layer, or -1 when no layer has that name (the empty name included).
    int NameToLayer(std::string_view name) const;
    /// Name of the layer; empty for an unnamed layer or an index outside 0..31.
    const std::string& LayerToName(int layer) const;
    /// Names a project layer. False (logged) for a built-in layer, an index outside 0..31, an empty
    /// name, or a name another layer already has.
    bool SetLayerName(int layer, std::string name);
    /// Mask of the named layers; unknown names add nothing.
    LayerMask GetMask(std::initializer_list<std::string_view> layerNames) const;

private:
    std::array<std::string, LayerCount> names;
};

/// The current engine's layer table.
class Layers {
public:
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static bool SetLayerName(int layer, std::string name);
    static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);
    static LayerTable& table();
};

}  // namespace engine
