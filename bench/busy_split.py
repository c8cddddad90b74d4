#!/usr/bin/env python3
# Lines the busy minute's frames over 4 ms up with the moves the busy script was making then, from a run
# of bench/window.sh with BUSY_LOG=FILE (the moves in FILE, the stamped --dev log in FILE.dev):
#   bench/busy_split.py FILE
# A frame's time is placed within the second its "work us" line covers by its place in that line; the shop
# tab moves are split into the tab's tap and the list's drag (button down 0.78 s after the tap began).
import re, sys

moves = []
for line in open(sys.argv[1]):
    t, what = line.split(' ', 1)
    if t != 'start':
        moves.append((float(t), what.strip()))

frames = []  # (seconds, step+drawing us, hand-over us)
longs = []   # (step, drawing, hand-over, made, pixels, share, cpu)
last = None
for line in open(sys.argv[1] + '.dev'):
    t, rest = line.split(' ', 1)
    t = float(t)
    if rest.startswith('work us'):
        works = [w for w in rest.split()[2:] if re.match(r'^\d+', w)]
        begin = last if last is not None else t - 1
        for k, w in enumerate(works):
            m = re.match(r'^(\d+)(?:d\+(\d+))?', w)
            at = begin + (t - begin) * (k + 1) / len(works)
            frames.append((at, int(m.group(1)), int(m.group(2) or 0)))
        last = t
    elif rest.startswith('long frames'):
        for e in rest.split()[2:]:
            longs.append(tuple(int(v) for v in e.split('/')))

# Each long frame is the next frame whose work and hand-over match it.
placed, k = [], 0
for lf in longs:
    s, d, p = lf[0], lf[1], lf[2]
    while k < len(frames) and not (abs(frames[k][1] - (s + d)) <= 2 and abs(frames[k][2] - p) <= 2):
        k += 1
    if k == len(frames):
        break
    placed.append((frames[k][0], lf))
    k += 1


def move_at(t):
    what, since = 'before the moves', 0.0
    for mt, mw in moves:
        if mt > t:
            break
        what, since = mw, t - mt
    if what.startswith('shop tab'):
        return 'shop: list drag' if since >= 0.78 else 'shop: tab tap'
    if what.startswith('round'):
        return 'pan'
    return what


def kind(lf):
    s, d, p, made, px, share = lf[:6]
    if s >= d and s >= p:
        return 'step'
    if p >= d:
        return 'hand-over'
    if made > 0:
        return 'drawing, pictures made'
    return 'drawing the whole view' if share >= 990 else 'drawing part of the view'


counts = {}
for t, lf in placed:
    key = (move_at(t), kind(lf))
    counts.setdefault(key, []).append(lf)
print('frames over 4 ms: %d (%d placed in the moves)' % (len(longs), len(placed)))
for (m, k), lfs in sorted(counts.items(), key=lambda kv: -len(kv[1])):
    draws = sorted(lf[1] for lf in lfs)
    shares = sorted(lf[5] for lf in lfs)
    print('  %-18s %-26s %4d  drawing median %.2f ms, view drawn %.0f %%' % (m, k, len(lfs), draws[len(draws) // 2] / 1000, shares[len(shares) // 2] / 10))
by_move = {}
for (m, _), lfs in counts.items():
    by_move[m] = by_move.get(m, 0) + len(lfs)
print('by move: ' + ', '.join('%s %d' % kv for kv in sorted(by_move.items(), key=lambda kv: -kv[1])))
