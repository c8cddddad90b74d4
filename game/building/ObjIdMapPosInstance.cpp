#include "game/building/ObjIdMapPosInstance.h"

#include <nlohmann/json.hpp>

namespace lm {

void ObjIdMapPosInstance::describe(nlohmann::json& out) const {
    out["objtag"] = objtag;
    out["id"] = id;
    out["idLuoi"] = idLuoi;
}

}  // namespace lm
