/*
 * Implements the helpers shared across the farm: time stamps, language choice, popup scaling, the
 * screen centre and the advert request. Each helper that needs the engine or the main camera has a
 * fallback, so it can be called before either exists. The flags themselves live in the header as
 * static members, and resetFlags puts them back.
 */
#include "game/core/Until.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace lm {

std::int32_t Until::stampOf(std::int64_t unixSeconds) {
    // Unsigned arithmetic wraps without overflow for any input, the clock's extremes included; the
    // conversion back to 32 bits is modular.
    std::uint64_t s = static_cast<std::uint64_t>(unixSeconds) - static_cast<std::uint64_t>(stampEpochUnix);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s));
}

std::int32_t Until::timeNow() {
    // The engine's clock comes first; the system clock serves when no engine is running.
    if (auto* e = lark::Engine::instance()) return stampOf(e->clock().unixSeconds());
    using namespace std::chrono;
    return stampOf(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

bool Until::checkLanguage() {
    auto* e = lark::Engine::instance();
    // Without an engine this is false, so text() picks the English string.
    return e && e->clock().isVietnamese();
}

bool Until::checkTagNhamay(const std::string& tag) {
    return tag == "douong" || tag == "thucong" || tag == "nuongthit" || tag == "lonuong" ||
           tag == "maythucan" || tag == "maysua" || tag == "thomay" || tag == "nhamay" || tag == "daubep";
}

float Until::sizeForZoom(float s) {
    if (s > 3 && s < 4) return 1.3f;
    if (s >= 4 && s <= 5) return 1.6f;
    return 1.0f;
}

float Until::getSize() {
    lark::Camera* cam = lark::Camera::main();
    return cam ? sizeForZoom(cam->orthographicSize) : 1.0f;
}

lark::Vec3 Until::centerCamera() {
    lark::Camera* cam = lark::Camera::main();
    if (!cam) return {};
    // Whole pixels are used, so a width of 1081 gives 540.
    int w = static_cast<int>(lark::Screen::width()) / 2;
    int h = static_cast<int>(lark::Screen::height()) / 2;
    lark::Vec2 p = cam->screenToWorld({static_cast<float>(w), static_cast<float>(h)});
    return {p.x, p.y, 0};
}

void Until::showQc() {
    // An empty std::function would throw when called.
    if (!interstitialRequest) return;
    try {
        interstitialRequest();
    } catch (const std::exception& ex) {
        std::cerr << "interstitial request failed: " << ex.what() << "\n";
    } catch (...) {
        std::cerr << "interstitial request failed\n";
    }
}

// The interstitial hook is not a flag and stays as it was set.
void Until::resetFlags() {
    onSound = true;
    checkThuhoachlua = false;
    showPanel = false;
    checkInstanHatgiong = false;
    checkInstanItemMake = false;
    idNhamayClick = 0;
    speedtime = 0.5f;
    timeminspeed = 30;
    tagNhamayClick.clear();
    checkInstanceObj = false;
    moveObj = false;
    checkShowDialogChild = false;
    chuongController.reset();
    nameLodat = "Odat dat";
    tagOdat = "odat";
    nhamayControll.reset();
    itemMakeBtn.reset();
}

}  // namespace lm
