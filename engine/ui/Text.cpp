/*
 * Adds the label's string and font size to JSON output.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace lark {

void Text::describe(nlohmann::json& out) const {
    out["text"] = text;
    out["fontSize"] = fontSize;
}

}  // namespace lark
