#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class GameObject;
}

namespace lm {

// The menu's loading panel, shown once play is pressed: the banner goes while it shows.
class loadings : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> main;

    void onEnable() override;
    void start() override;
};

}  // namespace lm
