/*
 * Writes a factory's number to both places that hold it, this identity and the factory controller
 * if there is one, and reports the identity as JSON.
 */
#include "game/building/ObjIdMapPosInstance.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/production/NhamayControll.h"

namespace lm {

void ObjIdMapPosInstance::setFactoryNumber(int n) {
    idLuoi = n;
    if (auto* factory = gameObject()->getComponent<NhamayControll>()) factory->idLuoi = n;
}

void ObjIdMapPosInstance::describe(nlohmann::json& out) const {
    out["objtag"] = objtag;
    out["id"] = id;
    out["idLuoi"] = idLuoi;
}

}  // namespace lm
