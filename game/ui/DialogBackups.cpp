#include "game/ui/DialogBackups.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/StoreBackup.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerControll.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/LanguageControll.h"

namespace lm {

namespace {

// A label of content/labels.json in the player's language.
std::string tr(const std::string& en) {
    if (!Until::checkLanguage() || !LanguageControll::table) return en;
    for (const LabelEntry& l : *LanguageControll::table)
        if (l.en == en) return l.vi;
    return en;
}

std::string kindOf(const lark::BackupCopy& c) {
    if (c.daily) return tr("Daily copy");
    if (c.reason == "before-restore") return tr("Before a restore");
    if (c.reason == "before-import") return tr("Before an import");
    if (c.reason == "before-wipe") return tr("Before a new farm");
    if (c.reason == "kept") return tr("Copy kept aside");
    if (c.reason.rfind("damaged", 0) == 0) return tr("Damaged file");
    return c.reason;
}

lark::StoreBackup* backups() {
    lark::Engine* e = lark::Engine::instance();
    return e ? e->module<lark::StoreBackup>() : nullptr;
}

DialogBackups* theList() {
    auto* hub = GameManagerControll::instance.get();
    lark::GameObject* d = hub ? hub->dialogAt(DialogBackups::dialogList) : nullptr;
    return d ? d->getComponent<DialogBackups>() : nullptr;
}

void setText(const lark::Handle<lark::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

void DialogBackups::onEnable() {
    refresh();
}

void DialogBackups::refresh() {
    std::vector<lark::BackupCopy> copies;
    if (lark::StoreBackup* b = backups()) copies = b->list();
    if (txtEmpty) txtEmpty->gameObject()->setActive(copies.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (!row.root) continue;
        row.root->setActive(i < copies.size());
        if (i >= copies.size()) {
            row.path.clear();
            continue;
        }
        const lark::BackupCopy& c = copies[i];
        row.path = c.path;
        setText(row.txtDate, c.time.empty() ? c.date : c.date + " " + c.time);
        setText(row.txtKind, kindOf(c));
        // Level and coins come from the copy itself, read without touching it.
        std::string error;
        std::unique_ptr<lark::MemoryStore> save = lark::StoreBackup::readCopy(c.path, error);
        if (save) {
            setText(row.txtLevel, tr("Level") + " " + std::to_string(PlayerPrefsController::levelIn(*save)));
            setText(row.txtCoin, std::to_string(PlayerPrefsController::coinIn(*save)));
        } else {
            setText(row.txtLevel, tr("Cannot be read"));
            setText(row.txtCoin, "-");
        }
        if (row.btnRestore) row.btnRestore->setActive(save != nullptr);
    }
}

void DialogBackups::btnRestoreClick(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].path.empty()) return;
    chosen = rows[row].path;
    std::string which;
    if (rows[row].txtDate) which = rows[row].txtDate->text;
    if (rows[row].txtLevel) which += " - " + rows[row].txtLevel->text;
    setText(txtConfirmWhich, which);
    if (auto* hub = GameManagerControll::instance.get()) hub->_showDialog(dialogConfirm);
}

void DialogBackups::btnYesRestoreClick() {
    lark::StoreBackup* b = backups();
    if (!b || chosen.empty()) return;
    if (auto* hub = GameManagerControll::instance.get()) hub->closeAllDialog();
    // The runtime closes the farm at the end of this frame, puts the copy in place and starts again.
    if (auto* store = lark::Engine::instance()->store()) store->commit();
    b->requestRestore(chosen);
    chosen.clear();
}

void DialogBackups::showStartNotice() {
    lark::StoreBackup* b = backups();
    DialogBackups* list = theList();
    auto* hub = GameManagerControll::instance.get();
    if (!b || !list || !hub) return;
    // Said once a run: the farm may be left for the menus and entered again.
    if (b->noticeGiven) return;
    std::string notice;
    if (b->newerFormat > 0)
        notice =
            tr("This farm was saved by a newer version of Larkmeadow. It is only shown: nothing you do "
               "now will be saved.");
    else if (!b->restoredFrom.empty())
        notice = tr("The farm was restored from the backup. The farm it replaced is in the backups list.");
    if (notice.empty()) return;
    b->noticeGiven = true;
    setText(list->txtNotice, notice);
    hub->_showDialog(dialogNotice);
}

void DialogBackups::btnBackupsClick() {
    auto* hub = GameManagerControll::instance.get();
    if (!hub) return;
    hub->closeAllDialog();
    hub->_showDialog(dialogList);
}

void DialogBackups::describe(nlohmann::json& out) const {
    nlohmann::json paths = nlohmann::json::array();
    for (const Row& r : rows)
        if (!r.path.empty()) paths.push_back(r.path);
    out["copies"] = paths;
    out["chosen"] = chosen;
}

}  // namespace lm
