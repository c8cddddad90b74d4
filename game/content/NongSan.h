#pragma once
#include <string>

#include "game/content/Caytrong.h"

namespace lm {

// One catalogue item; its index in the catalogue is its item id. Pictures are names in pictures.json.
struct NongSan {
    std::string nameV;
    std::string nameE;
    int levelUnlock = 0;
    int timept = 0;
    int giamua = 0;
    int giaban = 0;
    int kcpt = 0;
    std::string hinhanh;
    std::string iconMake;
    Caytrong caytrong;
};

}  // namespace lm
