#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/time/Coroutine.h"

namespace lark {
class Image;
class Text;
}  // namespace lark

namespace lm {

// The loading scene's bar: fills over 100 frames, then the main menu follows 0.3 s later.
class Loading : public lark::Behaviour {
public:
    static constexpr const char* nextScene = "MainMenu";

    lark::Handle<lark::Image> imgLoading;
    float fillMount = 0;
    lark::Handle<lark::Text> txtLoading;

    void start() override;
    void describe(nlohmann::json& out) const override;

    // "100%" near the end, else the whole percent.
    static std::string percentText(float fill);

private:
    lark::Task fillBar();
};

}  // namespace lm
