#pragma once
#include <string>

#include "game/content/Caytrong.h"

namespace lm {

// One catalogue item; its index in the catalogue is its item id. Pictures are names in pictures.json.
struct NongSan {
    std::string nameV;     // Vietnamese name
    std::string nameE;     // English name
    int levelUnlock = 0;   // level that unlocks it
    int timept = 0;        // growing or making time, seconds
    int giamua = 0;        // buying price, coins
    int giaban = 0;        // selling price, coins
    int kcpt = 0;          // diamond price
    std::string hinhanh;   // picture
    std::string iconMake;  // picture of what it makes or yields
    Caytrong caytrong;     // stage pictures of a crop
};

}  // namespace lm
