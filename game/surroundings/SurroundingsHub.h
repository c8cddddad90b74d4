#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace lm {

class GiengController;
class MouseDownRac;

// The surroundings' part of the farm scene: the last tapped well and debris piece, the debris tool popup,
// and the balloon with its route and timer, with the operations that use them. The hub inherits it.
class SurroundingsHub {
public:
    // The farm scene's surroundings part while the scene lives (the hub is it), or null.
    static inline SurroundingsHub* current = nullptr;

    lark::Handle<GiengController> giengController;  // the last tapped well
    lark::Handle<MouseDownRac> mouseDownRac;        // the last tapped or touched debris piece
    lark::Prefab cvPhamap;                          // the tool popup over a debris piece
    lark::Prefab objKhicau;                         // the balloon
    std::vector<lark::Vec3> tfKhicau;  // the balloon's route: 0 the hovering point, then edge points
    int timeDelayKhicau = 7200;        // seconds from one balloon's appearance to the next
    int rdvt = 0;                      // the edge point the current balloon came from
    int timeStart = 0, timeDachay = 0, timeClock = 0;  // the balloon timer
    bool khicauRunning = false;                        // the timer waits for the next balloon's moment

    // The balloon: waiting on the ground, or its timer started for the next one.
    void chayKhicau();
    // A balloon comes in from an edge point, unless one is in the sky.
    void sinhKhicau();
    // One step of the balloon timer, from the frame's update.
    void chayPtGieng();
    // Debris: the tool popup over a piece, and the dialog that sells a missing tool for a diamond.
    void _sinhCVPhamap(lark::GameObject* obj, int idvatpham);
    void showDialogBuyVatpham(int idvp);
    void btnYesDialogVatpham(lark::GameObject* dialogObj);
    void btnCloseDialogVatpham(lark::GameObject* dialogObj);
};

}  // namespace lm
