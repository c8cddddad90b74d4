#!/usr/bin/env python3
"""Plays the whole tutorial of a fresh farm against the real program's automation mode, as a player would:
only taps, drags and waits, finding what to touch by reading the scene. Exits non-zero at the first stage
that does not go as the game promises.

    scripts/playthrough.py build/larkmeadow [--keep DIR] [--shots DIR]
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

    def drag(self, targets, seconds=2.0, after=0.5):
        self.cmd(cmd="drag", path=targets, seconds=seconds)
        self.wait(after)

    def shot(self, name):
        if self.shots:
            self.cmd(cmd="screenshot", file=os.path.join(self.shots, name + ".png"))

    def step(self):
        return self.store().get("buochuongdan", 0)

    def quit(self):
        try:
            self.cmd(cmd="quit")
        except SystemExit:
            pass
        self.proc.wait(timeout=30)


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
    # The house card can be closed after 2 s.
    for _ in range(12):
        card_close = farm.find(path="houseInterstitial/card/close")
        if card_close:
            farm.tap(card_close)
            break
        farm.wait(0.5)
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
    farm.shot("05-to-the-shop")
    return True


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
        finally:
            farm.quit()
    print("the tutorial plays through")
    return 0


if __name__ == "__main__":
    sys.exit(main())
