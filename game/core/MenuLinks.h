#pragma once
#include <string>

namespace lm {

// The main menu's outside addresses, set here and nowhere else; nothing the player types reaches them.
// The game has no store pages yet: while an address is empty its button is not shown. The privacy text is
// the game's own and is shown inside it.
struct MenuLinks {
    static inline std::string moreGames;
    static inline std::string rateUs;
};

}  // namespace lm
