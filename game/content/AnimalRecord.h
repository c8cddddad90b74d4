#pragma once
#include <string>

namespace lm {

// The scene data of one animal in a pen.
struct AnimalRecord {
    std::string nameV;  // Vietnamese name
    std::string nameE;  // English name
    int idConvat = 0;
    int timept = 0;
    int kcpt = 0;
    std::string thucan;  // feed picture
    int idthucan = 0;
    std::string sanpham;  // product picture
    int idSP = 0;
    std::string picture;
};

}  // namespace lm
