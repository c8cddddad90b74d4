#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/time/Coroutine.h"

namespace lark {
class Animator;
class BoxCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace lark

namespace lm {

class MouseDownLuoi;

// Puts a placeable object on the grid: a bought object starts in move mode, a placed one enters it by a long
// press. In move mode the object follows the finger, is pulled onto the free cell under it, turns red over
// what it may not overlap, and glides onto a cell or back when the finger lifts. Confirm and remove end it.
class MoveObj : public lark::Behaviour {
public:
    int idluoinow = 0;
    bool demMove = false;
    bool dcdat = true;
    bool checkMove = false;
    lark::Prefab imgmuiten;
    lark::Handle<MouseDownLuoi> posCurrent;  // none for a bought object not yet on a cell
    lark::Handle<MouseDownLuoi> postarget;
    lark::Handle<MouseDownLuoi> posOdl;  // none until a bought object stands on a cell
    lark::Handle<lark::GameObject> tfLuoi;
    float localscale = 0;
    bool checkInstanceObj = false;
    lark::Handle<lark::BoxCollider2D> boxClick;
    lark::Handle<lark::SpriteRenderer> mSprite, conSprite, mSprite2;
    lark::Handle<lark::Animator> anim;
    lark::Handle<lark::GameObject> visual;  // a fence or road piece's shown variant, from its builder
    int coint = 0, gem = 0;
    lark::CoroutineHandle stopdem, animMove;
    lark::Handle<lark::GameObject> effectmove;
    lark::Handle<lark::GameObject> groupBtnMove;
    lark::Vec3 posStart;
    lark::Vec2 offset;
    lark::Color color, noColor;
    lark::Vec2 vitricu;
    bool checkVacham = false;
    bool checkSave = false;
    bool delayDestroyRigit = false;
    bool checkMouseUpMove = false;
    lark::Vec2 dist;
    float posX = 0, posY = 0;
    float mouseTime = 0;
    bool checkEndpolygon = true;
    bool checkTrigger = false;
    lark::Vec3 posCreate;  // where a bought object was created; it returns there from a blocked release

    void start() override;
    void onMouseDown() override;
    void onMouseDrag() override;
    void onMouseUp() override;
    void onTriggerStay(lark::Collider2D& other) override;
    void onTriggerExit(lark::Collider2D& other) override;
    void describe(nlohmann::json& out) const override;

    void changRotation();
    void showButtonMove(bool check);
    void _addRigitboby();
    void _DestroyRigitbody();
    void saveData();
    void removeData();
    // Binds the sprites and animation controller: one level down for fence and road pieces.
    void loadSpriteAnim();

    static bool checkVachamTag(const std::string& tag);
    bool isPiece() const;
    bool isFactoryOrPen() const;
    static constexpr float glideSeconds = 0.3f;
    static constexpr float dragStart = 0.05f;  // world units the finger moves before a drag begins

private:
    lark::Task longPress();
    lark::Task enterMove();
    lark::Task releaseMark();
    lark::Task delayRemoveBody();
    lark::Task delayDepth();
    lark::Task delayReload();
    void enterMoveMode();
    void leaveMoveMode();
    void tint(const lark::Color& c);
    void setSpritesLayer(const std::string& layer);
    void glideTo(lark::Vec3 to);
    void standOn(MouseDownLuoi* cell);
    lark::Vec3 cellPos(MouseDownLuoi* cell) const;
    void blockedChanged();
    std::vector<lark::Handle<lark::Collider2D>> blockers_;  // blocking areas it overlaps now
    lark::Vec2 pressPoint_;
    bool dragged_ = false;
};

}  // namespace lm
