/*
 * Moves widgets into and out of a scroll view's content. Awake looks the content up once and keeps
 * a weak reference; when it is missing, the methods do nothing or return null.
 */
#include "ui/ScrollPanel.h"

#include "ui/TextManager.h"

namespace ui {

void ScrollPanel::Awake() {
    if (engine::Transform* viewport = transform().Find("Viewport"))
        if (engine::Transform* content = viewport->Find("Content"))
            contentTransform_ = content->gameObject().GetComponent<engine::UiRect>();
}

void ScrollPanel::Initialize(engine::Vec2 size, engine::Vec2 pivot) {
    engine::UiRect* box = content();
    if (!box) return;
    box->SetAnchor(pivot);
    box->pivot = pivot;
    box->sizeDelta = size;
    box->anchoredPosition = {};
}

engine::Transform* ScrollPanel::GetContentTransform() const {
    engine::UiRect* box = content();
    return box ? &box->transform() : nullptr;
}

void ScrollPanel::AddToPanel(engine::Component* child, float canvasPosition) {
    engine::UiRect* box = content();
    if (!child || !box) return;
    auto* childBox = child->gameObject().GetComponent<engine::UiRect>();
    if (!childBox) return;
    // The position is saved and written back so that it holds under the new parent.
    const engine::Vec2 position = childBox->anchoredPosition;
    child->transform().SetParent(&box->transform(), false);
    childBox->anchoredPosition = position;
    // A content 400 high grows to 650 for canvasPosition 650 and stays at 400 for 300; only
    // Initialize makes it smaller again.
    if (box->sizeDelta.y < canvasPosition) box->sizeDelta.y = canvasPosition;
}

void ScrollPanel::ClearChildren() {
    engine::UiRect* box = content();
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    if (!box || !canvasObject) return;
    engine::Transform& content = box->transform();
    // Each move shortens the child list, so the loop takes the last child until none is left.
    while (content.childCount() > 0)
        content.GetChild(content.childCount() - 1)->SetParent(&canvasObject->transform(), false);
}

} // namespace ui
