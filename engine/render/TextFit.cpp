/*
 * Replays a frame's drawing steps without drawing them and reports texts that would read badly.
 * One walk over the steps tracks the clip and the clear colour, lays out the texts, finds
 * overflows and gathers text boxes, covering pictures and known colours. Three later passes over
 * those lists look for faint, overlapping and covered texts. They depend on each entry's step, its
 * index in the frame, to tell what was drawn before or after what.
 */
#include "engine/render/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PictureLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"

namespace lark {

namespace {

// Boxes that only touch do not intersect, and out is then left as it was. The corners are worked
// out before out is written, so out may be one of the inputs.
bool intersect(const SDL_FRect& a, const SDL_FRect& b, SDL_FRect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Half a pixel of slack on each side keeps rounding in the layout from counting as sticking out.
bool contains(const SDL_FRect& outer, const SDL_FRect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// One text that passed the visibility test; step orders it against the covers and paints.
struct LaidText {
    std::size_t step;
    std::string text;
    SDL_FRect ink;    // the lines' boxes
    SDL_FRect body;   // the letters' body, without the space above and under the lines
    SDL_FRect reach;  // as far as accents and descenders reach: two texts meeting there touch
};

// A picture drawn with a tint alpha of at least 0.9, its bounds already cut to the clip.
struct Cover {
    std::size_t step;
    SDL_FRect bounds;
};

// A picture of one known colour, as far as what lies under a text is concerned.
struct Paint {
    std::size_t step;
    SDL_FRect bounds;
    Color color;
};

// Succeeds only for a plain shape, or a composite whose first layer is one; it looks a single
// level down, so a composite inside a composite has no known colour. On false, out is untouched.
bool knownColor(const Picture& p, Color tint, Color& out) {
    const Picture* base = &p;
    // A composite's first layer is its ground.
    if (p.kind == PictureKind::Composite && !p.layers.empty() && p.layers.front().picture)
        base = p.layers.front().picture;
    if (base->kind != PictureKind::Shape) return false;
    out = {base->fill.r * tint.r, base->fill.g * tint.g, base->fill.b * tint.b, base->fill.a * tint.a};
    return true;
}

// The ground is taken as opaque whatever its alpha, and so is the result: white at alpha 0.5 over
// black gives 0.5 grey.
Color over(Color under, Color top) {
    float a = std::clamp(top.a, 0.0f, 1.0f);
    return {under.r + (top.r - under.r) * a, under.g + (top.g - under.g) * a, under.b + (top.b - under.b) * a,
            1};
}

// Undoes the sRGB curve for each channel before weighting, so 0.5 grey has a luminance of about
// 0.21, not 0.5.
float luminance(Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

}  // namespace

float contrastRatio(Color a, Color b) {
    // The 0.05 added to both keeps the division defined for black; taking the larger first makes
    // the order of the arguments irrelevant.
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string TextFault::describe() const {
    std::string where =
        " at (" + std::to_string(static_cast<int>(ink.x)) + ", " + std::to_string(static_cast<int>(ink.y)) +
        ") " + std::to_string(static_cast<int>(ink.w)) + "x" + std::to_string(static_cast<int>(ink.h));
    switch (kind) {
        case Kind::Overflow:
            return "\"" + text + "\" does not fit its box" + where;
        case Kind::Overlap:
            return "\"" + text + "\" and \"" + other + "\" are printed over each other" + where;
        case Kind::Covered:
            return "\"" + text + "\" is partly hidden under a picture" + where;
        case Kind::Faint:
            return "\"" + text + "\" hardly stands out from what lies under it" + where;
    }
    return text;
}

std::vector<TextFault> findTextFaults(SdlOffscreen& view, Scene& scene) {
    // The index into this list is the drawing order that all the later comparisons use.
    std::vector<Renderer::Command> steps = view.renderer().steps(scene);
    SdlPainter& painter = view.painter();
    SdlFonts& fonts = view.fonts();
    const SDL_FRect screen{0, 0, Screen::width(), Screen::height()};
    const std::string ellipsis = "\u2026";

    std::vector<TextFault> faults;
    std::vector<LaidText> texts;
    std::vector<Cover> covers;
    std::vector<Paint> paints;
    struct Contrast {
        std::size_t step;
        std::string text;
        SDL_FRect ink, body;
        TextStyle style;
        float alpha;
    };
    std::vector<Contrast> contrasts;
    Color ground{0, 0, 0, 1};
    bool clipped = false;
    SDL_FRect clip = screen;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Renderer::Command& c = steps[i];
        using Kind = Renderer::Command::Kind;
        if (c.kind == Kind::Clip) {
            clipped = true;
            // A new clip replaces the one before it; they do not nest, and Unclip goes straight
            // back to the whole screen.
            clip = {static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                    static_cast<float>(c.clip.h)};
            continue;
        }
        if (c.kind == Kind::Unclip) {
            clipped = false;
            clip = screen;
            continue;
        }
        if (c.kind == Kind::Clear) {
            ground = {c.color.r, c.color.g, c.color.b, 1};
            continue;
        }
        if (c.kind == Kind::Picture) {
            float w = std::abs(c.at.w), h = std::abs(c.at.h);
            SDL_FRect b{c.at.cx - w / 2, c.at.cy - h / 2, w, h};
            if (clipped && !intersect(b, clip, b)) continue;
            Color known;
            // Pictures with a fill of their own or no known colour are left out of the contrast
            // check, but can still cover a text below.
            if (c.picture && c.fill.kind == FillKind::None && knownColor(*c.picture, c.color, known))
                paints.push_back({i, b, known});
            // Only what is drawn nearly opaque hides what lies under it.
            if (c.color.a < 0.9f) continue;
            covers.push_back({i, b});
            continue;
        }
        if (c.kind != Kind::Text) continue;
        const TextStyle& st = c.style;
        SdlPainter::FittedText fitted = painter.fitText(c.text, st, c.box.w, c.box.h);
        float lineHeight = static_cast<float>(fonts.lineHeight(st.face, fitted.pixelSize)) * st.lineSpacing;
        float width = 0;
        bool cut = false;
        for (const std::string& l : fitted.lines) {
            width = std::max(width, static_cast<float>(fonts.measure(l, st.face, fitted.pixelSize)));
            // An ellipsis in a laid line that the source text lacks means the fitting shortened
            // it; one the text already had is no fault.
            cut =
                cut || (l.find(ellipsis) != std::string::npos && c.text.find(ellipsis) == std::string::npos);
        }
        float height = lineHeight * static_cast<float>(fitted.lines.size());
        SDL_FRect ink{c.box.x, c.box.y, width, height};
        // A text wider than its box gets a negative offset here and spills evenly on both sides:
        // 120 in a box of 100 starts 10 to the left.
        if (st.hAlign == HAlign::Center) ink.x = c.box.x + (c.box.w - width) / 2;
        if (st.hAlign == HAlign::Right) ink.x = c.box.x + c.box.w - width;
        if (st.vAlign == VAlign::Middle) ink.y = c.box.y + (c.box.h - height) / 2;
        if (st.vAlign == VAlign::Bottom) ink.y = c.box.y + c.box.h - height;
        SDL_FRect seen;
        // Scrolled out of its view or off the screen: not shown, so not looked at.
        if (!intersect(ink, screen, seen) || !contains(clip, ink)) continue;
        // Wrapped text can spill only downwards, and is judged only from two lines on; unwrapped
        // text only sideways. One pixel over is tolerated.
        bool spills =
            (st.wrap && fitted.lines.size() > 1 && height > c.box.h + 1) || (!st.wrap && width > c.box.w + 1);
        if (cut || spills) faults.push_back({TextFault::Kind::Overflow, c.text, "", ink});
        // The letters' body: a line's box has room above and under its letters.
        float pad = lineHeight * 0.2f;
        SDL_FRect body{ink.x + 1, ink.y + pad, std::max(0.0f, ink.w - 2), std::max(0.0f, ink.h - 2 * pad)};
        float reachPad = lineHeight * 0.04f;
        SDL_FRect reach{ink.x + 1, ink.y + reachPad, std::max(0.0f, ink.w - 2),
                        std::max(0.0f, ink.h - 2 * reachPad)};
        texts.push_back({i, c.text, ink, body, reach});

        contrasts.push_back({i, c.text, ink, body, st, c.color.a});
    }

    // Colours: what lies under the middle of the letters, blended as drawn, and any veil drawn over them
    // afterwards (a lock's shade) darkens letters and ground alike.
    for (const Contrast& t : contrasts) {
        // The paints are in drawing order, so blending them one after another builds up the
        // ground. Only the one point at the body's middle is sampled.
        Color under = ground;
        float mx = t.body.x + t.body.w / 2, my = t.body.y + t.body.h / 2;
        auto at = [&](const Paint& p) {
            return mx >= p.bounds.x && mx <= p.bounds.x + p.bounds.w && my >= p.bounds.y &&
                   my <= p.bounds.y + p.bounds.h;
        };
        for (const Paint& p : paints)
            if (p.step < t.step && at(p)) under = over(under, p.color);
        Color letters = over(under, Color{t.style.color.r, t.style.color.g, t.style.color.b, t.alpha});
        Color edge = over(
            under, Color{t.style.outlineColor.r, t.style.outlineColor.g, t.style.outlineColor.b, t.alpha});
        bool hidden = false;
        for (const Paint& p : paints) {
            // From here on only paints drawn after the text count. One that is nearly opaque, or
            // that spans the screen at whatever alpha, takes the text out of the check.
            if (p.step <= t.step || !at(p)) continue;
            // Under an opaque picture, or behind a dialog's dimming of the whole screen: not to be read now.
            hidden = hidden || p.color.a >= 0.9f || contains(p.bounds, screen);
            // All three colours get the same veil, which lowers their contrast: white on black
            // drops from 21 to about 5.3 under black at alpha 0.5.
            under = over(under, p.color);
            letters = over(letters, p.color);
            edge = over(edge, p.color);
        }
        if (hidden) continue;
        // Either the ground or the outline has to set the letters off; an outline counts only if
        // it has a width.
        bool stands = contrastRatio(letters, under) >= minTextContrast ||
                      (t.style.outlinePx > 0 && contrastRatio(letters, edge) >= minTextContrast);
        if (!stands) faults.push_back({TextFault::Kind::Faint, t.text, "", t.ink});
    }

    for (std::size_t a = 0; a < texts.size(); ++a) {
        // Starting at a + 1 tests each pair once, with a always the text drawn first.
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            SDL_FRect both;
            // Meetings thinner than 2 pixels either way are ignored.
            if (!intersect(texts[a].reach, texts[b].reach, both) || both.w < 2 || both.h < 2) continue;
            // A picture drawn between the two that covers where they meet hides the first one there.
            bool hidden = false;
            // One cover alone must span the whole meeting area; several that do so only together
            // do not count.
            for (const Cover& k : covers)
                hidden =
                    hidden || (k.step > texts[a].step && k.step < texts[b].step && contains(k.bounds, both));
            if (!hidden) faults.push_back({TextFault::Kind::Overlap, texts[a].text, texts[b].text, both});
        }
    }
    // A small picture drawn after a text over part of it, such as an arrow over a card's name.
    for (const LaidText& t : texts) {
        float area = t.body.w * t.body.h;
        for (const Cover& k : covers) {
            SDL_FRect part;
            if (k.step < t.step || !intersect(k.bounds, t.body, part)) continue;
            // A picture over the whole body, or of more than six times its area, is taken as a
            // layer on top and not as a stray overlap: for a body of 50 by 12 the limit is 3600,
            // such as 60 by 60.
            if (contains(k.bounds, t.body) || k.bounds.w * k.bounds.h > 6 * area) continue;
            if (part.w < 4 || part.h < 4) continue;
            faults.push_back({TextFault::Kind::Covered, t.text, "", part});
            // One report per text is enough, however many pictures lie over it.
            break;
        }
    }
    return faults;
}

}  // namespace lark
