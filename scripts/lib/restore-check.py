#!/usr/bin/env python3
"""Restores a farm from a copy in Settings -> Backups, as a player does, against the real program:
    restore-check.py PROGRAM DATA_DIR COPY_NAME
DATA_DIR holds the farm and backups/COPY_NAME, a copy of another farm; the restored farm must differ from
the one before, and the farm it replaced must be kept as a before-restore copy. Exits non-zero at the first step that fails."""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("playthrough", os.path.join(here, "..", "playthrough.py"))
playthrough = importlib.util.module_from_spec(spec)
spec.loader.exec_module(playthrough)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program, data_dir, copy_name = sys.argv[1:]
    date = copy_name[len("prefs-"):-len(".sqlite")]
    farm = playthrough.Farm(program, data_dir)
    try:
        # From the main menu onto the farm, as a player comes in: the house card first.
        farm.wait(2.5)
        farm.close_house_card()
        farm.tap(farm.need("the play button", name="btnPlay"), after=3)
        before = farm.store()
        farm.tap(farm.need("the farm's settings button", name="btnSetting"))
        farm.tap(farm.need("the backups button", name="btnBackups"))
        row = None
        for o in farm.scene():
            if o["active"] and o["path"].endswith("/txtDate") and o.get("text") == date:
                row = o["path"][: -len("/txtDate")]
        if row is None:
            raise SystemExit("the backups list has no copy of %s" % date)
        farm.tap(farm.need("the copy's restore button", path=row + "/btnRestore"))
        farm.tap(farm.need("the confirmation", path="DialogBackupConfirm/panel/btnYes"))
        # The game starts again on the restored farm.
        farm.wait(1)
        after = farm.store()
    finally:
        farm.quit()
    print("before: level %s, coin %s; after: level %s, coin %s" % (
        before.get("level"), before.get("coin"), after.get("level"), after.get("coin")))
    if (after.get("level"), after.get("coin")) == (before.get("level"), before.get("coin")):
        raise SystemExit("the farm did not change")
    kept = [f for f in os.listdir(os.path.join(data_dir, "backups")) if f.endswith("-before-restore.sqlite")]
    if not kept:
        raise SystemExit("no before-restore copy was kept")
    print("restored from %s; the replaced farm is kept as backups/%s" % (copy_name, kept[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
