/*
 * Flattens the object trees under the root canvases into arrays, so that layout, hit testing and
 * drawing can loop over them without searching for components. current() rebuilds the arrays when
 * the scene's shape or the set of enabled canvases has changed. collectDrawn and collectHits run
 * the same walk in two modes, and syncAll resolves the rects. Results point into the arrays, so
 * they must not be kept across a rebuild.
 */
#include "engine/ui/InterfaceIndex.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lark {

InterfaceIndex& InterfaceIndex::current() {
    static InterfaceIndex index;
    if (!index.built_ || index.shape_ != Scene::shapeSerial() ||
        index.canvasSerial_ != Canvas::registrySerial())
        index.rebuild();
    return index;
}

void InterfaceIndex::rebuild() {
    shape_ = Scene::shapeSerial();
    canvasSerial_ = Canvas::registrySerial();
    built_ = true;
    Canvas::allInto(canvases_);
    roots_.clear();
    nodes_.clear();
    pieces_.clear();
    outers_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        // A nested canvas is met as a node in its root's subtree. It still takes up a place in
        // canvases_, so canvasIndex may skip numbers between roots.
        if (!c->isRootCanvas()) continue;
        Root r;
        r.canvas = c;
        r.canvasIndex = static_cast<int>(i);
        r.firstOuter = static_cast<int>(outers_.size());
        for (GameObject* g = c->gameObject()->parent(); g; g = g->parent()) {
            Outer o{g->getComponent<CanvasGroup>(), g->getComponent<RectMask>(),
                    g->getComponent<RectTransform>()};
            // Enabled flags are left for the walk to read, since changing one does not trigger a
            // rebuild. A mask counts only with a rect to clip to.
            if (o.group || (o.mask && o.rect)) outers_.push_back(o);
        }
        r.outerEnd = static_cast<int>(outers_.size());
        r.firstNode = static_cast<int>(nodes_.size());
        int counter = 0;
        add(*c->gameObject(), counter);
        r.nodeEnd = static_cast<int>(nodes_.size());
        roots_.push_back(r);
    }
}

// Appends g and its subtree parent first, with end marking where the subtree stops. For a root
// with children A and B, where A has one child, the nodes are root (0, end 4), A (1, end 3), A's
// child (2, end 3) and B (3, end 4).
void InterfaceIndex::add(GameObject& g, int& counter) {
    std::size_t at = nodes_.size();
    // Reserves the slot ahead of the children. The node is built in a local and stored by index at
    // the end, because the recursion can grow nodes_ and move its elements.
    nodes_.emplace_back();
    Node n;
    n.object = &g;
    n.rect = g.getComponent<RectTransform>();
    n.canvas = g.getComponent<Canvas>();
    n.group = g.getComponent<CanvasGroup>();
    n.mask = g.getComponent<RectMask>();
    n.firstPiece = static_cast<int>(pieces_.size());
    Button* button = g.getComponent<Button>();
    for (const auto& component : g.components()) {
        auto* gr = dynamic_cast<Graphic*>(component.get());
        if (!gr || !component->isAlive()) continue;
        Piece p;
        p.graphic = gr;
        p.image = dynamic_cast<Image*>(gr);
        p.text = dynamic_cast<Text*>(gr);
        p.button = button;
        p.rect = n.rect;
        p.index = counter++;
        pieces_.push_back(p);
    }
    n.pieceEnd = static_cast<int>(pieces_.size());
    for (int i = 0; i < g.childCount(); ++i) add(*g.child(i), counter);
    n.end = static_cast<int>(nodes_.size());
    nodes_[at] = n;
}

// Goes through one root's nodes in a single loop, with stack_ standing in for recursion. The
// sorting canvas, layer, blocking, groups and clips in force are changed on entering a node and
// put back once its subtree has ended. Hit picks the work: hits test the point against masks and
// rects, drawing gathers alpha, interactability and clip.
template <bool Hit>
void InterfaceIndex::walk(const Root& root, Vec2 screen, std::vector<Found>& out) {
    stack_.clear();
    groups_.clear();
    clips_.clear();
    const Canvas* sorting = root.canvas;
    bool blocks = true, outside = false;
    if constexpr (!Hit) {
        // The groups and masks above the root canvas count for fading and clipping, not for hits.
        for (int i = root.outerEnd - 1; i >= root.firstOuter; --i) {
            // Outers are stored nearest first, so going backwards puts the farthest at the bottom
            // of groups_ and clips_, the same order the nodes below continue.
            const Outer& o = outers_[static_cast<std::size_t>(i)];
            if (o.group && o.group->enabled()) groups_.push_back(o.group);
            if (o.mask && o.rect && o.mask->enabled()) {
                Rect r = o.rect->screenRect();
                Clip c{r.x, r.y, r.x + r.width, r.y + r.height};
                if (!clips_.empty()) {
                    const Clip& p = clips_.back();
                    // Each clip is already cut by those outside it, so the last one alone is
                    // enough: 0 to 100 inside 50 to 200 becomes 50 to 100.
                    c = {std::max(c.x0, p.x0), std::max(c.y0, p.y0), std::min(c.x1, p.x1),
                         std::min(c.y1, p.y1)};
                }
                clips_.push_back(c);
            }
        }
    }
    int layer = SortingLayer::rank(sorting->sortingLayerName);
    for (int i = root.firstNode; i < root.nodeEnd; ++i) {
        // Several subtrees can end at the same index, so frames are popped until one still
        // contains i; each pop returns to the state before that node was entered.
        while (!stack_.empty() && stack_.back().end <= i) {
            const Frame& f = stack_.back();
            sorting = f.sorting;
            layer = f.layer;
            blocks = f.blocks;
            outside = f.outside;
            groups_.resize(f.groups);
            clips_.resize(f.masks);
            stack_.pop_back();
        }
        const Node& n = nodes_[static_cast<std::size_t>(i)];
        if (!n.object->activeSelf() || n.object->destroying()) {
            // The loop's own increment then lands on the first node past the subtree.
            i = n.end - 1;
            continue;
        }
        // Saved before this node changes anything, so its siblings start from the parent's state.
        stack_.push_back({n.end, sorting, layer, blocks, outside, groups_.size(), clips_.size()});
        // A nested canvas sorts on its own only when it overrides; the root sorts with itself.
        if (n.canvas && n.canvas->enabled() && n.canvas->overrideSorting && sorting != n.canvas) {
            sorting = n.canvas;
            layer = SortingLayer::rank(sorting->sortingLayerName);
        }
        if (n.group && n.group->enabled()) {
            if constexpr (Hit) {
                // The reset comes first, so the group's own blocksRaycasts has the last word. This
                // matches CanvasGroup::blocksRaycastsFor, which walks the other way.
                if (n.group->ignoreParentGroups) blocks = true;
                if (!n.group->blocksRaycasts) blocks = false;
            } else {
                groups_.push_back(n.group);
            }
        }
        if (n.mask && n.mask->enabled() && n.rect) {
            if constexpr (Hit) {
                if (!n.rect->containsScreenPoint(screen)) outside = true;
            } else {
                Rect r = n.rect->screenRect();
                Clip c{r.x, r.y, r.x + r.width, r.y + r.height};
                if (clips_.size() > 0) {
                    const Clip& p = clips_.back();
                    c = {std::max(c.x0, p.x0), std::max(c.y0, p.y0), std::min(c.x1, p.x1),
                         std::min(c.y1, p.y1)};
                }
                clips_.push_back(c);
            }
        }
        if constexpr (Hit) {
            // nothing below a mask that leaves the point out takes it; a group that blocks no raycasts
            // leaves its own graphics out, though a child group may take them again
            if (outside) {
                i = n.end - 1;
                continue;
            }
            if (!blocks) continue;
        }
        for (int k = n.firstPiece; k < n.pieceEnd; ++k) {
            const Piece& p = pieces_[static_cast<std::size_t>(k)];
            Graphic* gr = p.graphic;
            if (!gr->enabled()) continue;
            Found f;
            // Points into pieces_, so it holds until the next rebuild.
            f.piece = &p;
            f.sorting = sorting;
            f.layer = layer;
            f.order = sorting->sortingOrder;
            f.canvasIndex = root.canvasIndex;
            f.index = p.index;
            if constexpr (Hit) {
                if (!gr->raycastTarget) continue;
                RectTransform& rt = p.rect ? *p.rect : gr->rectTransform();
                if (!rt.containsScreenPoint(screen)) continue;
            } else {
                if (!gr->isActiveAndEnabled()) continue;
                // nearest group first, as the colour is worked out from the graphic up
                float a = 1;
                bool interactable = true;
                // Counts down from the innermost group. With 0.5 inside 0.8 the alpha is 0.4, or
                // 0.5 if the inner group ignores its parents.
                for (std::size_t g = groups_.size(); g-- > 0;) {
                    const CanvasGroup* cg = groups_[g];
                    a *= cg->alpha;
                    if (!cg->interactable) interactable = false;
                    if (cg->ignoreParentGroups) break;
                }
                f.alpha = a;
                f.interactable = interactable;
                if (!clips_.empty()) {
                    const Clip& c = clips_.back();
                    f.clipped = true;
                    f.clipX0 = c.x0, f.clipY0 = c.y0, f.clipX1 = c.x1, f.clipY1 = c.y1;
                }
            }
            out.push_back(f);
        }
    }
}

void InterfaceIndex::collectDrawn(std::vector<Found>& out) {
    out.clear();
    // The point is unused when drawing, so an empty one is passed.
    for (const Root& r : roots_) walk<false>(r, {}, out);
}

void InterfaceIndex::collectHits(Vec2 screen, std::vector<Found>& out) {
    out.clear();
    // Hits come out in tree order for each root, not front to back; a caller wanting the topmost
    // must compare layer, order, canvasIndex and index.
    for (const Root& r : roots_) walk<true>(r, screen, out);
}

void InterfaceIndex::syncAll() {
    for (const Root& r : roots_) {
        if (!r.canvas->isActiveAndEnabled()) continue;
        for (int i = r.firstNode; i < r.nodeEnd; ++i) {
            const Node& n = nodes_[static_cast<std::size_t>(i)];
            if (!n.object->activeSelf()) {
                i = n.end - 1;
                continue;
            }
            // Parents come before children in nodes_, so a rect is resolved after those of its
            // ancestors in the tree.
            if (n.rect) n.rect->resolve();
        }
    }
}

}  // namespace lark
