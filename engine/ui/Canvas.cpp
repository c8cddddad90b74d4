/*
 * Keeps the list of enabled canvases, orders it by scene position, and places screen-space root
 * canvases in front of the camera. Enabling or disabling a canvas changes the list and its serial,
 * which InterfaceIndex compares to know when to rebuild. syncAll then takes the roots from that
 * index, places each one and resolves the rects below.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/ViewMapping.h"
#include "engine/ui/InterfaceIndex.h"
#include "engine/ui/RectTransform.h"

namespace lark {

namespace {
// Raw pointers in the order of enabling; onDisable must take a canvas out before it goes away.
std::vector<Canvas*> registry;
std::uint64_t serial = 0;

// Fills path with the sibling indices from the topmost ancestor down to g. Compared element by
// element, such paths give tree order: {0, 2} comes before its child {0, 2, 1}, and both before
// {1}.
void sceneOrder(const GameObject& g, std::vector<int>& path) {
    path.clear();
    for (const GameObject* at = &g; at; at = at->parent()) path.push_back(at->siblingIndex());
    std::reverse(path.begin(), path.end());
}
}  // namespace

void Canvas::onEnable() {
    registry.push_back(this);
    ++serial;
    syncToView();
}

void Canvas::onDisable() {
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
    ++serial;
}

std::uint64_t Canvas::registrySerial() {
    return serial;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

const Canvas& Canvas::sortingCanvas() const {
    if (overrideSorting) return *this;
    // The nearest enabled canvas above answers for itself, so the search climbs on through it
    // until one overrides sorting or has no enabled canvas above.
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) return c->sortingCanvas();
    return *this;
}

int Canvas::sortingLayerRank() const {
    return SortingLayer::rank(sortingCanvas().sortingLayerName);
}

Vec2 Canvas::referenceSize() {
    return {Screen::referenceViewWidth(), Screen::referenceViewHeight()};
}

void Canvas::syncToView() {
    if (renderMode != RenderMode::ScreenSpace || !isRootCanvas()) return;
    placeOnView();
}

void Canvas::placeOnView(RectTransform* rect) {
    Vec3 cam = ViewMapping::cameraPosition();
    // World units per reference pixel: the view is twice the orthographic size high, so a size of
    // 3.6 over a reference height of 720 gives 0.01.
    float scale = 2 * ViewMapping::orthographicSize() / Screen::referenceHeight;
    Transform& t = transform();
    t.setPosition({cam.x, cam.y, cam.z + planeDistance});
    t.setLocalScale({scale, scale, 1});
    t.setLocalRotation(0);
    RectTransform& rt = rect ? *rect : RectTransform::of(*gameObject());
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = referenceSize();
}

void Canvas::syncAll() {
    const InterfaceIndex& index = InterfaceIndex::current();
    for (const InterfaceIndex::Root& r : index.roots())
        if (r.canvas->renderMode == RenderMode::ScreenSpace && r.canvas->isActiveAndEnabled())
            r.canvas->placeOnView(index.nodes()[static_cast<std::size_t>(r.firstNode)].rect);
    // Placing a canvas may have given it its rect: the index is looked up again.
    InterfaceIndex::current().syncAll();
}

std::vector<Canvas*> Canvas::all() {
    std::vector<Canvas*> out;
    allInto(out);
    return out;
}

void Canvas::allInto(std::vector<Canvas*>& out) {
    // Kept between calls with their paths, so listing the canvases every frame allocates nothing.
    static std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    std::size_t n = 0;
    for (Canvas* c : registry) {
        if (!c->isActiveAndEnabled()) continue;
        if (n == keyed.size()) keyed.emplace_back();
        sceneOrder(*c->gameObject(), keyed[n].first);
        keyed[n].second = c;
        ++n;
    }
    // Sort just the first n slots; those past n are left from a longer earlier call and may hold
    // pointers to canvases that are gone.
    std::sort(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(n),
              [](auto& a, auto& b) { return a.first < b.first; });
    out.clear();
    for (std::size_t i = 0; i < n; ++i) out.push_back(keyed[i].second);
}

void Canvas::describe(nlohmann::json& out) const {
    out["renderMode"] = renderMode == RenderMode::ScreenSpace ? "screen" : "world";
    out["sortingLayer"] = sortingLayerName;
    out["sortingOrder"] = sortingOrder;
}

}  // namespace lark
