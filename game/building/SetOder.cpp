/*
 * Turns an object's height into sorting orders and depth. start() and reloadOrder compute the base
 * order, look up the parts for the tag and write base plus offset to each renderer; sortingLayer
 * switches the same parts between layers and tells applyDepth whether the object is lifted.
 * Neither runs by itself when the object moves, so whoever moves it must call reloadOrder
 * afterwards.
 */
#include "game/building/SetOder.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Until.h"

namespace lm {

namespace {

using lark::GameObject;
using lark::SpriteRenderer;

// Returns null for a missing child, and spriteOf passes null through, so the table can name parts
// that an object lacks.
GameObject* childOf(GameObject* g, int i) {
    return g && i >= 0 && i < g->childCount() ? g->child(i) : nullptr;
}

SpriteRenderer* spriteOf(GameObject* g) {
    return g ? g->getComponent<SpriteRenderer>() : nullptr;
}

// A mesh part is the sprite of an object that carries a skeletal animation.
SpriteRenderer* meshOf(GameObject* g) {
    return g && g->getComponent<lark::SkeletonAnimation>() ? g->getComponent<SpriteRenderer>() : nullptr;
}

using Part = SetOder::Part;

bool isFactoryOrWarehouse(const std::string& tag) {
    return tag == "nhakho" || Until::checkTagNhamay(tag);
}

// The table is read again on each call, so children added or replaced later are picked up. A tag
// it does not know gives no parts.
std::vector<Part> partsOf(GameObject* g) {
    const std::string& tag = g->tag();
    GameObject* c0 = childOf(g, 0);
    GameObject* c1 = childOf(g, 1);
    if (tag == "datkhoa") return {{spriteOf(g), 5}};
    if (tag == "nha") return {{spriteOf(g), 5}, {spriteOf(c0), 4}};
    if (tag == "rac") return {{spriteOf(g), 5}, {spriteOf(c0), 4}};
    if (tag == "pets") return {{meshOf(g), 10}, {spriteOf(c0), 9}};
    if (tag == "odat" || tag == "odat2" || tag == "odat3" || tag == "odat-khoa")
        return {{spriteOf(g), 4}, {spriteOf(c0), 5}};
    if (tag == "cay") return {{spriteOf(g), 7}, {spriteOf(c0), 8}, {spriteOf(c1), 6}};
    if (tag == "gieng" || tag == "trangtri") return {{spriteOf(c0), 6}, {spriteOf(c1), 5}};
    // The fixed warehouse draws on its own renderer; placed factories on their children.
    if (isFactoryOrWarehouse(tag)) return {{spriteOf(g), 3}, {spriteOf(c0), 3}, {spriteOf(c1), 2}};
    if (tag == "hangraoInstan" || tag == "roadInstan")
        return {{spriteOf(childOf(c0, 0)), 6}, {spriteOf(childOf(c0, 1)), 5}};
    if (tag == "chuong") {
        std::vector<Part> parts{{spriteOf(c0), 4}, {spriteOf(c1), 3}};
        // Children 2 to 5 are the animals. The first gets offset 6 for its mesh and 5 for its two
        // sprites, the last 9 and 8, all above the pen's own 4 and 3.
        for (int k = 2; k <= 5; ++k) {
            GameObject* animal = childOf(g, k);
            parts.push_back({meshOf(animal), k + 4});
            parts.push_back({spriteOf(childOf(animal, 0)), k + 3});
            parts.push_back({spriteOf(childOf(animal, 1)), k + 3});
        }
        return parts;
    }
    return {};
}

}  // namespace

// A height of 2.37 gives -23 and one of -1.25 gives 12, so the lower object draws in front.
int SetOder::orderOf(float y) {
    return static_cast<int>(y * -10.0f);
}

void SetOder::start() {
    reloadOrder();
}

// The depth follows y unless the object is lifted, when it is the fixed moveDepth. Debris sits one
// unit nearer than its height.
void SetOder::applyDepth() {
    lark::Vec3 p = transform().position();
    if (checkMove)
        p.z = moveDepth;
    else
        p.z = gameObject()->compareTag("rac") ? p.y - 1 : p.y;
    transform().setPosition(p);
}

void SetOder::reloadOrder() {
    order = orderOf(transform().position().y);
    applyDepth();
    std::vector<Part> parts = partsOf(gameObject());
    // Must come before the loop below overwrites the orders the parts were made with, since
    // carryParts reads them.
    if (carryOtherParts && !carriedKnown_) carryParts(parts);
    for (const Part& part : parts)
        if (part.sprite) part.sprite->sortingOrder = order + part.offset;
    for (auto& [sprite, offset] : carried_)
        if (sprite) sprite->sortingOrder = order + offset;
}

// Remembers, once, the parts the table does not list, each above or below the object's own picture as it
// was made.
void SetOder::carryParts(const std::vector<Part>& parts) {
    carriedKnown_ = true;
    SpriteRenderer* own = spriteOf(gameObject());
    int base = 0;
    // If the own picture has offset 3 and was made with order 10, base is -7; a part made with
    // order 12 is then carried at 5, still two above it.
    for (const Part& part : parts)
        if (own && part.sprite == own) base = part.offset - own->sortingOrder;
    for (SpriteRenderer* r : gameObject()->getComponentsInChildren<SpriteRenderer>(true)) {
        bool listed = false;
        for (const Part& part : parts) listed = listed || part.sprite == r;
        if (!listed && r->sortingLayerName == "Default") carried_.push_back({r, r->sortingOrder + base});
    }
}

// Any name other than "move" counts as put down. Parts in carried_ keep the layer they have.
void SetOder::sortingLayer(const std::string& nameLayer) {
    checkMove = nameLayer == "move";
    applyDepth();
    // Debris keeps its layer: it is never lifted.
    if (gameObject()->compareTag("rac")) return;
    for (const Part& part : partsOf(gameObject()))
        if (part.sprite) part.sprite->sortingLayerName = nameLayer;
}

void SetOder::describe(nlohmann::json& out) const {
    out["order"] = order;
    out["checkMove"] = checkMove;
}

}  // namespace lm
