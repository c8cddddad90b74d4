#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/AdNetwork.h"

namespace lark {

// An ad network for tests: records every request by name and lets the test finish or skip a rewarded video.
class TestAdNetwork : public AdNetwork {
public:
    void requestBanner() override { calls.push_back("banner"); }
    void hideBanner() override { calls.push_back("hideBanner"); }
    void destroyBanner() override { calls.push_back("destroyBanner"); }
    void showInterstitial() override {
        calls.push_back("interstitial");
        interstitialUp_ = keepInterstitials;
    }
    void showRewarded(std::function<void()> onCompleted) override {
        calls.push_back("rewarded");
        pending_ = std::move(onCompleted);
    }

    bool videoShowing() const { return static_cast<bool>(pending_); }
    bool showing() const override { return videoShowing() || interstitialUp_; }
    void closeInterstitial() { interstitialUp_ = false; }
    // The video ran to its end: the completion runs once.
    void completeRewarded() {
        auto done = std::move(pending_);
        pending_ = nullptr;
        if (done) done();
    }
    void skipRewarded() { pending_ = nullptr; }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    std::vector<std::string> calls;
    // When set, an interstitial stays on the screen until closeInterstitial().
    bool keepInterstitials = false;

private:
    std::function<void()> pending_;
    bool interstitialUp_ = false;
};

}  // namespace lark
