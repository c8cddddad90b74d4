/*
 * Shows the farm's copies a page at a time and restores one in two steps. refresh() reads the list
 * from the engine's backup module and fills the rows; a tap on a row's restore button keeps that
 * copy in chosen and chosenRepair and asks for confirmation; the confirmation checks the copy
 * again before handing it to the module. Questions and notices use the list's own panels where
 * set, otherwise the farm's dialogs. The static functions find the list through the farm, so
 * without a farm they show nothing.
 */
#include "game/ui/DialogBackups.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FilePath.h"
#include "engine/store/StoreBackup.h"
#include "engine/ui/Text.h"
#include "game/core/Farm.h"
#include "game/core/Until.h"
#include "game/save/PlayerPrefsController.h"
#include "game/ui/LanguageControll.h"

namespace lm {

namespace {

// A label of content/labels.json in the player's language.
std::string tr(const std::string& en) {
    // The English text is both the key and the fallback: it comes back unchanged in another
    // language, before the table is set, or when no entry matches.
    if (!Until::checkLanguage() || !LanguageControll::table) return en;
    for (const LabelEntry& l : *LanguageControll::table)
        if (l.en == en) return l.vi;
    return en;
}

// The daily flag wins over the reason. The rfind at position 0 is a prefix test, so a reason that
// merely begins with "damaged" matches too, and an unknown reason is shown as it stands.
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
    Farm* f = farm();
    lark::GameObject* d = f ? f->dialogAt(DialogBackups::dialogList) : nullptr;
    return d ? d->getComponent<DialogBackups>() : nullptr;
}

void setText(const lark::Handle<lark::Text>& t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

void DialogBackups::onEnable() {
    page = 0;
    refresh();
}

// Rebuilds the whole page from a fresh list. Without the backup module the list is empty and the
// empty text shows.
void DialogBackups::refresh() {
    std::vector<lark::BackupCopy> copies;
    if (lark::StoreBackup* b = backups()) copies = b->list();
    if (txtEmpty) txtEmpty->gameObject()->setActive(copies.empty());
    const int perPage = std::max<int>(1, static_cast<int>(rows.size()));
    // Rounds up: 7 copies on 3 rows give (7 + 2) / 3 = 3 pages. No copies still count as one page,
    // which keeps the clamp's range valid.
    const int pages = std::max(1, (static_cast<int>(copies.size()) + perPage - 1) / perPage);
    // Callers may step past either end, and a list that has become shorter pulls the page back
    // here.
    page = std::clamp(page, 0, pages - 1);
    if (btnPrev) btnPrev->setActive(page > 0);
    if (btnNext) btnNext->setActive(page + 1 < pages);
    if (txtPage) {
        txtPage->gameObject()->setActive(pages > 1);
        txtPage->setText(std::to_string(page + 1) + " / " + std::to_string(pages));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        if (!row.root) continue;
        // On the last page of that example (page 2), row 0 shows copy 6, while rows 1 and 2 fall
        // past the end and are hidden.
        const std::size_t at = static_cast<std::size_t>(page * perPage) + i;
        row.root->setActive(at < copies.size());
        row.repair = false;
        if (at >= copies.size()) {
            // The empty path makes btnRestoreClick ignore the row, so a copy shown there earlier
            // cannot be chosen.
            row.path.clear();
            continue;
        }
        const lark::BackupCopy& c = copies[at];
        row.path = c.path;
        setText(row.txtDate, c.time.empty() ? c.date : c.date + " " + c.time);
        setText(row.txtKind, kindOf(c));
        // Level and coins come from the copy itself, read without touching it; a damaged copy whose rows
        // can still be read is offered repaired.
        std::string error;
        std::unique_ptr<lark::MemoryStore> save;
        // A copy marked restorable can still fail to read, so both cases fall through to the
        // damaged reader. Repair is set only when that reader succeeds.
        if (c.restorable) save = lark::StoreBackup::readCopy(c.path, error);
        if (!save) {
            save = lark::StoreBackup::readDamaged(c.path, error);
            row.repair = save != nullptr;
        }
        if (save) {
            setText(row.txtLevel, tr("Level") + " " + std::to_string(PlayerPrefsController::levelIn(*save)));
            setText(row.txtCoin, std::to_string(PlayerPrefsController::coinIn(*save)));
        } else {
            setText(row.txtLevel, tr("Cannot be read"));
            setText(row.txtCoin, "-");
        }
        setText(row.txtRestore,
                row.repair ? Until::text("Sửa và khôi phục", "Repair and restore") : tr("Restore"));
        if (row.btnRestore) row.btnRestore->setActive(save != nullptr);
    }
}

void DialogBackups::btnPageClick(int delta) {
    page += delta;
    refresh();
}

void DialogBackups::btnRestoreClick(int row) {
    if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].path.empty()) return;
    // Path and repair flag are copied out of the row, since a later refresh may fill the row with
    // another copy.
    chosen = rows[row].path;
    chosenRepair = rows[row].repair;
    std::string which;
    if (rows[row].txtDate) which = rows[row].txtDate->text;
    if (rows[row].txtLevel) which += " - " + rows[row].txtLevel->text;
    setText(txtConfirmWhich, which);
    if (confirmPanel)
        confirmPanel->setActive(true);
    else if (Farm* f = farm())
        f->_showDialog(dialogConfirm);
}

void DialogBackups::notify(const std::string& text) {
    setText(txtNotice, text);
    if (noticePanel)
        noticePanel->setActive(true);
    else if (Farm* f = farm())
        f->_showDialog(dialogNotice);
}

namespace {

// Why the chosen copy can no longer be restored, in the player's language; empty while it can.
std::string refusal(const std::string& path, bool repair) {
    // The missing file is tested first, so that it is not reported as damaged. After that the copy
    // must pass the check for the way it was offered: readable by the damaged reader for a repair,
    // or no complaint from checkSave for a plain restore.
    if (!lark::isFile(path))
        return Until::text("Bản sao này không còn nữa.", "This copy is no longer there.");
    std::string error;
    const bool usable = repair ? lark::StoreBackup::readDamaged(path, error) != nullptr
                               : lark::StoreBackup::checkSave(path).empty();
    if (usable) return {};
    // A copy offered as whole is not silently repaired: the player has to reopen the list, which
    // then offers the repair.
    if (!repair && lark::StoreBackup::readDamaged(path, error))
        return Until::text(
            "Bản sao đã bị hỏng từ khi danh sách được mở; hãy mở lại danh sách để sửa nó.",
            "The copy was damaged after the list was shown; open the list again to repair it.");
    return Until::text("Bản sao đã bị hỏng và không đọc được nữa.",
                       "The copy is damaged and can no longer be read.");
}

}  // namespace

// The dialogs close before the copy is checked, so a refusal notice opened afterwards is not
// closed along with them.
void DialogBackups::btnYesRestoreClick() {
    lark::StoreBackup* b = backups();
    if (!b || chosen.empty()) return;
    if (confirmPanel) {
        confirmPanel->setActive(false);
        gameObject()->setActive(false);
    } else if (Farm* f = farm()) {
        f->closeAllDialog();
    }
    // The copy may have changed since the list was drawn: the player hears why nothing happens.
    const std::string why = refusal(chosen, chosenRepair);
    if (!why.empty()) {
        chosen.clear();
        notify(Until::text("Nông trại chưa được khôi phục: ", "The farm was not restored: ") + why +
               Until::text(" Nông trại của bạn không thay đổi.", " Your farm is unchanged."));
        return;
    }
    // The runtime closes the farm at the end of this frame, puts the copy in place and starts again.
    if (auto* store = lark::Engine::instance()->store()) store->commit();
    // The store is committed before this request, so changes still pending go into the current
    // farm first.
    b->requestRestore(chosen, chosenRepair);
    chosen.clear();
}

// At most one notice is shown: a save from a newer version comes before a completed restore, and
// that before a refused one.
void DialogBackups::showStartNotice() {
    lark::StoreBackup* b = backups();
    DialogBackups* list = theList();
    Farm* f = farm();
    if (!b || !list || !f) return;
    // Said once a run: the farm may be left for the menus and entered again.
    if (b->noticeGiven) return;
    std::string notice;
    if (b->newerFormat > 0)
        notice =
            tr("This farm was saved by a newer version of Larkmeadow. It is only shown: nothing you do "
               "now will be saved.");
    else if (!b->restoredFrom.empty())
        notice = tr("The farm was restored from the backup. The farm it replaced is in the backups list.");
    else if (!b->restoreRefused.empty())
        notice = Until::text(
            "Không khôi phục được bản sao: nó đã bị hỏng hoặc không còn nữa. Nông trại của bạn "
            "không thay đổi.",
            "The copy could not be restored: it is damaged or no longer there. Your farm is "
            "unchanged.");
    if (notice.empty()) return;
    // The flag lives in the backup module, not in this dialog, so it outlasts the farm scene. It
    // stays unset when there was nothing to say.
    b->noticeGiven = true;
    showNotice(notice);
}

bool DialogBackups::showNotice(const std::string& text) {
    DialogBackups* list = theList();
    // Without the text field the dialog would open with no message, so that counts as not shown.
    if (!list || !list->txtNotice) return false;
    list->notify(text);
    return true;
}

void DialogBackups::btnBackupsClick() {
    Farm* f = farm();
    if (!f) return;
    f->closeAllDialog();
    f->_showDialog(dialogList);
}

void DialogBackups::describe(nlohmann::json& out) const {
    nlohmann::json paths = nlohmann::json::array();
    for (const Row& r : rows)
        if (!r.path.empty()) paths.push_back(r.path);
    out["copies"] = paths;
    out["chosen"] = chosen;
}

}  // namespace lm
