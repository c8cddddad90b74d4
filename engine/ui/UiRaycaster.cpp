#include "engine/ui/UiRaycaster.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace lark {

namespace {
struct Entry {
    Graphic* graphic;
    int layer, order, canvasIndex, index;
    auto key() const { return std::tie(layer, order, canvasIndex, index); }
};

struct Walk {
    bool hitTest;
    Vec2 screen;
    int canvasIndex;
    int counter = 0;
    std::vector<Entry>* out;

    // blocks: no enclosing group turned raycasts off; masks: clipping rects met on the way down
    void visit(GameObject& g, const Canvas* sorting, bool blocks, std::vector<RectTransform*>& masks) {
        if (!g.activeSelf() || g.destroying()) return;
        if (auto* c = g.getComponent<Canvas>(); c && c->enabled()) sorting = &c->sortingCanvas();
        if (auto* cg = g.getComponent<CanvasGroup>(); cg && cg->enabled()) {
            if (cg->ignoreParentGroups) blocks = true;
            if (!cg->blocksRaycasts) blocks = false;
        }
        size_t maskCount = masks.size();
        if (auto* m = g.getComponent<RectMask>(); m && m->enabled())
            if (auto* rt = g.getComponent<RectTransform>()) masks.push_back(rt);
        for (const auto& component : g.components()) {
            auto* gr = dynamic_cast<Graphic*>(component.get());
            if (!gr || !component->isAlive()) continue;
            int index = counter++;
            if (!gr->enabled()) continue;
            if (hitTest) {
                if (!gr->raycastTarget || !blocks) continue;
                if (!gr->rectTransform().containsScreenPoint(screen)) continue;
                bool clipped = false;
                for (RectTransform* m : masks)
                    if (!m->containsScreenPoint(screen)) clipped = true;
                if (clipped) continue;
            }
            out->push_back({gr, sorting->sortingLayerRank(), sorting->sortingOrder, canvasIndex, index});
        }
        for (int i = 0; i < g.childCount(); ++i) visit(*g.child(i), sorting, blocks, masks);
        masks.resize(maskCount);
    }
};

void collect(bool hitTest, Vec2 screen, std::vector<Entry>& entries) {
    // The pointer is tested every frame: the lists are kept, so a frame allocates nothing.
    static std::vector<Canvas*> canvases;
    static std::vector<RectTransform*> masks;
    entries.clear();
    Canvas::allInto(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        if (!c->isRootCanvas()) continue;
        Walk w{hitTest, screen, static_cast<int>(i), 0, &entries};
        masks.clear();
        w.visit(*c->gameObject(), c, true, masks);
    }
}

std::vector<Entry> collect(bool hitTest, Vec2 screen) {
    std::vector<Entry> entries;
    collect(hitTest, screen, entries);
    return entries;
}
}  // namespace

std::vector<Graphic*> UiRaycaster::raycastAll(Vec2 screen) {
    auto entries = collect(true, screen);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key() > b.key(); });
    std::vector<Graphic*> out;
    for (auto& e : entries) out.push_back(e.graphic);
    return out;
}

GameObject* UiRaycaster::raycast(Vec2 screen) {
    static std::vector<Entry> entries;
    collect(true, screen, entries);
    const Entry* top = nullptr;
    for (auto& e : entries)
        if (!top || e.key() > top->key()) top = &e;
    return top ? top->graphic->gameObject() : nullptr;
}

std::vector<Graphic*> UiRaycaster::drawOrder() {
    auto entries = collect(false, {});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key() < b.key(); });
    std::vector<Graphic*> out;
    for (auto& e : entries)
        if (e.graphic->visible()) out.push_back(e.graphic);
    return out;
}

}  // namespace lark
