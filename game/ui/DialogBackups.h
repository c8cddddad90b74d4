#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace lark {
class Text;
class GameObject;
}  // namespace lark

namespace lm {

// The backups list: each copy of the farm with its date, level and coins read from the copy itself, and a
// restore that asks first. The current farm is copied aside before the restore, so it can be undone.
class DialogBackups : public lark::Behaviour {
public:
    static constexpr int dialogList = 8;     // the list
    static constexpr int dialogConfirm = 9;  // "Restore the farm from this copy?"
    static constexpr int dialogNotice = 16;  // what happened to the save (restored, newer version)

    struct Row {
        lark::Handle<lark::GameObject> root;
        lark::Handle<lark::Text> txtDate;   // date, and the time of a copy made for a reason
        lark::Handle<lark::Text> txtKind;   // daily copy, before restore, ...
        lark::Handle<lark::Text> txtLevel;  // "Level 12"
        lark::Handle<lark::Text> txtCoin;
        lark::Handle<lark::GameObject> btnRestore;
        lark::Handle<lark::Text> txtRestore;  // "Restore", or "Repair and restore" for a damaged copy
        std::string path;
        bool repair = false;  // damaged, yet its rows can be read: restored as a new file made from them
    };
    std::vector<Row> rows;
    lark::Handle<lark::Text> txtEmpty;         // shown when there is no copy yet
    lark::Handle<lark::Text> txtConfirmWhich;  // the copy the confirmation is about
    lark::Handle<lark::Text> txtNotice;
    // Paging through every copy, a page of rows at a time.
    lark::Handle<lark::GameObject> btnPrev, btnNext;
    lark::Handle<lark::Text> txtPage;  // "2 / 3"
    int page = 0;
    // Set where there is no farm and so no dialog table (the main menu): the list's own confirmation and
    // notice panels, shown and hidden directly.
    lark::Handle<lark::GameObject> confirmPanel, noticePanel;
    std::string chosen;  // the copy waiting for the confirmation
    bool chosenRepair = false;

    void onEnable() override;
    void describe(nlohmann::json& out) const override;

    void refresh();
    void btnRestoreClick(int row);
    void btnPageClick(int delta);
    void notify(const std::string& text);
    void btnYesRestoreClick();
    // At the start of the farm: says the farm was restored, or that a newer game's save is only read.
    static void showStartNotice();
    // Shows `text` in the notice dialog; false when the farm has none.
    static bool showNotice(const std::string& text);
    // The settings button.
    static void btnBackupsClick();
};

}  // namespace lm

namespace lm {

// On the dialogs canvas: once the farm has started, tells the player what happened to the save.
class SaveNotice : public lark::Behaviour {
public:
    void start() override { DialogBackups::showStartNotice(); }
};

}  // namespace lm
