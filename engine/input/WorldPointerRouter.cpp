/*
 * Picks the collider under a new press and tells the behaviours of its object about the press,
 * each held frame and the release. The object is kept in a handle between frames, so drags and the
 * release need no second pick.
 */
#include "engine/input/WorldPointerRouter.h"

#include <tuple>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMapping.h"

namespace lark {

namespace {
enum class Call { Down, Drag, Up };

void sendMouse(GameObject& g, Call call) {
    std::vector<Handle<Behaviour>> targets;
    for (Behaviour* b : g.getComponents<Behaviour>())
        if (b->isActiveAndEnabled()) targets.emplace_back(b);
    for (auto& h : targets) {
        Behaviour* b = h.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (call == Call::Down)
            b->onMouseDown();
        else if (call == Call::Drag)
            b->onMouseDrag();
        else
            b->onMouseUp();
    }
}

// Nearer the camera first: smaller z, then the sprite drawn on top, then the newer object.
auto nearness(Collider2D* c) {
    GameObject* g = c->gameObject();
    SpriteRenderer* sr = g->getComponent<SpriteRenderer>();
    // The sprite may sit on a child of the collider's object; with no sprite at all, layer and
    // order count as 0.
    if (!sr) sr = g->getComponentInChildren<SpriteRenderer>();
    int layer = sr ? sr->sortingLayerRank() : 0;
    int order = sr ? sr->sortingOrder : 0;
    // Larger means nearer, so z is negated: z = -1 gives 1 and beats z = 0 whatever the layers.
    return std::make_tuple(-g->transform().position().z, layer, order, g->id());
}
}  // namespace

Collider2D* WorldPointerRouter::pick(Vec2 screen) {
    Collider2D* best = nullptr;
    // Two colliders of one object tie on every part, and the strict comparison keeps the first.
    for (Collider2D* c : Physics2D::overlapPointAll(ViewMapping::screenToWorld(screen)))
        if (!best || nearness(c) > nearness(best)) best = c;
    return best;
}

void WorldPointerRouter::process() {
    if (Input::pointerDown()) {
        Collider2D* c = pick(Input::pointerPosition());
        pressed_ = c ? c->gameObject() : nullptr;
        if (GameObject* g = pressed_.get()) sendMouse(*g, Call::Down);
        return;
    }
    GameObject* g = pressed_.get();
    if (!g) return;
    if (Input::pointerUp()) {
        // Cleared before the call, so the press ends even if the object is inactive and gets no
        // onMouseUp.
        pressed_.reset();
        if (g->activeInHierarchy()) sendMouse(*g, Call::Up);
    } else if (Input::pointerHeld() && g->activeInHierarchy()) {
        sendMouse(*g, Call::Drag);
    }
}

}  // namespace lark
