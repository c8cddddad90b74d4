#pragma once

namespace lm {

// The main menu's outside addresses, fixed here and nowhere else; nothing the player types reaches them.
struct MenuLinks {
    static constexpr const char* moreGames = "https://larkmeadow.org/games";
    static constexpr const char* privacy = "https://larkmeadow.org/privacy";
    static constexpr const char* rateUs = "https://larkmeadow.org/rate";
};

}  // namespace lm
