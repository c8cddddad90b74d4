#pragma once
#include <vector>

#include "engine/render/PictureLibrary.h"
#include "engine/render/SdlPainter.h"

namespace lark {

class Scene;
class Graphic;
class SpriteRenderer;

// Draws a scene: world sprites and canvases sorted by sorting layer, order and depth, through the camera.
// The output is Screen::width() x Screen::height() pixels.
class Renderer {
public:
    Renderer(SdlPainter& painter, const PictureLibrary& pictures);

    void draw(Scene& scene);

    struct Stats {
        int sprites = 0;   // drawn (inside the view)
        int graphics = 0;  // interface images and texts drawn
        int culled = 0;    // sprites outside the view
    };
    const Stats& stats() const { return stats_; }

private:
    struct Item {
        int rank = 0;
        int order = 0;
        float z = 0;
        int seq = 0;
        SpriteRenderer* sprite = nullptr;
        std::vector<Graphic*> graphics;
    };
    void drawSprite(SpriteRenderer& sprite);
    void drawGraphic(Graphic& graphic);
    void applyClip(Graphic& graphic);

    SdlPainter& painter_;
    const PictureLibrary& pictures_;
    std::vector<Item> items_;
    Stats stats_;
    bool clipped_ = false;
    SDL_Rect clip_{};
};

}  // namespace lark
