#pragma once
#include "engine/UiRect.h"

#include <vector>

namespace engine {

class Camera;
class DrawContext;
class UiPainter;

// The canvas and its widgets, in short:
//   Canvas            the root object; its children (objects with a UiRect) are the elements
//   UiRect            an element's box: anchors, pivot, anchored position, size
//   UiText, UiImage   what is drawn in a box (UiGraphic); UiOutline and UiMask modify them
//   UiButton, UiInputField, UiSlider, UiScrollView   behaviours that take pointer input
//   PointerDispatcher feeds touches (and the mouse) to the elements
//   UiFactory         builds the usual widget shapes and answers the headless runner
//
// A screen-space canvas: the root of a tree of UI elements (objects with a UiRect below the
// canvas's object), drawn over every camera in hierarchy order. The canvas is scaled so that it
// is always ReferenceHeight units high; its width follows the screen's aspect ratio. Inactive
// objects, and everything below them, neither draw nor take input.
class Canvas : public Cloneable<Canvas> {
public:
    static constexpr float ReferenceHeight = 600;
    // Order among the overlay passes (and among canvases: higher draws on top and is hit first).
    int sortingOrder = 0;

    // Canvas size in units: (600 x width / height, 600).
    Vec2 size() const;
    CanvasRect rect() const { return {0, 0, size().x, size().y}; }
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Screen pixels from the lower left to canvas units from the lower left, and back.
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    // A world point seen by a camera, in canvas units from the lower left.
    Vec2 WorldToCanvas(const Camera& camera, Vec3 world) const;

    // The topmost element under a canvas point that takes pointer input (a graphic with
    // raycastTarget), or null. Masks hide what lies outside them from input too.
    GameObject* Raycast(Vec2 canvasPoint) const;

    // Canvases on active objects, topmost first.
    static const std::vector<Canvas*>& All();
    // The canvas above an object, or null.
    static Canvas* Of(const GameObject& object);
    // Draws the canvas onto a context (the canvases' overlay pass does this each frame).
    void Draw(DrawContext& context);

protected:
    void onAttached() override;
    void onDetached() override;
};

} // namespace engine
