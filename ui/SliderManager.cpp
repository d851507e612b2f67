/*
 * Hands out sliders by key and recycles their game objects. The horizontal and vertical creators
 * both feed CreateSlider, which takes a slider from the pool or builds one under the canvas, then
 * sets its place, range and listener. DestroyAndPool strips what belonged to the last caller and
 * queues the slider for another key. While a slider is in use its object's name doubles as its
 * registry key, so the two must stay equal. The canvas comes from TextManager, which has to be
 * initialized first, or creation returns null.
 */
#include "ui/SliderManager.h"

#include "engine/Resources.h"
#include "engine/UiFactory.h"
#include "engine/UiImage.h"
#include "ui/KeyedPool.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <string>

namespace ui {
namespace {
// Built on first use and shared by the static methods below. It holds weak references, so Get can
// answer null and has to be checked.
KeyedPool<engine::Weak<engine::UiSlider>>& sliders() {
    static KeyedPool<engine::Weak<engine::UiSlider>> pool;
    return pool;
}

// The caller's action, kept on the slider so its value listener captures one pointer only.
class SliderAction : public engine::Component {
public:
    // Emptied on pooling, which releases whatever the caller's function captured; run therefore
    // has to accept an empty action.
    SliderManager::Action action;
    void run() const {
        if (action) action();
    }
};

// The track and fill of our slider template.
void dressSlider(engine::UiSlider& slider) {
    // Runs when a slider object is built, not when it is reused, so sprites and colours set here
    // carry over from one key to the next.
    engine::Transform& root = slider.transform();
    if (engine::Transform* track = root.Find("Background")) {
        auto* image = track->gameObject().GetComponent<engine::UiImage>();
        image->sprite = engine::Resources::LoadSprite("Sprites/slider_track");
        image->type = engine::ImageType::Sliced;
        image->color = engine::Color::White();
    }
    if (engine::UiRect* fill = slider.fillRect.Get()) {
        auto* image = fill->gameObject().GetComponent<engine::UiImage>();
        image->sprite = engine::Resources::LoadSprite("Sprites/slider_fill");
        image->type = engine::ImageType::Sliced;
        image->color = {0.0f, 0.76f, 0.93f, 1};
    }
}
} // namespace

void SliderManager::Initialize() {
    sliders() = {};
}

engine::UiSlider* SliderManager::CreateHorizontalSlider(std::string_view name, float posX, float posY,
                                                        float width, float height,
                                                        std::string_view pivotLocation,
                                                        Action listenerFunction, int minValue, int maxValue,
                                                        int defaultValue) {
    return CreateSlider(name, posX, posY, width, height, pivotLocation, std::move(listenerFunction), minValue,
                        maxValue, defaultValue, false);
}

engine::UiSlider* SliderManager::CreateVerticalSlider(std::string_view name, float posX, float posY,
                                                      float width, float height,
                                                      std::string_view pivotLocation, Action listenerFunction,
                                                      int minValue, int maxValue, int defaultValue) {
    return CreateSlider(name, posX, posY, width, height, pivotLocation, std::move(listenerFunction), minValue,
                        maxValue, defaultValue, true);
}

// A name that is still registered returns its slider untouched: the new place, range, default and
// action are ignored. Pool the slider first to have them applied.
engine::UiSlider* SliderManager::CreateSlider(std::string_view name, float posX, float posY, float width,
                                              float height, std::string_view pivotLocation,
                                              Action listenerFunction, int minValue, int maxValue,
                                              int defaultValue, bool isVertical) {
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    if (!canvasObject) return nullptr;
    auto acquired = sliders().Acquire(
        name,
        [&] {
            engine::UiSlider* slider =
                engine::UiFactory::CreateSlider(std::string(name), canvasObject->transform());
            dressSlider(*slider);
            slider->gameObject().AddComponent<SliderAction>();
            return engine::Weak<engine::UiSlider>(slider);
        },
        [&](engine::Weak<engine::UiSlider>& pooled) {
            // False turns down a pooled slider whose object is gone. A live one may have been
            // moved under another parent, such as a scroll panel's content, so it goes back to the
            // canvas before it is placed.
            engine::UiSlider* slider = pooled.Get();
            if (!slider) return false;
            if (slider->transform().parent() != &canvasObject->transform())
                slider->transform().SetParent(&canvasObject->transform(), false);
            slider->gameObject().SetActive(true);
            return true;
        });
    engine::UiSlider* slider = acquired.widget.Get();
    if (!acquired.fresh) return slider;
    engine::GameObject& object = slider->gameObject();
    // A reused object is still called "PooledSlider". DestroyAndPool finds the registry entry by
    // object name, so the object must carry its key.
    if (object.name() != name) object.SetName(name);

    if (engine::UiRect* handle = slider->handleRect.Get()) {
        handle->transform().SetLocalScale({4.5f, 4.5f, 1});
        if (auto* image = handle->gameObject().GetComponent<engine::UiImage>())
            image->sprite = engine::Resources::LoadSprite("Sprites/circle_padded");
        // A horizontal slider 20 high gives its handle a sizeDelta of {20, 0}; a vertical one uses
        // {10, 25} whatever its own size.
        handle->sizeDelta = isVertical ? Vec2{10, 25} : Vec2{height, 0};
    }
    slider->direction =
        isVertical ? engine::SliderDirection::BottomToTop : engine::SliderDirection::LeftToRight;
    ApplyPlacement(*object.GetComponent<engine::UiRect>(),
                   PlaceSlider(pivotLocation, {posX, posY}, {width, height}, TextManager::gutterOffset()));
    // Old listeners go before the range and value are set, and the new one is added last, so
    // setting up a slider cannot run an action. The range precedes the value so that the default
    // meets the new limits, not those of the previous user.
    slider->RemoveAllListeners();
    slider->SetWholeNumbers(true);
    slider->SetRange(static_cast<float>(minValue), static_cast<float>(maxValue));
    slider->SetValueWithoutNotify(static_cast<float>(defaultValue));
    auto* action = object.GetComponent<SliderAction>();
    action->action = std::move(listenerFunction);
    // The action component sits on the slider's own object, so the captured pointer lasts as long
    // as that object keeps the component.
    slider->AddListener([action](float) { action->run(); });
    return slider;
}

std::nullptr_t SliderManager::DestroyAndPool(engine::UiSlider* slider) {
    if (!slider) return nullptr;
    engine::GameObject& object = slider->gameObject();
    // Already in the pool: a second pass would queue one object twice and let two keys share it.
    if (!object.activeSelf() && object.name() == "PooledSlider") return nullptr;
    slider->RemoveAllListeners();
    if (auto* action = object.GetComponent<SliderAction>()) action->action = nullptr;
    // The key is released only if it still points to this slider, so a key now held by another
    // slider keeps it. This must come before SetName, because the current name is the key.
    if (auto* entry = sliders().Find(object.name()); entry && *entry == slider)
        sliders().Unregister(object.name());
    object.SetName("PooledSlider");
    object.SetActive(false);
    sliders().Pool(slider);
    return nullptr;
}

engine::UiSlider* SliderManager::GetSlider(std::string_view name) {
    auto* entry = sliders().Find(name);
    return entry ? entry->Get() : nullptr;
}

void SliderManager::ForEachSlider(const std::function<void(std::string_view key, engine::UiSlider&)>& visit) {
    sliders().ForEach([&](std::string_view key, engine::Weak<engine::UiSlider>& slider) {
        if (engine::UiSlider* s = slider.Get()) visit(key, *s);
    });
}

std::size_t SliderManager::SliderCount() {
    return sliders().RegisteredCount();
}
std::size_t SliderManager::PooledSliderCount() {
    return sliders().PooledCount();
}

} // namespace ui
