#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureSizes.h"
#include "engine/render/RenderPath.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ViewMapping.h"
#include "engine/time/FramePace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

namespace lark {

namespace {

const Picture& plainRect() {
    static const Picture rect = [] {
        Picture p;
        p.name = "<rect>";
        p.kind = PictureKind::Shape;
        p.shape = ShapeKind::Rect;
        p.size = {1, 1};
        return p;
    }();
    return rect;
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Quad {
    Vec2 center;
    float width = 0, height = 0;
    float angle = 0;  // counter-clockwise degrees as seen
};

// Screen corners come as bottom left, top left, top right, bottom right.
Quad quadOf(const RectTransform& rt) {
    auto c = rt.screenCorners();
    Quad q;
    q.center = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    Vec2 across = c[2] - c[1], up = c[1] - c[0];
    q.width = across.length();
    q.height = up.length();
    q.angle = std::atan2(-across.y, across.x) * 180.0f / 3.14159265f;
    if (std::abs(q.angle) < 0.01f) q.angle = 0;
    return q;
}

// The pixels a picture can touch at a placement: every leaf's turned box, composites layer by layer.
SDL_FRect pictureBounds(const Picture& pic, const Placement& at) {
    if (pic.kind != PictureKind::Composite) {
        float w = std::abs(at.w), h = std::abs(at.h);
        if (at.angle != 0) w = h = std::hypot(w, h);
        return {at.cx - w / 2, at.cy - h / 2, w, h};
    }
    float kx = at.w / std::max(pic.size.x, 1e-6f), ky = at.h / std::max(pic.size.y, 1e-6f);
    float c = std::cos(at.angle * 3.14159265f / 180), s = std::sin(at.angle * 3.14159265f / 180);
    SDL_FRect out{at.cx, at.cy, 0, 0};
    bool any = false;
    for (const PictureLayer& layer : pic.layers) {
        const Picture& sub = layer.picture ? *layer.picture : PictureLibrary::placeholder();
        float ox = layer.offset.x * kx, oy = -layer.offset.y * ky;
        Placement p{at.cx + ox * c + oy * s, at.cy - ox * s + oy * c, sub.size.x * layer.scale.x * kx,
                    sub.size.y * layer.scale.y * ky, at.angle};
        SDL_FRect r = pictureBounds(sub, p);
        if (!any) {
            out = r;
            any = true;
        } else {
            float x1 = std::max(out.x + out.w, r.x + r.w), y1 = std::max(out.y + out.h, r.y + r.h);
            out.x = std::min(out.x, r.x);
            out.y = std::min(out.y, r.y);
            out.w = x1 - out.x;
            out.h = y1 - out.y;
        }
    }
    return out;
}

bool sameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool samePlacement(const Placement& a, const Placement& b) {
    return a.cx == b.cx && a.cy == b.cy && a.w == b.w && a.h == b.h && a.angle == b.angle;
}

bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.face == b.face && a.pixelSize == b.pixelSize && sameColor(a.color, b.color) &&
           a.hAlign == b.hAlign && a.vAlign == b.vAlign && a.wrap == b.wrap &&
           a.lineSpacing == b.lineSpacing && a.outlinePx == b.outlinePx &&
           sameColor(a.outlineColor, b.outlineColor) && a.shadow == b.shadow &&
           a.shadowOffset.x == b.shadowOffset.x && a.shadowOffset.y == b.shadowOffset.y &&
           sameColor(a.shadowColor, b.shadowColor);
}

}  // namespace

bool Renderer::Command::operator==(const Command& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Clear:
            return sameColor(color, o.color) && box.w == o.box.w && box.h == o.box.h;
        case Kind::Picture:
            return picture == o.picture && serial == o.serial && samePlacement(at, o.at) &&
                   sameColor(color, o.color) && fill.kind == o.fill.kind && fill.amount == o.fill.amount &&
                   fill.origin == o.fill.origin && fill.clockwise == o.fill.clockwise;
        case Kind::Text:
            return text == o.text && sameStyle(style, o.style) && sameColor(color, o.color) &&
                   box.x == o.box.x && box.y == o.box.y && box.w == o.box.w && box.h == o.box.h;
        case Kind::Clip:
            return clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h;
        case Kind::Unclip:
            return true;
    }
    return false;
}

Renderer::Renderer(SdlPainter& painter, const PictureLibrary& pictures)
    : painter_(painter), pictures_(pictures) {}

Renderer::Command& Renderer::push(Command::Kind kind) {
    if (used_ == frame_.size()) frame_.emplace_back();
    Command& c = frame_[used_++];
    c.kind = kind;
    return c;
}

bool Renderer::changed(Scene& scene) {
    record(scene);
    if (!everDrawn_ || used_ != drawnUsed_) return true;
    return !std::equal(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(used_), drawn_.begin());
}

std::vector<Renderer::Command> Renderer::steps(Scene& scene) {
    record(scene);
    return {frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(used_)};
}

namespace {

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

long area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

// Adds a rectangle to a few disjoint ones: overlapping ones merge, and past `most` the pair that grows least.
void addArea(std::vector<SDL_Rect>& areas, SDL_Rect r, std::size_t most) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size(); ++i)
            if (SDL_HasIntersection(&areas[i], &r)) {
                r = unite(areas[i], r);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
    }
    areas.push_back(r);
    while (areas.size() > most) {
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                long growth = area(unite(areas[i], areas[j])) - area(areas[i]) - area(areas[j]);
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        SDL_Rect u = unite(areas[bi], areas[bj]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bi));
        addArea(areas, u, most);
    }
}

// Edges are smoothed and placements rounded: a few pixels round the bounds are drawn too, out to whole
// cells of the painter's plan, so the areas can be drawn in one pass.
SDL_Rect cellsAround(const SDL_FRect& b, float dx = 0, float dy = 0) {
    const float margin = 3;
    const int C = SdlPainter::cellSize;
    SDL_Rect r{static_cast<int>(std::floor((b.x + dx - margin) / C)) * C,
               static_cast<int>(std::floor((b.y + dy - margin) / C)) * C, 0, 0};
    r.w = static_cast<int>(std::ceil((b.x + dx + b.w + margin) / C)) * C - r.x;
    r.h = static_cast<int>(std::ceil((b.y + dy + b.h + margin) / C)) * C - r.y;
    return r;
}

SDL_FRect boxOf(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

SDL_Rect wholeView() {
    return {0, 0, static_cast<int>(Screen::width()), static_cast<int>(Screen::height())};
}

}  // namespace

bool Renderer::changedAreas(std::vector<SDL_Rect>& areas) {
    areas.clear();
    if (!everDrawn_) return false;
    // Lined up, a step come or gone costs one edit and a changed one two: past the bound the areas would
    // mostly pass half the view anyway, and the search would only cost.
    if (used_ != drawnUsed_) return alignedAreas(areas, 128);
    // Marked in cells, not merged into a few rectangles: scattered changes (sparkles over the plots) are
    // drawn where they are, not over the ground between them.
    startMarking();
    for (std::size_t i = 0; i < used_; ++i) {
        const Command &now = frame_[i], &was = drawn_[i];
        if (now == was) continue;
        // Pictures and texts are drawn again where they were and are; a clip that moved, inside its old
        // place and its new (only what it cuts draws there). Anything else redraws the view.
        bool clip = now.kind == Command::Kind::Clip && was.kind == Command::Kind::Clip;
        if (!clip &&
            (now.kind != was.kind || (now.kind != Command::Kind::Picture && now.kind != Command::Kind::Text)))
            return alignedAreas(areas, 24);  // perhaps as many steps came as went
        // Past half the view, drawing it all costs no more; unless steps paired here came and went elsewhere.
        for (const Command* c : {&now, &was})
            if (!mark(cellsAround(clip ? boxOf(c->clip) : boundsOf(*c)))) return alignedAreas(areas, 24);
    }
    marksToAreas(areas);
    return !areas.empty();
}

namespace {

// No clip: the whole view.
constexpr SDL_Rect unclipped{0, 0, -1, -1};

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// A rectangle out to whole cells of the painter's plan.
SDL_Rect wholeCells(const SDL_Rect& r) {
    const int C = SdlPainter::cellSize;
    auto down = [C](int v) { return static_cast<int>(std::floor(static_cast<float>(v) / C)) * C; };
    SDL_Rect out{down(r.x), down(r.y), 0, 0};
    out.w = -down(-(r.x + r.w)) - out.x;
    out.h = -down(-(r.y + r.h)) - out.y;
    return out;
}

}  // namespace

bool Renderer::alignedAreas(std::vector<SDL_Rect>& areas, int most) {
    areas.clear();
    // A moved view moves every step of the world: nothing lines up.
    if (!aligning_ || !(View::current() == drawnView_)) return false;
    const std::size_t n = drawnUsed_, m = used_;
    std::size_t from = 0, tail = 0;
    while (from < n && from < m && drawn_[from] == frame_[from]) ++from;
    while (tail < n - from && tail < m - from && drawn_[n - 1 - tail] == frame_[m - 1 - tail]) ++tail;
    if (!lineUp(from, n - tail, m - tail, most)) return false;
    if (tail)
        lineUp_.push_back({static_cast<int>(n - tail), static_cast<int>(m - tail), static_cast<int>(tail)});

    // A pixel outside every area is drawn by the same steps in the same order in both frames, each cut by
    // the same clip. So a step in only one frame is drawn again where it can touch pixels (round its bounds,
    // inside the clip cutting it there), and a step in both where the clips cutting it differ, inside each.
    startMarking();
    SDL_Rect wasClip = unclipped, isClip = unclipped;
    auto follow = [](const Command& c, SDL_Rect& clip) {
        if (c.kind == Command::Kind::Clip) clip = c.clip;
        if (c.kind == Command::Kind::Unclip) clip = unclipped;
    };
    // False once past half the view.
    auto add = [&](const Command& c, const SDL_Rect& clip) {
        SDL_Rect r = cellsAround(boundsOf(c)), in;
        if (clip.w >= 0) {
            if (!SDL_IntersectRect(&r, &clip, &in)) return true;
            r = wholeCells(in);
        }
        return mark(r);
    };
    auto drawable = [](const Command& c) {
        return c.kind == Command::Kind::Picture || c.kind == Command::Kind::Text;
    };
    for (const Paired& p : lineUp_) {
        if (p.was >= 0 && p.is >= 0) {
            for (int k = 0; k < p.count; ++k) {
                const Command& c = frame_[static_cast<std::size_t>(p.is + k)];
                if (!drawable(c)) {
                    follow(c, wasClip);
                    follow(c, isClip);
                } else if (!sameRect(wasClip, isClip) && !(add(c, wasClip) && add(c, isClip))) {
                    return false;
                }
            }
            continue;
        }
        const Command& c =
            p.was >= 0 ? drawn_[static_cast<std::size_t>(p.was)] : frame_[static_cast<std::size_t>(p.is)];
        SDL_Rect& clip = p.was >= 0 ? wasClip : isClip;
        if (c.kind == Command::Kind::Clear) return false;
        if (!drawable(c))
            follow(c, clip);
        else if (!add(c, clip))
            return false;
    }
    marksToAreas(areas);
    return !areas.empty();
}

bool Renderer::lineUp(std::size_t from, std::size_t n, std::size_t m, int most) {
    lineUp_.clear();
    if (from) lineUp_.push_back({0, 0, static_cast<int>(from)});
    // The search of the fewest edits: for d edits, the furthest step x of the last frame reached on each
    // diagonal k = x - y (y into this frame's), kept in reach_ at d * d + d + k for the way back.
    const int N = static_cast<int>(n - from), M = static_cast<int>(m - from);
    const Command* was = drawn_.data() + from;
    const Command* is = frame_.data() + from;
    // Onto diagonal k with d edits: from k + 1 by a step come, or from k - 1 by a step gone, whichever
    // reaches further (-1: neither stays inside both lists).
    auto onto = [&](const int* before, int d, int k, int& fromK) {
        int down = -1, right = -1;
        if (k + 1 <= d - 1 && before[k + 1] >= 0 && before[k + 1] - k <= M) down = before[k + 1];
        if (k - 1 >= 1 - d && before[k - 1] >= 0 && before[k - 1] + 1 <= N) right = before[k - 1] + 1;
        fromK = down >= right ? k + 1 : k - 1;
        return std::max(down, right);
    };
    reach_.reserve(static_cast<std::size_t>(most + 1) * static_cast<std::size_t>(most + 1));
    reach_.clear();
    int found = -1;
    for (int d = 0; d <= most && found < 0; ++d) {
        reach_.resize(static_cast<std::size_t>(d + 1) * static_cast<std::size_t>(d + 1));
        int* now = &reach_[static_cast<std::size_t>(d * d + d)];
        const int* before = d ? &reach_[static_cast<std::size_t>((d - 1) * (d - 1) + d - 1)] : nullptr;
        for (int k = -d; k <= d; k += 2) {
            int fromK = 0;
            int x = d ? onto(before, d, k, fromK) : 0;
            if (x >= 0)
                for (int y = x - k; x < N && y < M && was[x] == is[y];) ++x, ++y;
            now[k] = x;
            if (x >= N && x - k >= M) {
                found = d;
                break;
            }
        }
    }
    if (found < 0) return false;
    // Back from the end: each edit and the run of steps in both that follows it.
    const std::size_t mark = lineUp_.size();
    const int f = static_cast<int>(from);
    int x = N, y = M;
    for (int d = found; d > 0; --d) {
        const int k = x - y;
        const int* before = &reach_[static_cast<std::size_t>((d - 1) * (d - 1) + d - 1)];
        int fromK = 0;
        const int startX = onto(before, d, k, fromK), startY = startX - k;
        if (x > startX) lineUp_.push_back({f + startX, f + startY, x - startX});
        if (fromK == k + 1)
            lineUp_.push_back({-1, f + startY - 1, 1});
        else
            lineUp_.push_back({f + startX - 1, -1, 1});
        x = before[fromK];
        y = x - fromK;
    }
    if (x > 0) lineUp_.push_back({f, f, x});
    std::reverse(lineUp_.begin() + static_cast<std::ptrdiff_t>(mark), lineUp_.end());
    return true;
}

SDL_FRect Renderer::boundsOf(const Command& c) {
    if (c.kind == Command::Kind::Picture) return pictureBounds(*c.picture, c.at);
    return boxOf(painter_.textBounds(c.text, c.style, c.box, c.color.a));
}

void Renderer::startMarking() {
    const SDL_Rect whole = wholeView();
    const int C = SdlPainter::cellSize;
    cellsX_ = (whole.w + C - 1) / C;
    cellsY_ = (whole.h + C - 1) / C;
    dirty_.assign(static_cast<std::size_t>(cellsX_) * cellsY_, 0);
    marked_ = 0;
}

bool Renderer::mark(const SDL_Rect& r) {
    const SDL_Rect whole = wholeView();
    const int C = SdlPainter::cellSize;
    SDL_Rect in;
    if (SDL_IntersectRect(&r, &whole, &in))
        for (int cy = in.y / C; cy <= (in.y + in.h - 1) / C; ++cy) {
            std::uint8_t* row = &dirty_[static_cast<std::size_t>(cy) * cellsX_];
            for (int cx = in.x / C; cx <= (in.x + in.w - 1) / C; ++cx) marked_ += row[cx] == 0, row[cx] = 1;
        }
    return marked_ < static_cast<long>(cellsX_) * cellsY_ / 2;
}

void Renderer::marksToAreas(std::vector<SDL_Rect>& areas) const {
    const SDL_Rect whole = wholeView();
    const int C = SdlPainter::cellSize, cellsX = cellsX_, cellsY = cellsY_;
    // The marked cells as rectangles: runs along each row, a run under one of the same extent above it
    // making that one taller.
    std::size_t open = 0;  // the previous row's runs start here in areas
    for (int cy = 0; cy < cellsY; ++cy) {
        const std::uint8_t* row = &dirty_[static_cast<std::size_t>(cy) * cellsX];
        const std::size_t opened = areas.size();
        std::size_t k = open;
        for (int cx = 0; cx < cellsX;) {
            if (!row[cx]) {
                ++cx;
                continue;
            }
            int start = cx;
            while (cx < cellsX && row[cx]) ++cx;
            SDL_Rect r{start * C, cy * C, std::min(cx * C, whole.w) - start * C,
                       std::min(C, whole.h - cy * C)};
            while (k < opened && areas[k].x < r.x) ++k;
            if (k < opened && areas[k].x == r.x && areas[k].w == r.w && areas[k].y + areas[k].h == r.y) {
                areas[k].h += r.h;
                // Still open below: moved to this row's runs.
                areas.push_back(areas[k]);
                areas[k].w = 0;
            } else {
                areas.push_back(r);
            }
        }
        open = opened;
    }
    areas.erase(std::remove_if(areas.begin(), areas.end(), [](const SDL_Rect& r) { return r.w == 0; }),
                areas.end());
}

bool Renderer::pannedAreas(const View& view, int& dx, int& dy, std::vector<SDL_Rect>& areas) {
    areas.clear();
    if (!everDrawn_ || owed_ || view.size != drawnView_.size || view.width != drawnView_.width ||
        view.height != drawnView_.height)
        return false;
    // The whole pixels the world moved by under the camera; sub-pixel placing is found step by step below.
    float ppu = ViewMapping::pixelsPerUnit();
    dx = static_cast<int>(std::lround((drawnView_.camera.x - view.camera.x) * ppu));
    dy = static_cast<int>(std::lround((view.camera.y - drawnView_.camera.y) * ppu));
    const SDL_Rect whole = wholeView();
    if ((dx == 0 && dy == 0) || std::abs(dx) >= whole.w || std::abs(dy) >= whole.h) return false;
    startMarking();
    auto add = [&](const SDL_Rect& r) { return mark(r); };
    // What comes in at the edges.
    if (dx > 0 && !add({0, 0, dx, whole.h})) return false;
    if (dx < 0 && !add({whole.w + dx, 0, -dx, whole.h})) return false;
    if (dy > 0 && !add({0, 0, whole.w, dy})) return false;
    if (dy < 0 && !add({0, whole.h + dy, whole.w, -dy})) return false;

    // The last frame's steps against this one's, in order: a step moved by (dx, dy) is carried with the
    // pixels; one that stayed where it was is drawn at its place and where its pixels were carried to; one
    // that changed, came or went, where it was (carried) and where it is now.
    enum Match { None, Same, Moved, Reclipped };
    bool clipped = false;
    auto match = [&](std::size_t i, std::size_t j) {
        const Command &was = drawn_[i], &now = frame_[j];
        if (now == was) return Same;
        // A clip placed afresh (the interface follows the camera to within a pixel): what it cuts is drawn
        // again inside the old clip and the new.
        if (now.kind == Command::Kind::Clip && was.kind == Command::Kind::Clip) return Reclipped;
        // Under a clip that stays, a moved picture would be cut elsewhere.
        if (clipped || now.kind != Command::Kind::Picture || was.kind != Command::Kind::Picture ||
            now.picture != was.picture || now.serial != was.serial || !sameColor(now.color, was.color))
            return None;
        bool full = now.fill.kind == FillKind::None || now.fill.amount >= 1;
        if (!full || now.fill.kind != was.fill.kind || now.fill.amount != was.fill.amount) return None;
        edges_.clear();
        return SdlPainter::movesWhole(*now.picture, was.at, now.at, dx, dy, &edges_) ? Moved : None;
    };
    auto drawable = [](const Command& c) {
        return c.kind == Command::Kind::Picture || c.kind == Command::Kind::Text;
    };
    const std::size_t n = drawnUsed_, m = used_;
    std::size_t i = 0, j = 0, gone = 0, come = 0;
    // Where a step was, its pixels carried by (dx, dy); where one is now.
    auto was = [&](const Command& c) { return add(cellsAround(boundsOf(c), dx, dy)); };
    auto is = [&](const Command& c) { return add(cellsAround(boundsOf(c))); };
    // A sprite coming into the view or leaving it is a step more or less somewhere in the list.
    const std::size_t lookAhead = 8;
    while (i < n || j < m) {
        if (!gone && !come && i < n && j < m) {
            Match k = match(i, j);
            if (k != None) {
                const Command& c = frame_[j];
                if (c.kind == Command::Kind::Clip) clipped = true;
                if (c.kind == Command::Kind::Unclip) clipped = false;
                if (k == Reclipped &&
                    (!add(cellsAround(boxOf(drawn_[i].clip), dx, dy)) || !add(cellsAround(boxOf(c.clip)))))
                    return false;
                // A plain fill whose rounded edges moved otherwise than its pixels: along those edges.
                if (k == Moved)
                    for (const SDL_Rect& e : edges_)
                        if (!add(e)) return false;
                if (k == Same && drawable(c)) {
                    SDL_FRect b = boundsOf(c);
                    if (!add(cellsAround(b)) || !add(cellsAround(b, dx, dy))) return false;
                }
                ++i, ++j;
                continue;
            }
            for (std::size_t a = 1; a <= lookAhead && !gone && !come; ++a) {
                if (j + a < m && match(i, j + a) != None)
                    come = a;
                else if (i + a < n && match(i + a, j) != None)
                    gone = a;
            }
            // Neither found further on: this one changed.
            if (!gone && !come) gone = come = 1;
        }
        if (i < n && (gone || j >= m)) {
            if (!drawable(drawn_[i]) || !was(drawn_[i])) return false;
            ++i;
            if (gone) --gone;
        } else {
            if (!drawable(frame_[j]) || !is(frame_[j])) return false;
            ++j;
            if (come) --come;
        }
    }
    marksToAreas(areas);
    return !areas.empty();
}

namespace {

SDL_Rect shifted(const SDL_Rect& r, int dx, int dy) {
    return {r.x + dx, r.y + dy, r.w, r.h};
}

// A plain rectangle of one colour, drawn as one fill: the same pixels wherever inside it one looks.
bool plainFill(const Renderer::Command& c) {
    return c.kind == Renderer::Command::Kind::Picture && c.picture->kind == PictureKind::Shape &&
           c.picture->shape == ShapeKind::Rect && c.picture->outlineWidth <= 0 && c.at.angle == 0 &&
           (c.fill.kind == FillKind::None || c.fill.amount >= 1);
}

}  // namespace

bool Renderer::clippedAreas(SDL_Rect& clip, int& dx, int& dy, std::vector<SDL_Rect>& areas) {
    areas.clear();
    if (!everDrawn_ || owed_ || RenderPath::legacy) return false;
    using Kind = Command::Kind;
    // The last frame's steps paired with this one's, in order: alike (the same but maybe for where it
    // stands), or a step that came or went (-1 on the other side). Clips must stay as they were.
    const float noise = SdlPainter::sizeNoise;
    auto alike = [&](const Command& was, const Command& now) {
        if (was.kind != now.kind) return false;
        if (now.kind == Kind::Picture)
            return now.picture == was.picture && now.serial == was.serial &&
                   sameColor(now.color, was.color) && now.fill.kind == was.fill.kind &&
                   now.fill.amount == was.fill.amount && now.fill.origin == was.fill.origin &&
                   now.fill.clockwise == was.fill.clockwise && std::abs(now.at.w - was.at.w) <= noise &&
                   std::abs(now.at.h - was.at.h) <= noise && now.at.angle == was.at.angle;
        if (now.kind == Kind::Text)
            return now.text == was.text && sameStyle(now.style, was.style) &&
                   sameColor(now.color, was.color) && std::abs(now.box.w - was.box.w) <= noise &&
                   std::abs(now.box.h - was.box.h) <= noise;
        return now == was;
    };
    const std::size_t n = drawnUsed_, m = used_;
    pairs_.clear();
    const std::size_t lookAhead = 8;
    for (std::size_t i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && alike(drawn_[i], frame_[j])) {
            pairs_.push_back({static_cast<int>(i++), static_cast<int>(j++)});
            continue;
        }
        // Lists of look-alike rows (a list's buttons) match anywhere: two steps in a row must agree.
        auto agree = [&](std::size_t a, std::size_t b) {
            return a < n && b < m && alike(drawn_[a], frame_[b]) &&
                   (a + 1 >= n || b + 1 >= m || alike(drawn_[a + 1], frame_[b + 1]));
        };
        std::size_t gone = 0, come = 0;
        if (!agree(i + 1, j + 1))
            for (std::size_t a = 1; a <= lookAhead && !gone && !come; ++a) {
                if (agree(i, j + a))
                    come = a;
                else if (agree(i + a, j))
                    gone = a;
            }
        // Neither found further on: this one changed.
        if (!gone && !come) gone = come = 1;
        for (; gone && i < n; --gone) pairs_.push_back({static_cast<int>(i++), -1});
        for (; come && j < m; --come) pairs_.push_back({-1, static_cast<int>(j++)});
    }
    // The clipped run that moved, and by how much as most of its steps moved once rounded.
    int run = -1;  // the pair of its Clip
    int open = -1;
    std::vector<std::pair<SDL_Point, int>>& votes = votes_;
    votes.clear();
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        const auto [i, j] = pairs_[k];
        const Command* c =
            j >= 0 ? &frame_[static_cast<std::size_t>(j)] : &drawn_[static_cast<std::size_t>(i)];
        if (!(c->kind == Kind::Picture || c->kind == Kind::Text)) {
            // A clip or background that came, went or changed is drawn in full.
            if (i < 0 || j < 0) return false;
            open = c->kind == Kind::Clip ? static_cast<int>(k) : -1;
            continue;
        }
        if (i < 0 || j < 0 || open < 0) continue;
        const Command &was = drawn_[static_cast<std::size_t>(i)], &now = *c;
        if (was == now) continue;
        if (run >= 0 && run != open) return false;  // two runs moved: drawn as before
        run = open;
        SDL_Point d;
        if (now.kind == Kind::Picture)
            d = {static_cast<int>(std::lround(now.at.cx - was.at.cx)),
                 static_cast<int>(std::lround(now.at.cy - was.at.cy))};
        else
            d = {static_cast<int>(std::lround(now.box.x - was.box.x)),
                 static_cast<int>(std::lround(now.box.y - was.box.y))};
        auto v = std::find_if(votes.begin(), votes.end(),
                              [&](const auto& e) { return e.first.x == d.x && e.first.y == d.y; });
        if (v == votes.end())
            votes.push_back({d, 1});
        else
            ++v->second;
    }
    if (run < 0 || votes.empty()) return false;
    const auto best = std::max_element(votes.begin(), votes.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    const SDL_Point d = best->first;
    dx = d.x;
    dy = d.y;
    // A list moves as a whole: when most of the run stayed (one icon stirring in a still list), its own
    // areas are cheaper than moving the clip.
    std::size_t runEnd = pairs_.size();
    int kept = 0;
    for (std::size_t k = static_cast<std::size_t>(run) + 1; k < pairs_.size(); ++k) {
        const auto [i, j] = pairs_[k];
        const Command& c = j >= 0 ? frame_[static_cast<std::size_t>(j)] : drawn_[static_cast<std::size_t>(i)];
        if (c.kind == Kind::Clip || c.kind == Kind::Unclip) {
            runEnd = k;
            break;
        }
        kept += i >= 0 && j >= 0;
    }
    if (best->second * 2 < kept) return false;
    const SDL_Rect whole = wholeView();
    const Command& clipStep = frame_[static_cast<std::size_t>(pairs_[static_cast<std::size_t>(run)].second)];
    if ((dx == 0 && dy == 0) || !SDL_IntersectRect(&clipStep.clip, &whole, &clip) || std::abs(dx) >= clip.w ||
        std::abs(dy) >= clip.h)
        return false;

    // What lies under the run inside the clip stays while the run's pixels move: it must look the same
    // everywhere in it (the background, then plain fills over all of it), or be drawn again where it is
    // and where its pixels were carried to. Whatever an opaque one of those fills hides is not seen.
    const int clipPair = run;
    int hidden = 0;  // pairs before this one lie under an opaque fill over all of the clip
    uniform_.assign(static_cast<std::size_t>(clipPair), 0);
    {
        const SDL_FRect within{static_cast<float>(clip.x - 1), static_cast<float>(clip.y - 1),
                               static_cast<float>(clip.w + 2), static_cast<float>(clip.h + 2)};
        bool clipped = false;
        SDL_Rect cut{};
        for (int k = 0; k < clipPair; ++k) {
            const auto [i, j] = pairs_[static_cast<std::size_t>(k)];
            if (j < 0) continue;
            const Command& c = frame_[static_cast<std::size_t>(j)];
            if (c.kind == Kind::Clip) clipped = true, cut = c.clip;
            if (c.kind == Kind::Unclip) clipped = false;
            if (!plainFill(c) || i < 0 || !(drawn_[static_cast<std::size_t>(i)] == c)) continue;
            SDL_FRect b = pictureBounds(*c.picture, c.at);
            SDL_Rect in;
            if (b.x > within.x || b.y > within.y || b.x + b.w < within.x + within.w ||
                b.y + b.h < within.y + within.h ||
                (clipped && (!SDL_IntersectRect(&cut, &clip, &in) || !SDL_RectEquals(&in, &clip))))
                continue;
            uniform_[static_cast<std::size_t>(k)] = 1;
            if (times(c.picture->fill, c.color).a >= 1) hidden = k;
        }
    }
    auto uniform = [&](std::size_t k) { return k < uniform_.size() && uniform_[k]; };

    startMarking();
    // Inside the clip: a step's place, and where the pixels that were at its place went.
    auto inClip = [&](const SDL_Rect& r) {
        SDL_Rect in;
        return !SDL_IntersectRect(&r, &clip, &in) || mark(in);
    };
    auto both = [&](const SDL_Rect& r) { return inClip(r) && inClip(shifted(r, dx, dy)); };
    // The strips of the clip the moved pixels leave uncovered.
    const SDL_Rect moved = shifted(clip, dx, dy);
    std::vector<SDL_Rect>& strips = edges_;
    strips.clear();
    SdlPainter::subtract(clip, moved, strips);
    for (const SDL_Rect& r : strips)
        if (!mark(r)) return false;
    // Outside the clip only.
    auto beyond = [&](const SDL_Rect& r) {
        edges_.clear();
        SdlPainter::subtract(r, clip, edges_);
        for (const SDL_Rect& e : edges_)
            if (!mark(e)) return false;
        return true;
    };

    auto drawable = [](const Command& c) { return c.kind == Kind::Picture || c.kind == Kind::Text; };
    for (std::size_t k = 0; k < pairs_.size(); ++k) {
        const auto [i, j] = pairs_[k];
        const Command* was = i >= 0 ? &drawn_[static_cast<std::size_t>(i)] : nullptr;
        const Command* now = j >= 0 ? &frame_[static_cast<std::size_t>(j)] : nullptr;
        const Command& c = now ? *now : *was;
        if (!drawable(c)) continue;
        const bool same = was && now && *was == *now;
        if (static_cast<int>(k) < hidden || uniform(k)) {
            // Unseen inside the clip, or the same everywhere in it: only a change outside it counts.
            if (!same && ((was && !beyond(cellsAround(boundsOf(*was)))) ||
                          (now && !beyond(cellsAround(boundsOf(*now))))))
                return false;
            continue;
        }
        const bool inRun = static_cast<int>(k) > clipPair && k < runEnd;
        if (inRun && was && now) {
            // Carried with the pixels when placed exactly d further.
            if (now->kind == Kind::Picture) {
                const bool full = now->fill.kind == FillKind::None || now->fill.amount >= 1;
                edges_.clear();
                if (full && SdlPainter::movesWhole(*now->picture, was->at, now->at, dx, dy, &edges_)) {
                    for (const SDL_Rect& e : edges_)
                        if (!inClip(e)) return false;
                    continue;
                }
            } else if (painter_.textMovesWhole(now->text, now->style, was->box, now->box, now->color.a, dx,
                                               dy)) {
                continue;
            }
        }
        if (same) {
            if (!both(cellsAround(boundsOf(c)))) return false;
            continue;
        }
        // Changed, came or went: where it was and is, and inside the clip where its pixels went.
        for (const Command* e : {was, now})
            if (e) {
                SDL_Rect b = cellsAround(boundsOf(*e));
                if ((!inRun && !mark(b)) || !both(b)) return false;
            }
    }
    marksToAreas(areas);
    return true;
}

Renderer::View Renderer::View::current() {
    return {ViewMapping::cameraPosition(), ViewMapping::orthographicSize(), Screen::width(),
            Screen::height()};
}

bool Renderer::draw(Scene& scene, When when) {
    // At rest the scene is looked at only at the slower pace, unless the view itself moved.
    View view = View::current();
    if (partial_ && when == When::Changed && !RenderPath::legacy && everDrawn_ && view == drawnView_ &&
        FramePace::mayWait())
        return false;
    bool differs = changed(scene);
    if (when == When::Changed && !differs && !owed_ && !RenderPath::legacy) return false;
    float zoom = ViewMapping::orthographicSize();
    painter_.setZooming(everDrawn_ && zoom != drawnZoom_);
    drawnZoom_ = zoom;
    const bool partial = partial_ && when == When::Changed && !RenderPath::legacy;
    int dx = 0, dy = 0;
    scrolled_ = {0, 0};
    inCells_ = false;
    if (partial && scrolling_ && !(view == drawnView_) && pannedAreas(view, dx, dy, drawnAreas_) &&
        painter_.scroll(dx, dy)) {
        scrolled_ = {dx, dy};
        drawInAreas(drawnAreas_);
        // Every pixel moved: the whole view goes to the screen.
        lastAreas_.assign(1, wholeView());
    } else if (SDL_Rect clip; partial && scrolling_ && view == drawnView_ &&
                              clippedAreas(clip, dx, dy, drawnAreas_) && painter_.scroll(dx, dy, &clip)) {
        scrolled_ = {dx, dy};
        drawInAreas(drawnAreas_);
        // The clip goes to the screen whole, with what was drawn outside it.
        lastAreas_.assign(1, clip);
        for (const SDL_Rect& r : drawnAreas_)
            if (SDL_Rect in; !SDL_IntersectRect(&r, &clip, &in) || !SDL_RectEquals(&in, &r))
                addArea(lastAreas_, r, 8);
    } else if (partial && changedAreas(drawnAreas_)) {
        inCells_ = true;
        drawInAreas(drawnAreas_);
        // The screen takes a few rectangles round the cells drawn: each one handed over costs.
        lastAreas_.clear();
        for (const SDL_Rect& r : drawnAreas_) addArea(lastAreas_, r, 8);
    } else {
        lastAreas_.assign(1, wholeView());
        replay(nullptr);
    }
    owed_ = painter_.drewFromSteps();
    painter_.endFrame();
    FramePace::noteDrawn();
    drawnView_ = view;
    stats_ = recordedStats_;
    std::swap(frame_, drawn_);
    drawnUsed_ = used_;
    everDrawn_ = true;
    return true;
}

void Renderer::drawInAreas(const std::vector<SDL_Rect>& areas) {
    // Each picture's bounds once, for all the areas.
    bounds_.resize(used_);
    for (std::size_t i = 0; i < used_; ++i)
        if (frame_[i].kind == Command::Kind::Picture)
            bounds_[i] = pictureBounds(*frame_[i].picture, frame_[i].at);
    if (painter_.drawsInAreas()) {
        painter_.setAreas(&areas);
        replay(nullptr, &areas);
        painter_.setAreas(nullptr);
    } else {
        for (const SDL_Rect& r : areas) replay(&r);
    }
}

void Renderer::record(Scene& scene) {
    used_ = 0;
    recordedStats_ = {};
    clipped_ = false;
    Canvas::syncAll();
    Camera* cam = Camera::main();
    Command& clear = push(Command::Kind::Clear);
    clear.color = cam ? cam->background : Color{0.45f, 0.7f, 0.35f, 1};
    clear.box = {0, 0, Screen::width(), Screen::height()};

    items_.clear();
    listSprites(scene);
    for (std::size_t k = 0; k < sprites_.size(); ++k) {
        SpriteEntry& e = sprites_[k];
        if (!e.object->activeInHierarchy()) continue;
        SpriteRenderer* s = e.sprite;
        if (!s->enabled() || s->picture.empty()) continue;
        if (s->sortingLayerName != e.layer) {
            e.layer = s->sortingLayerName;
            e.rank = s->sortingLayerRank();
        }
        Item it;
        it.rank = e.rank;
        it.order = s->sortingOrder;
        it.z = e.object->transform().position().z;
        it.seq = e.seq;
        it.n = static_cast<int>(items_.size());
        it.sprite = static_cast<int>(k);
        items_.push_back(it);
    }
    // Interface graphics come in drawing order; each canvas that sorts on its own is one block.
    UiRaycaster::drawOrderInto(drawnUi_);
    const Canvas* current = nullptr;
    for (std::size_t k = 0; k < drawnUi_.size(); ++k) {
        const InterfaceIndex::Found& f = drawnUi_[k];
        if (items_.empty() || items_.back().sprite >= 0 || f.sorting != current) {
            Item it;
            it.rank = f.layer;
            it.order = f.sorting->sortingOrder;
            const GameObject* host = f.sorting->gameObject();
            it.z = host->transform().position().z;
            auto at = seq_.find(host);
            it.seq = at != seq_.end() ? at->second : objects_;
            it.n = static_cast<int>(items_.size());
            it.firstGraphic = static_cast<int>(k);
            items_.push_back(it);
            current = f.sorting;
        }
        items_.back().graphicEnd = static_cast<int>(k) + 1;
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;  // farther first: nearer the camera ends on top
        if (a.seq != b.seq) return a.seq < b.seq;
        return a.n < b.n;
    });

    for (Item& it : items_) {
        if (it.sprite >= 0) {
            if (clipped_) {
                push(Command::Kind::Unclip);
                clipped_ = false;
            }
            recordSprite(sprites_[static_cast<std::size_t>(it.sprite)]);
        } else {
            for (int k = it.firstGraphic; k < it.graphicEnd; ++k)
                recordGraphic(drawnUi_[static_cast<std::size_t>(k)]);
        }
    }
    if (clipped_) {
        push(Command::Kind::Unclip);
        clipped_ = false;
    }
}

namespace {

bool meets(const SDL_FRect& bounds, const SDL_Rect& a) {
    SDL_FRect r{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
                static_cast<float>(a.h)};
    return SDL_HasIntersectionF(&bounds, &r);
}

bool meetsAny(const SDL_FRect& bounds, const std::vector<SDL_Rect>& areas) {
    for (const SDL_Rect& a : areas)
        if (meets(bounds, a)) return true;
    return false;
}

}  // namespace

void Renderer::replay(const SDL_Rect* area, const std::vector<SDL_Rect>* areas) {
    // Listed first and drawn at the end, so what lies wholly under opaque pictures is not blended at all.
    painter_.beginBatch();
    if (area) painter_.setClip(area);
    for (std::size_t i = 0; i < used_; ++i) {
        const Command& c = frame_[i];
        switch (c.kind) {
            case Command::Kind::Clear:
                if (area)
                    painter_.fillRect(SDL_FRect{static_cast<float>(area->x), static_cast<float>(area->y),
                                                static_cast<float>(area->w), static_cast<float>(area->h)},
                                      Color{c.color.r, c.color.g, c.color.b, 1});
                else
                    painter_.clear(c.color);
                break;
            case Command::Kind::Picture:
                if (area && !meets(bounds_[i], *area)) break;
                if (areas && !meetsAny(bounds_[i], *areas)) break;
                painter_.drawPicture(*c.picture, c.at, c.color, c.fill);
                break;
            case Command::Kind::Text:
                painter_.drawText(c.text, c.style, c.box, c.color.a);
                break;
            case Command::Kind::Clip: {
                SDL_Rect clip = c.clip;
                if (area && !SDL_IntersectRect(&c.clip, area, &clip)) clip = {area->x, area->y, 0, 0};
                painter_.setClip(&clip);
                break;
            }
            case Command::Kind::Unclip:
                painter_.setClip(area);
                break;
        }
    }
    painter_.endBatch();
    if (area) painter_.setClip(nullptr);
}

void Renderer::recordSprite(SpriteEntry& e) {
    SpriteRenderer& s = *e.sprite;
    if (s.picture != e.picture || e.pictures != pictures_.generation() ||
        e.sizes != PictureSizes::generation()) {
        e.picture = s.picture;
        e.pictures = pictures_.generation();
        e.sizes = PictureSizes::generation();
        e.found = nullptr;
        e.nativeSize = PictureSizes::of(s.picture);
    }
    const Transform& t = s.transform();
    Vec3 pos = t.position();
    Vec3 scale = t.lossyScale();
    Vec2 size = s.size ? *s.size : e.nativeSize;
    float ppu = ViewMapping::pixelsPerUnit();
    Vec2 c = ViewMapping::worldToScreen(pos.xy());
    Placement p;
    p.cx = c.x;
    p.cy = c.y;
    p.w = size.x * scale.x * ppu * (s.flipX ? -1.0f : 1.0f);
    p.h = size.y * scale.y * ppu * (s.flipY ? -1.0f : 1.0f);
    p.angle = t.rotation();
    // Composite layers may reach past the native size, hence the generous margin.
    float reach = std::hypot(p.w, p.h);
    if (c.x + reach < 0 || c.y + reach < 0 || c.x - reach > Screen::width() ||
        c.y - reach > Screen::height()) {
        ++recordedStats_.culled;
        return;
    }
    // Looked up only once in view, so an unknown name is reported as before: when it would be drawn.
    if (!e.found) e.found = &pictures_.get(s.picture);
    const Picture& pic = *e.found;
    Command& cmd = push(Command::Kind::Picture);
    cmd.picture = &pic;
    cmd.serial = pic.serial;
    cmd.at = p;
    cmd.color = s.color;
    cmd.fill = {};
    ++recordedStats_.sprites;
}

void Renderer::listSprites(Scene& scene) {
    if (listedScene_ == &scene && listedShape_ == Scene::shapeSerial()) return;
    listedScene_ = &scene;
    listedShape_ = Scene::shapeSerial();
    sprites_.clear();
    seq_.clear();
    objects_ = 0;
    for (const auto& root : scene.roots()) listSprites(*root);
}

void Renderer::listSprites(GameObject& g) {
    int seq = objects_++;
    seq_[&g] = seq;
    for (const auto& c : g.components())
        if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && c->isAlive())
            sprites_.push_back({&g, s, seq});
    for (int i = 0; i < g.childCount(); ++i) listSprites(*g.child(i));
}

void Renderer::applyClip(const InterfaceIndex::Found& f) {
    bool any = f.clipped;
    float x0 = f.clipX0, y0 = f.clipY0, x1 = f.clipX1, y1 = f.clipY1;
    if (!any) {
        if (clipped_) push(Command::Kind::Unclip);
        clipped_ = false;
        return;
    }
    SDL_Rect want{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    want.w = std::max(0, static_cast<int>(std::ceil(x1)) - want.x);
    want.h = std::max(0, static_cast<int>(std::ceil(y1)) - want.y);
    if (clipped_ && want.x == clip_.x && want.y == clip_.y && want.w == clip_.w && want.h == clip_.h) return;
    clip_ = want;
    clipped_ = true;
    push(Command::Kind::Clip).clip = clip_;
}

void Renderer::recordGraphic(const InterfaceIndex::Found& f) {
    const InterfaceIndex::Piece& piece = *f.piece;
    RectTransform* rt = piece.rect;
    if (!rt) return;
    Quad q = quadOf(*rt);
    if (q.width < 0.5f && q.height < 0.5f) return;
    applyClip(f);
    if (clipped_ && (clip_.w == 0 || clip_.h == 0)) return;
    Color color = piece.graphic->color;
    color.a *= f.alpha;
    if (color.a <= 0) return;

    if (Image* image = piece.image) {
        if (Button* b = piece.button) color = times(color, b->tint(f.interactable));
        const Picture& pic = image->picture.empty() ? plainRect() : pictures_.get(image->picture);
        Placement p{q.center.x, q.center.y, q.width, q.height, q.angle};
        if (image->preserveAspect && !image->picture.empty() && pic.size.x > 0 && pic.size.y > 0) {
            float k = std::min(q.width / pic.size.x, q.height / pic.size.y);
            p.w = pic.size.x * k;
            p.h = pic.size.y * k;
        }
        FillSpec fill;
        if (image->fillAmount < 1) {
            fill.kind = FillKind::Horizontal;
            fill.amount = std::max(0.0f, image->fillAmount);
            fill.origin = image->fillOrigin == Image::FillOrigin::Right ? 1 : 0;
        }
        Command& cmd = push(Command::Kind::Picture);
        cmd.picture = &pic;
        cmd.serial = pic.serial;
        cmd.at = p;
        cmd.color = color;
        cmd.fill = fill;
        ++recordedStats_.graphics;
        return;
    }
    if (Text* text = piece.text) {
        if (text->text.empty()) return;
        Rect local = rt->rect();
        float scale = local.height > 0  ? q.height / local.height
                      : local.width > 0 ? q.width / local.width
                                        : Screen::uiScale();
        TextStyle st;
        st.face = text->bold ? FontFace::Bold : FontFace::Regular;
        st.pixelSize = std::max(1, static_cast<int>(std::lround(text->fontSize * scale)));
        if (st.pixelSize < 2) return;
        st.color = {color.r, color.g, color.b, 1};
        st.wrap = text->wrap;
        int a = static_cast<int>(text->alignment);
        st.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
        st.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
        if (text->outline && text->outlineWidth > 0) {
            st.outlinePx = std::max(1, static_cast<int>(std::lround(text->outlineWidth * scale)));
            st.outlineColor = text->outlineColor;
        }
        SDL_FRect box{q.center.x - q.width / 2, q.center.y - q.height / 2, q.width, q.height};
        Command& cmd = push(Command::Kind::Text);
        cmd.text = text->text;
        cmd.style = st;
        cmd.box = box;
        cmd.color = color;
        ++recordedStats_.graphics;
    }
}

}  // namespace lark

namespace lark {

bool RenderPath::legacy = false;

}  // namespace lark
