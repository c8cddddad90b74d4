#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lm {

class ChuongController;

// Class-wide flags that coordinate input across the farm, the wall-clock stamp and a few shared helpers.
class Until {
public:
    Until() = delete;

    static inline bool onSound = true;
    static inline bool checkThuhoachlua = false;
    static inline bool showPanel = false;
    static inline bool checkInstanHatgiong = false;
    static inline bool checkInstanItemMake = false;
    static constexpr int maxLevel = 50;
    static inline int idNhamayClick = 0;
    static inline float speedtime = 0.5f;
    static inline int timeminspeed = 30;
    static inline std::string tagNhamayClick;
    static inline bool checkInstanceObj = false;
    static inline bool moveObj = false;
    static inline bool checkShowDialogChild = false;
    static inline std::string nameLodat = "Odat dat";
    static inline std::string tagOdat = "odat";
    static inline lark::Handle<ChuongController> chuongController;  // the pen last tapped

    // What is left of a cycle of `duration` seconds that started at stamp `timeStart`, by the wall clock:
    // 0 when the stamp lies in the future; the difference is taken in 64 bits.
    static int timeLeft(std::int64_t duration, std::int32_t timeStart);

    // Seconds since 2020-01-01 00:00 UTC: continuous across month ends, years, time zones and daylight
    // saving.
    static std::int32_t timeNow();
    // The same stamp for a moment given as seconds since 1970 (UTC); clamped to the 32-bit range.
    static std::int32_t stampOf(std::int64_t unixSeconds);
    static constexpr std::int64_t stampEpochUnix = 1577836800;  // 2020-01-01T00:00:00Z

    static bool checkLanguage();
    // Picks the Vietnamese text when the system speaks Vietnamese.
    static std::string text(const std::string& vi, const std::string& en) {
        return checkLanguage() ? vi : en;
    }
    static bool checkTagNhamay(const std::string& tag);

    // The size factor of world pop-ups for the main camera's zoom.
    static float getSize();
    static float sizeForZoom(float orthographicSize);
    // The world point under the centre of the screen, at depth 0.
    static lark::Vec3 centerCamera();

    // Asks the advertising manager for an interstitial; its failures never reach the game.
    static void showQc();
    // Set by the advertising manager; empty when there is none.
    static inline std::function<void()> interstitialRequest;

    // Process start values, for a fresh run of the automation mode and for tests.
    static void resetFlags();
};

}  // namespace lm
