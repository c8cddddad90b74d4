/*
 * Drives the mentor's conversation from a counter kept in the saved preferences. Enabling the
 * dialog fills the bubble with the line for the stored counter; a tap then runs that counter's
 * step and stores the next one. Early steps change the text in place, while later ones hide the
 * dialog and start a tutorial stage, so the next line is spoken when the dialog is enabled again.
 * Until::showPanel is raised on enabling and lowered once a mentor close has finished. When the
 * tutorial is not running, a tap just closes the dialog and leaves the counter alone.
 */
#include "game/tutorial/OnPointerClickCloseDialog.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Random.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/surroundings/SurroundingsHub.h"
#include "game/tutorial/TutorialParts.h"

namespace lm {

// Values without a case, such as 0 and 3, give an empty string, and onEnable then leaves the
// bubble's text as it is.
std::string OnPointerClickCloseDialog::line(int counter) {
    switch (counter) {
        case 2:
            return Until::text("Hãy bắt đầu thôi nào.", "Let's start.");
        case 4:
            return Until::text(
                "Nhấn vào bảng đơn hàng và chuyển đơn hàng theo yêu cầu để nhận lại tiền và kinh "
                "nghiệm",
                "Click to receive orders from the board, transport them and earn money and experience");
        case 5:
            return Until::text("Chúc mừng bạn lên cấp, hãy tiếp tục trồng trọt nhé",
                               "Congratulations on leveling up, keep on farming");
        case 6:
            return Until::text("Nhấn vào tấm biển để mở thêm ô đất trồng mới",
                               "Click on the sign to open a new farming slot");
        case 7:
            return Until::text(
                "Tốt lắm, bây giờ hãy vào cửa hàng xây dựng nhà máy và sản xuất",
                "Very well, now head to the building store and build the manufacturing workshop");
        case 8:
            return Until::text(
                "Chúc mừng bạn lên cấp, tiếp tục nhấn vào nhà máy và sản xuất thức ăn cho vật nuôi",
                "Continue to click on the factory and produce animal food");
        case 9:
            return Until::text("Rất tốt, hãy tiếp tục xây dựng chuồng gà",
                               "Very well, keep building: now the henhouse");
        case 10:
            return Until::text("Nhấn vào chuồng, kéo thức ăn cho các con vật ăn nhé",
                               "Click on the henhouse and drag the food to the animals to feed them");
        case 11:
            return Until::text(
                "Bạn có quà từ những người bạn phương xa, hãy nhấn vào khinh khí cầu để nhận nó",
                "You have gifts from faraway friends, press the balloon to receive them");
        case 12:
            return Until::text(
                "Chúc mừng bạn đã hoàn thành hướng dẫn, hãy tiếp tục xây dựng Larkmeadow của bạn nhé",
                "Congratulations on completing the tutorial, please continue to build your Larkmeadow");
        default:
            return {};
    }
}

void OnPointerClickCloseDialog::onEnable() {
    // This is the one place in the class that clears the flag, so a tap that sets it blocks
    // further taps until the dialog is enabled again.
    delayClick = false;
    Until::showPanel = true;
    drawCharacter();
    if (auto* p = prefs()) {
        std::string text = line(p->getChat());
        if (!text.empty()) setBubbleText(text);
    }
}

void OnPointerClickCloseDialog::drawCharacter() {
    lark::GameObject* panel = dialog ? dialog.get() : gameObject();
    auto* parts = panel->getComponent<MentorParts>();
    lark::GameObject* first = parts ? parts->mentor.get() : nullptr;
    lark::GameObject* second = parts ? parts->mentor2.get() : nullptr;
    // One draw decides both places, so when both are set exactly one mentor is visible.
    bool pickFirst = lark::Engine::instance()->random().range(0, 2) == 0;
    if (first) first->setActive(pickFirst);
    if (second) second->setActive(!pickFirst);
}

void OnPointerClickCloseDialog::setBubbleText(const std::string& text) {
    lark::GameObject* panel = dialog ? dialog.get() : gameObject();
    if (auto* parts = panel->getComponent<MentorParts>(); parts && parts->text) parts->text->setText(text);
}

void OnPointerClickCloseDialog::onPointerClick(lark::PointerEvent&) {
    if (delayClick) return;
    auto* p = prefs();
    if (!p) return;
    int counter = p->getChat();
    // Steps 0 and 2 keep the dialog open for another tap, so they must not lock it. From 3 on a
    // running tutorial step closes the dialog, and a second tap would run the same step twice.
    if (counter > 2) delayClick = true;
    if (p->checkHuongdan()) {
        startCoroutine(tapStep(counter));
        return;
    }
    if (checkDialog) {
        if (Farm* f = farm()) f->startCoroutine(f->delayCloseDialog(gameObject(), checkCanvas));
    } else if (dialog) {
        dialog->setActive(false);
    } else {
        gameObject()->setActive(false);
    }
}

// Runs the step for the counter read at the tap. The bubble blinks off for 0.2 s so that new text
// appears with it; the preferences and the farm are looked up after the wait, and without either
// no step is taken.
lark::Task OnPointerClickCloseDialog::tapStep(int counter) {
    if (txtChat) txtChat->setActive(false);
    co_await lark::wait(0.2f);
    if (txtChat) txtChat->setActive(true);
    auto* p = prefs();
    Farm* f = farm();
    if (!p || !f) co_return;
    switch (counter) {
        case 0:
            setBubbleText(Until::text("Tôi sẽ hướng dẫn bạn trồng cây, chăn nuôi và xây dựng.",
                                      "I will guide you in planting, breeding and building."));
            // The counter goes from 0 straight to 2; no step here stores 1.
            p->setChat(2);
            drawCharacter();
            break;
        case 2:
            setBubbleText(line(2));
            p->setChat(3);
            drawCharacter();
            break;
        case 3:
            closeMentor();
            // The farm call below runs with step 1 already stored and the chat counter still at 3.
            // Cases 7 and 10 keep the same order.
            p->setBuocHuongdan(1);
            f->loadThoatHD();
            p->setChat(4);
            break;
        case 4:
            closeMentor();
            f->huongdanOrder();
            p->setChat(5);
            break;
        case 5:
            closeMentor();
            // Planting starts only from tutorial step 3, but the counter moves on to 6 either way.
            if (p->getBuocHuongdan() == 3) f->huongdantrongcay();
            p->setChat(6);
            break;
        case 6:
            closeMentor();
            f->huongdanmoodat();
            p->setChat(7);
            break;
        case 7:
            closeMentor();
            p->setBuocHuongdan(5);
            f->huongdanxaynhamay();
            p->setChat(8);
            if (SurroundingsHub* surroundings = SurroundingsHub::current) surroundings->sinhKhicau();
            break;
        case 8:
            closeMentor();
            f->huongdansanxuat();
            p->setChat(9);
            break;
        case 9:
            closeMentor();
            f->huongdanxaynhamay();
            p->setChat(10);
            break;
        case 10:
            closeMentor();
            p->setBuocHuongdan(9);
            f->pointAtTagged("chuong");
            p->setChat(11);
            break;
        case 11:
            closeMentor();
            f->pointAtTagged("khicau");
            p->setChat(12);
            break;
        // Counter 12, the closing line, ends here, as does a value with no case of its own. The
        // counter is not changed.
        default:
            closeMentor();
            f->endTutorial();
            break;
    }
}

// Returns at once: the panel stays active while the hide trigger takes effect, and the caller's
// remaining work runs before closing() switches the object off.
void OnPointerClickCloseDialog::closeMentor() {
    lark::GameObject* panel = dialog ? dialog.get() : gameObject();
    if (auto* anim = panel->getComponent<lark::Animator>()) anim->setTrigger("hiden");
    if (txtChat) txtChat->setActive(false);
    startCoroutine(closing());
}

lark::Task OnPointerClickCloseDialog::closing() {
    co_await lark::wait(0.4f);
    // Lowered only after the 0.4 s wait, so the game still counts a panel as open while the mentor
    // is leaving.
    Until::showPanel = false;
    gameObject()->setActive(false);
}

void OnPointerClickCloseDialog::describe(nlohmann::json& out) const {
    out["delayClick"] = delayClick;
    if (auto* p = prefs()) out["chat"] = p->getChat();
}

}  // namespace lm
