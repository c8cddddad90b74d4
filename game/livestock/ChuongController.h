#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"

namespace lark {
class GameObject;
}

namespace lm {

class MouseDownConvat;

// A pen on the grid with its three or four animals: a tap collects every waiting product one after another,
// or opens the feed popup when none waits.
class ChuongController : public lark::Behaviour {
public:
    static inline lark::Handle<ChuongController> instance;

    int idChuong = 0;
    int levelUnlock = 0;
    lark::Prefab objTuithucan;
    std::vector<lark::Handle<MouseDownConvat>> convat;
    lark::Prefab objDragTuithucan;
    int idtuita = 0;
    float mouseTime = 0;
    lark::Vec2 vitricu;
    lark::Handle<lark::GameObject> objCanvasTuiTA;
    int idconvat = 0;

    void awake() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;

    bool checkThuhoachConvat() const;
    void thuhoachconvat();
    lark::Task delayThuhoach();
    void showCanvasTA();
    void sinhTuiThucAn(lark::Vec3 pos, const std::string& picture);
    void setActiveConvat(bool check);
    void changeAnimail(int idluoicu, int idluoimoi);
    // Placement: the pen moved from one cell to another; every animal's stamp and fed flag go with it.
    void movePen(int idluoimoi);

    // The first feed of a newly confirmed pen: 4 units of the feed its object name selects (none for a name
    // of no pen kind).
    static void choThucan(const std::string& objName);
    // The feed item a pen's object name selects, or -1.
    static int feedOfName(const std::string& objName);

private:
    bool collecting_ = false;
};

}  // namespace lm
