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

// A part of the object with its offset; a null renderer is a part the object does not have.
struct Part {
    SpriteRenderer* sprite;
    int offset;
};

bool isFactoryOrWarehouse(const std::string& tag) {
    return tag == "nhakho" || Until::checkTagNhamay(tag);
}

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
    if (isFactoryOrWarehouse(tag)) return {{spriteOf(c0), 3}, {spriteOf(c1), 2}};
    if (tag == "hangraoInstan" || tag == "roadInstan")
        return {{spriteOf(childOf(c0, 0)), 6}, {spriteOf(childOf(c0, 1)), 5}};
    if (tag == "chuong") {
        std::vector<Part> parts{{spriteOf(c0), 4}, {spriteOf(c1), 3}};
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

int SetOder::orderOf(float y) {
    return static_cast<int>(y * -10.0f);
}

void SetOder::start() {
    reloadOrder();
}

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
    for (const Part& part : partsOf(gameObject()))
        if (part.sprite) part.sprite->sortingOrder = order + part.offset;
}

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
