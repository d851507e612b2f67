#pragma once
#include "engine/Scene.h"
#include "engine/UiRect.h"

namespace ui {

// A scrolling area that other widgets are moved into; its content grows to hold them.
class ScrollPanel : public engine::Component {
public:
    // Finds the content at "Viewport/Content" of the scroll view it sits on.
    void Awake() override;
    // The content takes the panel's pivot as its pivot and anchor point, and the panel's size.
    void Initialize(engine::Vec2 size, engine::Vec2 pivot);
    engine::Transform* GetContentTransform() const;
    engine::UiRect* content() const { return contentTransform_.Get(); }
    // Moves the widget (any component on it) into the content where it stood, and grows the
    // content to canvasPosition high when it is shorter.
    void AddToPanel(engine::Component* child, float canvasPosition);
    // Moves every widget of the content back to the canvas (its screen pools them).
    void ClearChildren();

private:
    engine::Weak<engine::UiRect> contentTransform_;
};

} // namespace ui
