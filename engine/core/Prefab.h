#pragma once
#include <functional>
#include <string>

namespace lark {

class GameObject;
class Scene;

// A named template: a builder that creates a fresh object tree; instantiate() runs its lifecycle.
struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace lark
