#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "engine/platform/AdNetwork.h"

namespace lark {

class GameObject;
class Text;

// The offline ad network of our own: a house banner across the top of the screen, an interstitial card that
// can be closed after 2 s, and a rewarded video panel that counts 5 s down before it grants, or can be
// skipped. Its surfaces sit above everything on one overlay that survives scene changes. No network, no
// identifiers.
class HouseAdNetwork : public AdNetwork {
public:
    static constexpr float closableAfter = 2;
    static constexpr float videoSeconds = 5;
    // An interstitial is ready again this long after the last one went away.
    static constexpr float interstitialGap = 60;

    void requestBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    void showInterstitial() override;
    void showRewarded(std::function<void()> onCompleted) override;
    void setTexts(const AdTexts& texts) override { texts_ = texts; }

    bool bannerShowing() const;
    bool interstitialShowing() const { return static_cast<bool>(interstitial_); }
    bool videoShowing() const { return static_cast<bool>(video_); }
    bool showing() const override { return interstitialShowing() || videoShowing(); }

private:
    GameObject* overlay();
    bool interstitialReady() const;

    AdTexts texts_;
    Handle<GameObject> overlay_, banner_, interstitial_, video_;
    double lastInterstitialAt_ = -1e9;
};

}  // namespace lark
