#!/usr/bin/env python3
"""Plays the whole tutorial of a fresh farm against the real program's automation mode, as a player would:
only taps, drags and waits, finding what to touch by reading the scene. Exits non-zero at the first stage
that does not go as the game promises.

    scripts/playthrough.py build/larkmeadow [--keep DIR] [--shots DIR]
    LARK_WEB_SITE=build-web/site scripts/playthrough.py web/tests/bridge.mjs   (the browser build)
"""
import json
import os
import subprocess
import sys
import tempfile


class Farm:
    def __init__(self, program, data_dir, shots=None):
        self.shots = shots
        self.proc = subprocess.Popen(
            [program, "--automation", "--data-dir", data_dir, "--lang", "en", "--seed", "7",
             "--clock", "2026-03-10T09:00:00"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        self.objects = []

    def cmd(self, **request):
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise SystemExit("the game ended while asked %s" % request)
        answer = json.loads(line)
        if "error" in answer:
            raise SystemExit("the game refused %s: %s" % (request, answer["error"]))
        return answer

    def wait(self, seconds):
        self.cmd(cmd="wait", seconds=seconds)

    def scene(self):
        self.objects = self.cmd(cmd="scene")["objects"]
        return self.objects

    def store(self):
        return {k["key"]: k["value"] for k in self.cmd(cmd="store")["store"]}

    def find(self, name=None, path=None, tag=None, active=True):
        for o in self.scene():
            if active and not o["active"]:
                continue
            if name is not None and o["name"] != name:
                continue
            if path is not None and not o["path"].endswith(path):
                continue
            if tag is not None and o.get("tag") != tag:
                continue
            return o
        return None

    def need(self, what, **where):
        o = self.find(**where)
        if o is None:
            raise SystemExit("%s: nothing found for %s" % (what, where))
        return o

    def fields(self, o, behaviour):
        for c in o.get("components", []):
            if c["type"] == behaviour:
                return c.get("fields", {})
        return {}

    def tap(self, o, after=0.3):
        self.cmd(cmd="tap", at={"object": o["id"]})
        self.wait(after)

    def close_house_card(self):
        # The house card can be closed after 2 s.
        for _ in range(12):
            card_close = self.find(path="houseInterstitial/card/close")
            if card_close:
                self.tap(card_close)
                return
            self.wait(0.5)

    def drag(self, targets, seconds=2.0, after=0.5):
        self.cmd(cmd="drag", path=targets, seconds=seconds)
        self.wait(after)

    def shot(self, name):
        if self.shots:
            self.cmd(cmd="screenshot", file=os.path.join(self.shots, name + ".png"))

    def step(self):
        return self.store().get("buochuongdan", 0)

    def quit(self, check=True):
        try:
            self.cmd(cmd="quit")
        except SystemExit:
            pass
        # A program that fails as it ends (the browser bridge checks the farm survives a reload) fails the run.
        status = self.proc.wait(timeout=120)
        if check and status != 0:
            raise SystemExit("FAILED: the program ended with status %d" % status)


def expect(ok, message):
    if not ok:
        raise SystemExit("FAILED: " + message)
    print("ok:", message)


def at(o):
    return {"object": o["id"]}


def screen_center(o):
    x, y, w, h = o["screenRect"]
    return {"screen": [x + w / 2, y + h / 2]}


def mentor_tap(farm, times=1):
    for _ in range(times):
        farm.wait(0.8)
        mentor = farm.need("the mentor", path="CanvasNVHD/dialogNVHD")
        farm.tap(mentor, after=0.7)


def play(farm):
    # The menu: close the house card, then Play.
    farm.wait(2.5)
    farm.shot("00-menu")
    farm.close_house_card()
    farm.tap(farm.need("the play button", name="btnPlay"), after=1.5)
    expect(farm.find(name="bangorder") is not None, "Play leads to the farm")

    # The mentor's three opening lines.
    farm.wait(1.0)
    farm.shot("01-mentor")
    mentor_tap(farm, 3)
    expect(farm.step() == 1, "the greeting leads to the harvest stage")

    # Harvest the three ripe wheat plots with the sickle.
    for n in range(3):
        plots = [o for o in farm.scene() if o["active"] and o["name"].startswith("odat")
                 and farm.fields(o, "OdatControll").get("ttodat") == "thuhoach"
                 and farm.fields(o, "OdatControll").get("loodat") == "Odat dat"]
        expect(plots, "a ripe tutorial plot is left for sickle %d" % n)
        plot = plots[0]
        farm.tap(plot)
        tool = farm.need("the sickle", name="btnTool")
        farm.drag([screen_center(tool), at(plot)], seconds=1.5, after=0.8)
    farm.shot("02-harvested")
    expect(farm.step() == 2, "the harvest leads to the order board")

    # The order board and the first order.
    mentor_tap(farm)
    farm.wait(1.5)
    farm.tap(farm.need("the order board", name="bangorder"), after=0.8)
    farm.shot("03-orders")
    farm.tap(farm.need("the send button", name="btnSend"), after=0.5)
    expect(farm.step() == 3, "the first order is delivered")
    expect(farm.store().get("level") == 2, "delivering it reaches level 2")
    farm.tap(farm.need("the level-up close", path="DialogLevelUp/panel/btnClose"), after=1.2)

    # Planting on the emptied tutorial plot.
    mentor_tap(farm)
    farm.wait(0.8)
    plot = [o for o in farm.scene() if o["active"] and farm.fields(o, "OdatControll").get("loodat") == "Odat dat"
            and farm.fields(o, "OdatControll").get("idOdat") == 2][0]
    farm.tap(plot)
    seed = farm.need("the wheat seed", name="seed0")
    c = screen_center(seed)["screen"]
    farm.drag([{"screen": c}, {"screen": [c[0], c[1] - 60]}, at(plot)], seconds=2.0, after=0.8)
    farm.shot("04-planted")
    expect(farm.step() == 4, "planting leads to the plot opening")

    # Opening the first locked plot.
    mentor_tap(farm)
    farm.wait(1.5)
    locked = [o for o in farm.scene() if o["active"] and farm.fields(o, "MouseDownOdatkhoa")]
    locked.sort(key=lambda o: farm.fields(o, "MouseDownOdatkhoa").get("levelUnlock", 99))
    farm.tap(locked[0], after=0.4)
    farm.tap(farm.need("the opening's Yes", path="DialogMoOdat/panel/btnYes"), after=3.5)
    expect(farm.step() == 5, "opening the plot leads to the shop")
    mentor_tap(farm)
    farm.wait(1.2)
    farm.shot("05-to-the-shop")

    # The feed mill from the shop, placed on a free cell and confirmed.
    place(farm, "maythucan")
    expect(farm.step() == 6, "placing the feed mill leads to making feed")
    expect(farm.store().get("level") == 3, "placing it reaches level 3")
    farm.tap(farm.need("the level-up close", path="DialogLevelUp/panel/btnClose"), after=1.2)

    # Feed: the mill's dialog, a recipe pulled onto its head display.
    mentor_tap(farm)
    farm.wait(1.0)
    mill = placed(farm, "maythucan")
    farm.tap(mill, after=0.8)
    expect(farm.step() == 7, "tapping the mill opens its dialog")
    farm.wait(0.6)
    farm.shot("06-feed-mill")
    recipe = farm.need("the chicken feed recipe", name="recipe19")
    head = farm.need("the head display", name="itemDangsx")
    r = screen_center(recipe)["screen"]
    farm.drag([{"screen": r}, {"screen": [r[0], r[1] - 70]}, screen_center(head), screen_center(head)],
              seconds=1.2, after=0.5)
    expect(any(k.startswith("listMakemaythucan") for k, v in farm.store().items() if v == 19),
           "chicken feed is being made")
    farm.tap(farm.need("the factory dialog's close", path="panel maythucan/btnClose"), after=1.2)

    # The chicken pen, then the hens fed from the bag it came with.
    mentor_tap(farm)
    farm.wait(1.2)
    place(farm, "1.chuongga")
    expect(farm.step() == 9, "placing the pen leads to feeding")
    mentor_tap(farm)
    farm.wait(1.2)
    pen = placed(farm, "1.chuongga")
    farm.tap(pen, after=0.4)
    bag = farm.need("the feed bag", name="btnTui")
    hens = [o for o in farm.scene() if o["active"] and farm.fields(o, "MouseDownConvat")
            and o["path"].startswith(pen["path"])]
    expect(hens, "the pen has its hens")
    farm.drag([screen_center(bag)] + [at(o) for o in hens], seconds=2.0, after=0.8)
    farm.shot("07-fed")
    expect(farm.step() == 10, "feeding the hens leads to the balloon")
    fed = [k for k, v in farm.store().items() if k.startswith("choan") and v == 1]
    expect(len(fed) == len(hens), "every hen was fed (%d of %d)" % (len(fed), len(hens)))

    # The balloon: wait for it to hover, then take its gift.
    mentor_tap(farm)
    for _ in range(120):
        balloon = farm.find(tag="khicau")
        if balloon and farm.fields(balloon, "QuaKhiCau").get("vitri") == -1:
            break
        farm.wait(0.5)
    expect(balloon is not None, "the balloon hovers over the farm")
    before = farm.store()
    farm.tap(balloon, after=0.5)
    after = farm.store()
    expect(after.get("huongdan") == 1, "the balloon's gift ends the tutorial")
    expect(after.get("coin", 0) > before.get("coin", 0) or after.get("Diamod", 0) > before.get("Diamod", 0),
           "the balloon pays its gift")
    farm.wait(1.5)
    farm.shot("08-daily")
    expect(farm.find(name="DialogDaily") is not None, "the daily reward follows")
    farm.wait(2.0)
    expect(farm.store().get("TutCompletd") == 1, "three seconds later the tutorial is confirmed")
    farm.tap(farm.need("the first daily slot", name="btnDaily0"), after=0.8)
    farm.cmd(cmd="restart")
    farm.wait(3.0)
    store = farm.store()
    expect(store.get("level") == 3 and store.get("huongdan") == 1, "a restart keeps the farm")
    return True


def placed(farm, name):
    for o in farm.scene():
        if o["active"] and o["name"] == name and farm.fields(o, "MoveObj"):
            return o
    raise SystemExit("no placed %s on the farm" % name)


def free_cell_near(farm, x, y):
    best, best_d = None, 1e9
    for o in farm.objects:
        f = farm.fields(o, "MouseDownLuoi")
        if not f or not o["active"]:
            continue
        px, py = o["position"][0], o["position"][1]
        d = (px - x) ** 2 + (py - y) ** 2
        if d < best_d:
            best, best_d = o, d
    return best


def place(farm, shop_name):
    farm.tap(farm.need("the shop button", name="btnShop"), after=0.8)
    farm.tap(farm.need("the shop's " + shop_name, name="btn" + shop_name), after=0.8)
    obj = placed(farm, shop_name)
    cell = free_cell_near(farm, 0.8 if shop_name == "maythucan" else 4.4, 0.0)
    p = obj["position"]
    c = cell["position"]
    mid = [(p[0] + c[0]) / 2, (p[1] + c[1]) / 2]
    farm.drag([{"world": [p[0], p[1]]}, {"world": mid}, {"world": [c[0], c[1]]}, {"world": [c[0], c[1]]}],
              seconds=1.0, after=1.2)
    farm.tap(farm.need("the confirm button", path="groupBtnMove/btnTick"), after=0.6)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    shots = sys.argv[sys.argv.index("--shots") + 1] if "--shots" in sys.argv else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        farm = Farm(program, keep or tmp, shots)
        try:
            play(farm)
        except BaseException:
            # The first failure is the one reported, whatever the program does as it ends.
            farm.quit(check=False)
            raise
        farm.quit()
    print("the tutorial plays through")
    return 0


if __name__ == "__main__":
    sys.exit(main())
