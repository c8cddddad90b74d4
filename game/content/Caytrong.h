#pragma once
#include <string>

namespace lm {

// The seven stage pictures of an item that grows on a plot; all empty for other items.
struct Caytrong {
    std::string gd1, gd2, gd3, gd4, gd5, gd6, gd7;  // growth stage pictures 1 to 7 (giai đoạn)

    const std::string& getSpGd1() const { return gd1; }
    const std::string& getSpGd2() const { return gd2; }
    const std::string& getSpGd3() const { return gd3; }
    const std::string& getSpGd4() const { return gd4; }
    const std::string& getSpGd5() const { return gd5; }
    const std::string& getSpGd6() const { return gd6; }
    const std::string& getSpGd7() const { return gd7; }
    bool empty() const { return gd1.empty(); }
};

}  // namespace lm
