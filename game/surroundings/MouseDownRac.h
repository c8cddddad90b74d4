#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/time/Coroutine.h"

namespace lm {

class MouseDownLockmap;

// A piece of debris in a map area: its name tells which tool clears it (shovel, dynamite, saw, scissors);
// the tool dragged from its popup clears it for one experience point.
class MouseDownRac : public lark::Behaviour {
public:
    lark::Handle<MouseDownLockmap> mouseDownLockmap;
    int idrac = 0;
    int idVpPhamap = 0;
    lark::Vec2 vitricu;
    float mouseTime = 0;
    bool vacham = true;

    void start() override;
    void describe(nlohmann::json& out) const override;
    void onMouseDown() override;
    void onMouseUp() override;
    void onTriggerStay(lark::Collider2D& other) override;

    lark::Task delayAnim();
    lark::Task delayVacham();
    lark::Task delayXoarac(int idvp);
    void loadIdvp();
    // Clears the piece: stored as cleared, then the tool's animation and the piece goes.
    void xoa(int idvp);
    // Stored as cleared, its animation still running.
    bool clearing() const { return clearing_; }

    static bool checkMapIdvpName(int idvp, const std::string& name);
    static int idvpOfName(const std::string& name);
    // The warehouse item the piece of this name needs.
    static int itemOfName(const std::string& name);

private:
    bool clearing_ = false;
};

}  // namespace lm
