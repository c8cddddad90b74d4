#include "engine/render/TextFit.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlOffscreen.h"

namespace lark {

namespace {

bool intersect(const SDL_FRect& a, const SDL_FRect& b, SDL_FRect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool contains(const SDL_FRect& outer, const SDL_FRect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

struct LaidText {
    std::size_t step;
    std::string text;
    SDL_FRect ink;   // the lines' boxes
    SDL_FRect body;  // the letters' body, without the space above and under the lines
};

struct Cover {
    std::size_t step;
    SDL_FRect bounds;
};

}  // namespace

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
    }
    return text;
}

std::vector<TextFault> findTextFaults(SdlOffscreen& view, Scene& scene) {
    std::vector<Renderer::Command> steps = view.renderer().steps(scene);
    SdlPainter& painter = view.painter();
    SdlFonts& fonts = view.fonts();
    const SDL_FRect screen{0, 0, Screen::width(), Screen::height()};
    const std::string ellipsis = "\u2026";

    std::vector<TextFault> faults;
    std::vector<LaidText> texts;
    std::vector<Cover> covers;
    bool clipped = false;
    SDL_FRect clip = screen;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Renderer::Command& c = steps[i];
        using Kind = Renderer::Command::Kind;
        if (c.kind == Kind::Clip) {
            clipped = true;
            clip = {static_cast<float>(c.clip.x), static_cast<float>(c.clip.y), static_cast<float>(c.clip.w),
                    static_cast<float>(c.clip.h)};
            continue;
        }
        if (c.kind == Kind::Unclip) {
            clipped = false;
            clip = screen;
            continue;
        }
        if (c.kind == Kind::Picture) {
            // Only what is drawn nearly opaque hides what lies under it.
            if (c.color.a < 0.9f) continue;
            float w = std::abs(c.at.w), h = std::abs(c.at.h);
            SDL_FRect b{c.at.cx - w / 2, c.at.cy - h / 2, w, h};
            if (clipped && !intersect(b, clip, b)) continue;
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
            cut =
                cut || (l.find(ellipsis) != std::string::npos && c.text.find(ellipsis) == std::string::npos);
        }
        float height = lineHeight * static_cast<float>(fitted.lines.size());
        SDL_FRect ink{c.box.x, c.box.y, width, height};
        if (st.hAlign == HAlign::Center) ink.x = c.box.x + (c.box.w - width) / 2;
        if (st.hAlign == HAlign::Right) ink.x = c.box.x + c.box.w - width;
        if (st.vAlign == VAlign::Middle) ink.y = c.box.y + (c.box.h - height) / 2;
        if (st.vAlign == VAlign::Bottom) ink.y = c.box.y + c.box.h - height;
        SDL_FRect seen;
        // Scrolled out of its view or off the screen: not shown, so not looked at.
        if (!intersect(ink, screen, seen) || !contains(clip, ink)) continue;
        bool spills =
            (st.wrap && fitted.lines.size() > 1 && height > c.box.h + 1) || (!st.wrap && width > c.box.w + 1);
        if (cut || spills) faults.push_back({TextFault::Kind::Overflow, c.text, "", ink});
        // The letters' body: a line's box has room above and under its letters.
        float pad = lineHeight * 0.2f;
        SDL_FRect body{ink.x + 1, ink.y + pad, std::max(0.0f, ink.w - 2), std::max(0.0f, ink.h - 2 * pad)};
        texts.push_back({i, c.text, ink, body});
    }

    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            SDL_FRect both;
            if (!intersect(texts[a].body, texts[b].body, both) || both.w < 2 || both.h < 2) continue;
            // A picture drawn between the two that covers where they meet hides the first one there.
            bool hidden = false;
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
            if (contains(k.bounds, t.body) || k.bounds.w * k.bounds.h > 6 * area) continue;
            if (part.w < 4 || part.h < 4) continue;
            faults.push_back({TextFault::Kind::Covered, t.text, "", part});
            break;
        }
    }
    return faults;
}

}  // namespace lark
