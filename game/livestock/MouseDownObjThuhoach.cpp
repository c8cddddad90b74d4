/*
 * Turns a tap on the marker into a collection by whichever owner is set; the animal and the pet
 * check their own state, so a late tap gives nothing.
 */
#include "game/livestock/MouseDownObjThuhoach.h"

#include "game/livestock/MouseDownConvat.h"
#include "game/livestock/PetsControll.h"
#include "game/surroundings/GiengController.h"
#include "game/ui/WorldTap.h"

namespace lm {

void MouseDownObjThuhoach::onMouseDown() {
    WorldTap::touchDown(mouseTime, vitricu);
}

void MouseDownObjThuhoach::onMouseUp() {
    if (!WorldTap::touchUp(mouseTime, vitricu)) return;
    if (mouseDownConvat) mouseDownConvat->thuhoach();
    if (petsControll) petsControll->thuhoach();
    if (giengController) giengController->thuhoach();
}

}  // namespace lm
