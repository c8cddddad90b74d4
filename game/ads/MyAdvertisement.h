#pragma once

namespace lm {

// The interstitial entry that Until::showQc goes through.
class MyAdvertisement {
public:
    MyAdvertisement() = delete;
    static void ShowFullNormal();
};

}  // namespace lm
