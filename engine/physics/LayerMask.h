#pragma once
#include <initializer_list>
#include <string>

namespace lark {

// Physics layer names: GameObject::layer() is an index 0..31; masks have one bit per layer.
class LayerMask {
public:
    static constexpr int all = -1;
    // The index of a named layer, or -1. "Default" is 0; "ground" is 8; others are added by addLayer.
    static int nameToLayer(const std::string& name);
    static std::string layerToName(int layer);
    static int getMask(std::initializer_list<std::string> names);
    // Names a layer index (the game's own layers); false if the index is out of range or taken.
    static bool addLayer(int layer, const std::string& name);
};

}  // namespace lark
