/*
 * Fills a bar by one hundredth per frame, shows the percent beside it, then loads the next scene.
 * The fill counts frames and measures no real loading.
 */
#include "game/core/Loading.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lm {

void Loading::start() {
    fillMount = 0;
    startCoroutine(fillBar());
}

std::string Loading::percentText(float fill) {
    // A hundred float additions of 0.01 need not land exactly on 1, so everything above 0.97
    // already reads as complete.
    if (fill > 0.97f) return "100%";
    // The sum of hundredths drifts below the whole percent it stands for (0.29 adds up to 0.28999...).
    return std::to_string(static_cast<int>(fill * 100 + 0.001f)) + "%";
}

lark::Task Loading::fillBar() {
    for (int i = 0; i < 100; ++i) {
        fillMount += 0.01f;
        if (imgLoading) imgLoading->setFillAmount(fillMount);
        if (txtLoading) txtLoading->setText(percentText(fillMount));
        co_await lark::nextFrame();
    }
    co_await lark::wait(0.3);
    lark::Engine::instance()->scenes().load(nextScene);
}

void Loading::describe(nlohmann::json& out) const {
    out["fillMount"] = fillMount;
}

}  // namespace lm
