/*
 * Forwards presses and releases on the crop to its plot, if one is set.
 */
#include "game/field/MouseDownThuhoach.h"

#include "game/field/OdatControll.h"

namespace lm {

void MouseDownThuhoach::onMouseDown() {
    if (odatControll) odatControll->onMouseDown();
}

void MouseDownThuhoach::onMouseUp() {
    if (odatControll) odatControll->onMouseUp();
}

}  // namespace lm
