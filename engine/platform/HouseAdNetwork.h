#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/platform/AdNetwork.h"

namespace lark {

class GameObject;
class Text;

// The offline ad network of our own: a rewarded video panel that counts 5 s down before it grants, or can be
// skipped, and, with the house cards on, a house banner across the top of the screen and an interstitial
// card that can be closed after 2 s. A desktop has no ad network behind it, so by default it has no banner
// and no interstitial to show: those calls are only logged. Its surfaces sit above everything on one overlay
// that survives scene changes. No network, no identifiers.
class HouseAdNetwork : public AdNetwork {
public:
    enum class Cards { VideosOnly, House };
    explicit HouseAdNetwork(Cards cards = Cards::VideosOnly) : cards_(cards) {}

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
    // Every request by name ("banner", "hideBanner", "destroyBanner", "interstitial", "rewarded"), shown
    // or not.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    GameObject* overlay();
    bool interstitialReady() const;

    Cards cards_;
    std::vector<std::string> calls_;
    AdTexts texts_;
    Handle<GameObject> overlay_, banner_, interstitial_, video_;
    double lastInterstitialAt_ = -1e9;
};

}  // namespace lark
