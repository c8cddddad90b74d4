#pragma once
#include <functional>
#include <map>
#include <string>

namespace lark {
class GameObject;
}

namespace lm {

struct ObjShop;

// What a placeable object's subsystem adds to the object the building prefab made. The building part
// builds every placeable object (picture, collider, draw order, moving); production registers its
// factories' tags, livestock its pens and the well, so each kind gets its controller without the
// building part knowing what a factory or a pen does.
class PlaceableKinds {
public:
    using Decorate = std::function<void(lark::GameObject* obj, const ObjShop& entry)>;

    // Registered while the farm scene is built; a later registration for the same tag replaces it.
    static void add(const std::string& tag, Decorate decorate) { table()[tag] = std::move(decorate); }
    // Called by the building prefab right after it built the shell, before the object's start().
    static void decorate(const std::string& tag, lark::GameObject* obj, const ObjShop& entry) {
        auto it = table().find(tag);
        if (it != table().end() && it->second) it->second(obj, entry);
    }
    static void clear() { table().clear(); }

private:
    static std::map<std::string, Decorate>& table() {
        static std::map<std::string, Decorate> t;
        return t;
    }
};

}  // namespace lm
