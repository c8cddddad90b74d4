#include "engine/ui/UiRaycaster.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace lark {

namespace {
using Found = InterfaceIndex::Found;

auto key(const Found& f) {
    return std::tie(f.layer, f.order, f.canvasIndex, f.index);
}

// Kept between calls: the pointer may be tested every frame, and a frame allocates nothing.
std::vector<Found>& found() {
    static std::vector<Found> list;
    return list;
}
}  // namespace

std::vector<Graphic*> UiRaycaster::raycastAll(Vec2 screen) {
    std::vector<Found>& entries = found();
    InterfaceIndex::current().collectHits(screen, entries);
    std::sort(entries.begin(), entries.end(), [](const Found& a, const Found& b) { return key(a) > key(b); });
    std::vector<Graphic*> out;
    for (auto& e : entries) out.push_back(e.piece->graphic);
    return out;
}

GameObject* UiRaycaster::raycast(Vec2 screen) {
    std::vector<Found>& entries = found();
    InterfaceIndex::current().collectHits(screen, entries);
    const Found* top = nullptr;
    for (auto& e : entries)
        if (!top || key(e) > key(*top)) top = &e;
    return top ? top->piece->graphic->gameObject() : nullptr;
}

void UiRaycaster::drawOrderInto(std::vector<InterfaceIndex::Found>& out) {
    InterfaceIndex::current().collectDrawn(out);
    // (canvas, place in its tree) is unique, so the order is as a stable sort would give it
    std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return key(a) < key(b); });
}

std::vector<Graphic*> UiRaycaster::drawOrder() {
    std::vector<Found> entries;
    drawOrderInto(entries);
    std::vector<Graphic*> out;
    for (auto& e : entries) out.push_back(e.piece->graphic);
    return out;
}

}  // namespace lark
