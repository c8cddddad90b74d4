/*
 * Builds ad surfaces out of ordinary UI objects and runs them without a network. Each request is
 * logged first, then may place a banner, an interstitial card or a video panel under one shared
 * overlay, which is created on first need. A HouseAdTimer on the card or video panel counts its
 * time, and button listeners or the timer's callback destroy the panel and clear its handle. Those
 * handles are the state that decides whether something is showing and whether a new request may
 * start.
 */
#include "engine/platform/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lark {

namespace {

const Color cream{0.99f, 0.95f, 0.82f, 1};
const Color brown{0.42f, 0.24f, 0.08f, 1};
const Color leaf{0.36f, 0.68f, 0.24f, 1};

// A size of {0, 0} means "fill the parent": the anchors go to opposite corners and the anchor
// argument is ignored. Any other size is placed around that single anchor point.
GameObject* rectObj(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* obj = s.createObject(name, parent);
    obj->setLayer(5);
    RectTransform& rt = RectTransform::of(*obj);
    if (size.x == 0 && size.y == 0) {
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
    } else {
        rt.anchorMin = rt.anchorMax = anchor;
    }
    rt.sizeDelta = size;
    rt.setAnchoredPosition(pos);
    return obj;
}

Image* imageObj(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                Color color, const std::string& picture = "") {
    auto* img = rectObj(s, parent, name, anchor, pos, size)->addComponent<Image>(picture);
    img->color = color;
    // Images take touches unless the caller switches this off again, as it does for plain
    // decoration.
    img->raycastTarget = true;
    img->preserveAspect = !picture.empty();
    return img;
}

Text* textObj(Scene& s, GameObject* parent, const std::string& name, const std::string& str, Vec2 pos,
              Vec2 size, int fontSize, Color color, bool bold = false) {
    auto* t = rectObj(s, parent, name, {0.5f, 0.5f}, pos, size)->addComponent<Text>(str, fontSize);
    t->color = color;
    t->bold = bold;
    // Labels let touches through, so a tap on a button's text reaches the button beneath it.
    t->raycastTarget = false;
    return t;
}

// Counts a surface's seconds: shows a control once `reveal` seconds have passed, and for a video finishes at
// `length` seconds.
class HouseAdTimer : public Behaviour {
public:
    float elapsed = 0, reveal = 0, length = 0;
    Handle<GameObject> revealed;
    Handle<Text> countdown;
    Handle<Image> bar;
    std::function<void()> onFinished;

    void update() override {
        elapsed += Time::deltaTime();
        if (revealed && elapsed >= reveal) revealed->setActive(true);
        // A surface without a length, such as the interstitial, counts down to its reveal time
        // instead.
        float total = length > 0 ? length : reveal;
        float left = std::max(0.0f, total - elapsed);
        // Rounding up shows whole seconds still to wait: 0.3 s into a 5 s video leaves 4.7 and
        // shows 5. At zero the text is emptied.
        if (countdown) countdown->setText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "");
        if (bar && total > 0) bar->setFillAmount(std::min(1.0f, elapsed / total));
        if (length > 0 && elapsed >= length && onFinished) {
            // The callback is moved out before it runs, so it fires once and stays alive in a
            // local while it destroys the panel that carries this timer.
            auto done = std::move(onFinished);
            onFinished = nullptr;
            done();
        }
    }
    void describe(nlohmann::json& out) const override {
        out["elapsed"] = elapsed;
        out["length"] = length;
    }
};

}  // namespace

// Returns the shared root, creating it when the handle is empty, or null when there is no engine.
// Callers that get a root may therefore use Engine::instance() without another check.
GameObject* HouseAdNetwork::overlay() {
    if (overlay_) return overlay_.get();
    Engine* e = Engine::instance();
    if (!e) return nullptr;
    GameObject* root = e->scene().createObject("AdsOverlay");
    root->setLayer(5);
    root->addComponent<Canvas>(Canvas::RenderMode::ScreenSpace, "Canvas", 900);
    RectTransform::of(*root).sizeDelta = Canvas::referenceSize();
    root->dontDestroyOnLoad();
    overlay_ = root;
    return root;
}

bool HouseAdNetwork::bannerShowing() const {
    return banner_ && banner_->activeSelf();
}

void HouseAdNetwork::requestBanner() {
    calls_.push_back("banner");
    if (cards_ != Cards::House) return;
    // A hidden banner comes back as it was built. Texts set in the meantime appear only after
    // destroyBanner() has made way for a new one.
    if (banner_) {
        banner_->setActive(true);
        return;
    }
    GameObject* root = overlay();
    if (!root) return;
    Scene& s = Engine::instance()->scene();
    Image* strip = imageObj(s, root, "houseBanner", {0.5f, 1}, {0, -38}, {760, 66}, cream);
    // The strip gives up touches, so the banner does not block what lies under it.
    strip->raycastTarget = false;
    imageObj(s, strip->gameObject(), "icon", {0, 0.5f}, {40, 0}, {50, 50}, {1, 1, 1, 1}, texts_.bannerPicture)
        ->raycastTarget = false;
    textObj(s, strip->gameObject(), "txt", texts_.banner, {24, 0}, {650, 56}, 26, brown, true);
    banner_ = strip->gameObject();
}

void HouseAdNetwork::hideBanner() {
    calls_.push_back("hideBanner");
    if (banner_) banner_->setActive(false);
}

void HouseAdNetwork::destroyBanner() {
    calls_.push_back("destroyBanner");
    if (banner_) destroy(banner_.get());
    // Clearing the handle makes the next requestBanner() build a new strip.
    banner_.reset();
}

bool HouseAdNetwork::interstitialReady() const {
    Engine* e = Engine::instance();
    if (!e || interstitial_ || video_) return false;
    // The start value of lastInterstitialAt_ lies far in the past, so the first card need not
    // wait. After a card closed at 100 s the next is ready at 160 s.
    return e->time() - lastInterstitialAt_ >= interstitialGap;
}

void HouseAdNetwork::showInterstitial() {
    calls_.push_back("interstitial");
    if (cards_ != Cards::House || !interstitialReady()) return;
    GameObject* root = overlay();
    if (!root) return;
    Engine& e = *Engine::instance();
    Scene& s = e.scene();
    // Stamped on showing and again on closing, so the gap normally runs from the moment the card
    // went away.
    lastInterstitialAt_ = e.time();
    // The dimmed back takes every touch, so nothing under the card reacts while it shows.
    GameObject* panel =
        imageObj(s, root, "houseInterstitial", {}, {0, 0}, {0, 0}, {0, 0, 0, 0.7f})->gameObject();
    GameObject* card = imageObj(s, panel, "card", {0.5f, 0.5f}, {0, 0}, {640, 420}, cream)->gameObject();
    imageObj(s, card, "picture", {0.5f, 0.5f}, {0, 50}, {150, 150}, {1, 1, 1, 1}, texts_.interstitialPicture)
        ->raycastTarget = false;
    textObj(s, card, "title", texts_.interstitialTitle, {0, 165}, {560, 56}, 38, brown, true);
    textObj(s, card, "body", texts_.interstitialBody, {0, -70}, {560, 80}, 26, brown);
    Text* count = textObj(s, card, "countdown", "", {270, 165}, {60, 50}, 28, brown, true);
    GameObject* close = imageObj(s, card, "close", {0.5f, 0.5f}, {0, -160}, {220, 64}, leaf)->gameObject();
    textObj(s, close, "label", texts_.close, {0, 0}, {220, 64}, 30, {1, 1, 1, 1}, true);
    close->addComponent<Button>()->addListener([this, panel] {
        destroy(panel);
        interstitial_.reset();
        if (Engine* eng = Engine::instance()) lastInterstitialAt_ = eng->time();
    });
    // The button starts hidden, and the timer on the panel activates it after closableAfter, 2 s.
    // Until then the card cannot be closed by the player.
    close->setActive(false);
    auto* timer = panel->addComponent<HouseAdTimer>();
    // length stays 0, so this timer only reveals the button and never finishes by itself.
    timer->reveal = closableAfter;
    timer->revealed = close;
    timer->countdown = count;
    interstitial_ = panel;
}

void HouseAdNetwork::showRewarded(std::function<void()> onCompleted) {
    calls_.push_back("rewarded");
    // One video at a time: a second tap while one plays changes nothing.
    if (video_) return;
    GameObject* root = overlay();
    // Without an overlay no video can play, and onCompleted is dropped without being called.
    if (!root) return;
    Scene& s = Engine::instance()->scene();
    GameObject* panel =
        imageObj(s, root, "houseVideo", {}, {0, 0}, {0, 0}, {0.08f, 0.12f, 0.1f, 0.96f})->gameObject();
    textObj(s, panel, "title", texts_.videoTitle, {0, 200}, {900, 60}, 40, {1, 1, 1, 1}, true);
    Image* picture =
        imageObj(s, panel, "picture", {0.5f, 0.5f}, {0, 40}, {200, 200}, {1, 1, 1, 1}, texts_.videoPicture);
    picture->raycastTarget = false;
    textObj(s, panel, "body", texts_.videoBody, {0, -110}, {900, 50}, 26, {0.9f, 0.9f, 0.8f, 1});
    Image* track = imageObj(s, panel, "track", {0.5f, 0.5f}, {0, -170}, {600, 18}, {0.3f, 0.3f, 0.3f, 1});
    track->raycastTarget = false;
    // The bar fills its track completely; the timer shows progress through the fill amount, for
    // example 0.5 after 2.5 of 5 seconds.
    Image* bar = imageObj(s, track->gameObject(), "bar", {}, {0, 0}, {0, 0}, leaf);
    bar->raycastTarget = false;
    bar->setFillAmount(0);
    Text* count = textObj(s, panel, "countdown", "", {560, 300}, {80, 60}, 40, {1, 1, 1, 1}, true);
    GameObject* skip =
        imageObj(s, panel, "skip", {0.5f, 0.5f}, {520, -290}, {180, 60}, {0.55f, 0.55f, 0.55f, 1})
            ->gameObject();
    textObj(s, skip, "label", texts_.skip, {0, 0}, {180, 60}, 28, {1, 1, 1, 1}, true);
    // Skipping destroys the panel and frees video_ but does not touch onCompleted, so no reward is
    // given.
    skip->addComponent<Button>()->addListener([this, panel] {
        destroy(panel);
        video_.reset();
    });
    auto* timer = panel->addComponent<HouseAdTimer>();
    timer->length = videoSeconds;
    timer->countdown = count;
    timer->bar = bar;
    // The timer takes over onCompleted, and this callback is the one place that runs it.
    timer->onFinished = [this, panel, done = std::move(onCompleted)] {
        destroy(panel);
        video_.reset();
        // The reward comes last, when video_ is already clear, so the callback may request another
        // video at once. An empty callback is allowed.
        if (done) done();
    };
    video_ = panel;
}

}  // namespace lark
