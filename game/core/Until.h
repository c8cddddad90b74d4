#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace lm {

class NhamayControll;
class ItemMakeBtn;
class ChuongController;

// Class-wide flags that coordinate input across the farm, the wall-clock stamp and a few shared helpers.
class Until {
public:
    Until() = delete;

    static inline bool onSound = true;               // effects play their sound unmuted
    static inline bool checkThuhoachlua = false;     // the tutorial has no ripe wheat plot left
    static inline bool showPanel = false;            // a dialog is open: the world ignores taps
    static inline bool checkInstanHatgiong = false;  // a tool or seed is being dragged
    static inline bool checkInstanItemMake = false;  // a product is being dragged onto a factory slot
    static constexpr int maxLevel = 50;
    static inline int idNhamayClick = 0;               // number of the factory tapped last
    static inline float speedtime = 0.5f;              // fraction of the remaining time one pill removes
    static inline int timeminspeed = 30;               // least seconds one pill removes
    static inline std::string tagNhamayClick;          // tag of the factory tapped last
    static inline bool checkInstanceObj = false;       // a bought object is being placed
    static inline bool moveObj = false;                // an object is in move mode
    static inline bool checkShowDialogChild = false;   // a confirmation sits over a dialog
    static inline std::string nameLodat = "Odat dat";  // plot group whose seed bar is open
    static inline std::string tagOdat = "odat";        // tag of that group's plots
    static inline lark::Handle<NhamayControll> nhamayControll;      // the factory whose dialog is open
    static inline lark::Handle<ItemMakeBtn> itemMakeBtn;            // the recipe being dragged
    static inline lark::Handle<ChuongController> chuongController;  // the pen last tapped

    // Seconds since 2020-01-01 00:00 UTC: continuous across month ends, years, time zones and daylight
    // saving. Timers read it through Countdown, which takes every difference in 64 bits.
    static std::int32_t timeNow();
    // The same stamp for a moment given as seconds since 1970 (UTC). Outside 1951-12-13 .. 2088-01-19 it
    // wraps around the 32-bit range rather than sticking at its end, so timers go on measuring there: one
    // that spans the wrap has a start later than now, and a start later than now counts as finished.
    // Differences of stamps are taken in 64 bits (elapsedSince).
    static std::int32_t stampOf(std::int64_t unixSeconds);
    // now - start without overflow, for any two stamps.
    static std::int64_t elapsedSince(std::int32_t start, std::int32_t now) {
        return static_cast<std::int64_t>(now) - static_cast<std::int64_t>(start);
    }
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
