#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/time/Coroutine.h"

namespace lm {

// The mentor dialog's tap handler: speaks the line of the conversation counter and, while the tutorial
// runs, moves the conversation and the tutorial on with each tap. Outside the tutorial a tap closes it.
class OnPointerClickCloseDialog : public lark::Behaviour {
public:
    lark::Handle<lark::GameObject> dialog;   // the panel, with the mentor parts
    bool checkDialog = false;                // close through the dialog manager's delayed close
    bool checkCanvas = false;                // the panel flag handed to that close
    lark::Handle<lark::GameObject> txtChat;  // the speech bubble
    bool delayClick = false;                 // a tap is being handled

    void onEnable() override;
    void onPointerClick(lark::PointerEvent&) override;
    void describe(nlohmann::json& out) const override;

    // The mentor's line for a counter value; empty where the greeting stays.
    static std::string line(int counter);

private:
    void drawCharacter();
    void setBubbleText(const std::string& text);
    void closeMentor();
    lark::Task tapStep(int counter);
    lark::Task closing();
};

}  // namespace lm
