/*
 * Checks that a class's pointer handler mask is worked out from the handlers it or its bases
 * override, first through the static query on the type, then through a component living in a
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace lark;

namespace {

struct Plain : Behaviour {};
struct FancyButton : Button {};  // inherits its handlers from Button
struct DragOnly : Behaviour {
    void onDrag(PointerEvent&) override {}
};

TEST(HandlerDetection, followsWhatEachClassOverridesThroughItsBases) {
    constexpr unsigned buttonMask = Behaviour::HandlesDown | Behaviour::HandlesUp | Behaviour::HandlesClick;
    EXPECT_EQ(Behaviour::pointerHandlersOf<Plain>(), 0u);
    EXPECT_EQ(Behaviour::pointerHandlersOf<FancyButton>(), buttonMask);
    EXPECT_EQ(Behaviour::pointerHandlersOf<DragOnly>(), unsigned(Behaviour::HandlesDrag));

    Engine engine;
    // b is a FancyButton, so the click handler must be found through Button.
    auto* b = engine.scene().createObject("b")->addComponent<FancyButton>();
    EXPECT_TRUE(b->handlesPointer(Behaviour::HandlesClick));
    EXPECT_FALSE(b->handlesPointer(Behaviour::HandlesDrag));
}

}  // namespace
