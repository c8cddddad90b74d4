#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace lark {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class RectMask;
class RectTransform;
class Text;

// The interface's trees as the per-frame passes (layout, hit test, drawing) walk them: every enabled
// canvas in scene order and, under each root canvas, its objects in tree order with the components those
// passes read, found once. Kept until an object or component is made, moved or removed, or a canvas is
// enabled or disabled; activation, enabled flags and values are read as the passes go.
class InterfaceIndex {
public:
    struct Piece {
        Graphic* graphic = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        RectTransform* rect = nullptr;  // the object's own, if it has one
        int index = 0;                  // tree order within its root canvas
    };
    struct Node {
        GameObject* object = nullptr;
        int end = 0;  // the index past this node's subtree
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        int firstPiece = 0, pieceEnd = 0;
    };
    struct Root {
        Canvas* canvas = nullptr;
        int canvasIndex = 0;  // place in canvases()
        int firstNode = 0, nodeEnd = 0;
        // Groups and masks on the objects above the root canvas, nearest first (they still fade and clip).
        int firstOuter = 0, outerEnd = 0;
    };
    struct Outer {
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        RectTransform* rect = nullptr;
    };

    // The index of the interface as it now stands, rebuilt first if the scene changed shape.
    static InterfaceIndex& current();

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<Root>& roots() const { return roots_; }
    const std::vector<Node>& nodes() const { return nodes_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::vector<Outer>& outers() const { return outers_; }

    // One graphic met by a walk, with what its ancestors make of it.
    struct Found {
        const Piece* piece = nullptr;
        const Canvas* sorting = nullptr;  // the canvas it sorts with
        int layer = 0, order = 0, canvasIndex = 0, index = 0;
        float alpha = 1;           // every enclosing group's alpha, as CanvasGroup::alphaFor gives it
        bool interactable = true;  // as CanvasGroup::interactableFor gives it
        bool clipped = false;      // inside at least one enabled mask: the clip below applies
        float clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // screen pixels
    };
    // Every enabled graphic under an active path, in tree order per root canvas (unsorted across roots).
    void collectDrawn(std::vector<Found>& out);
    // Every graphic that takes a press at the screen point (raycast target, not behind a group that
    // blocks no raycasts, inside its masks). Only piece, layer, order, canvasIndex and index are set.
    void collectHits(Vec2 screen, std::vector<Found>& out);
    // Lays out each root canvas under the camera and keeps its rects' anchors (what the frame loop calls).
    void syncAll();

private:
    void rebuild();
    void add(GameObject& g, int& counter);
    template <bool Hit>
    void walk(const Root& root, Vec2 screen, std::vector<Found>& out);

    std::uint64_t shape_ = 0, canvasSerial_ = 0;
    bool built_ = false;
    std::vector<Canvas*> canvases_;
    std::vector<Root> roots_;
    std::vector<Node> nodes_;
    std::vector<Piece> pieces_;
    std::vector<Outer> outers_;
    // Kept between walks so a frame allocates nothing.
    struct Frame {
        int end;
        const Canvas* sorting;
        int layer;
        bool blocks;
        bool outside;  // a mask on the way down leaves the hit point out
        std::size_t groups, masks;
    };
    std::vector<Frame> stack_;
    std::vector<const CanvasGroup*> groups_;
    struct Clip {
        float x0, y0, x1, y1;
    };
    std::vector<Clip> clips_;
};

}  // namespace lark
