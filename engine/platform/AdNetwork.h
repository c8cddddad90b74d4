#pragma once
#include <functional>
#include <string>

namespace lark {

// What a provider shows on its own ad surfaces: words in the player's language and picture names, set by
// the game.
struct AdTexts {
    std::string bannerPicture, interstitialPicture, videoPicture;
    std::string banner = "Larkmeadow: fresh crops every day";
    std::string interstitialTitle = "Larkmeadow";
    std::string interstitialBody = "New buildings open as your farm grows. Keep farming!";
    std::string close = "Close";
    std::string videoTitle = "Rewarded video";
    std::string videoBody = "Your reward comes when the video ends";
    std::string skip = "Skip";
};

// The advertising network the game asks for a top banner, interstitials and rewarded videos. Nothing is
// returned: a provider shows what it can, and a rewarded video calls back only once it was watched to the
// end.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void requestBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
    // Shows an interstitial if one is ready.
    virtual void showInterstitial() = 0;
    // onCompleted runs once the video was watched to the end; never for a skipped one.
    virtual void showRewarded(std::function<void()> onCompleted) = 0;
    virtual void setTexts(const AdTexts&) {}
    // Whether an interstitial or a rewarded video covers the screen now.
    virtual bool showing() const { return false; }
};

}  // namespace lark
