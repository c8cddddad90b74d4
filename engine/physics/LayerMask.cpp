/*
 * Keeps one process-wide table of 32 layer names, seeded on first use, and turns names into
 * indexes and masks. An empty entry means a free index. addLayer() refuses a name held by another
 * index, so a lookup has one answer.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace lark {

namespace {
std::array<std::string, 32>& names() {
    static std::array<std::string, 32> table = [] {
        std::array<std::string, 32> t;
        t[0] = "Default";
        t[1] = "TransparentFX";
        t[2] = "Ignore Raycast";
        t[4] = "Water";
        t[5] = "UI";
        t[8] = "ground";
        return t;
    }();
    return table;
}
}  // namespace

int LayerMask::nameToLayer(const std::string& name) {
    // Otherwise an empty name would match the first free entry, index 3 at the start.
    if (name.empty()) return -1;
    auto& t = names();
    for (int i = 0; i < 32; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string LayerMask::layerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return names()[layer];
}

int LayerMask::getMask(std::initializer_list<std::string> list) {
    unsigned mask = 0;
    // Unknown names add no bit; "Default" and "ground" give 1 + 256 = 257.
    for (auto& n : list)
        if (int l = nameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}

bool LayerMask::addLayer(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32 || name.empty()) return false;
    auto& t = names();
    // Adding the same name at the same index again succeeds.
    if (!t[layer].empty()) return t[layer] == name;
    if (nameToLayer(name) >= 0) return false;
    t[layer] = name;
    return true;
}

}  // namespace lark
