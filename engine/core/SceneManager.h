#pragma once
#include <functional>
#include <map>
#include <string>

namespace lark {

class Scene;

// Scene builders by name; a load requested during a frame happens at the end of that frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    void registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Deferred to the end of the frame; objects marked to survive are kept.
    void load(const std::string& name) { pending_ = name; }
    const std::string& pending() const { return pending_; }
    // Builds the scene at once (start-up, and the end-of-frame step of load()).
    bool loadNow(Scene& scene, const std::string& name);

private:
    std::map<std::string, Builder> builders_;
    std::string pending_;
};

}  // namespace lark
