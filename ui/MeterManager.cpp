/*
 * Creates meters by name and recycles them through a keyed pool of weak handles. CreateMeter takes
 * a registered, pooled or newly built meter, and places and initializes it only when it is freshly
 * acquired. DestroyAndPool undoes this: it hands the meter's text to TextManager, unregisters the
 * name, then hides and pools the object. The object's name is the link between the two, so it has
 * to match the registered key while the meter is in use.
 */
#include "ui/MeterManager.h"

#include "engine/Log.h"
#include "engine/UiFactory.h"
#include "ui/KeyedPool.h"
#include "ui/TextManager.h"
#include "ui/WidgetBox.h"

#include <string>

namespace ui {
namespace {
KeyedPool<engine::Weak<Meter>>& meters() {
    static KeyedPool<engine::Weak<Meter>> pool;
    return pool;
}
NameBuffer textName;
} // namespace

// Swaps in an empty pool, so meters registered or pooled earlier are no longer found here.
void MeterManager::Initialize() {
    meters() = {};
}

Meter* MeterManager::CreateMeter(std::string_view name, float posX, float posY, float width, float height,
                                 std::string_view type, std::string_view pivotLocation,
                                 engine::Color meterColor) {
    engine::GameObject* canvasObject = TextManager::GetCanvasObject();
    if (!canvasObject) return nullptr;
    auto acquired = meters().Acquire(
        name,
        [&] {
            engine::UiRect* box =
                engine::UiFactory::CreateElement(std::string(name), canvasObject->transform());
            auto* meter = box->gameObject().AddComponent<Meter>();
            meter->Build();
            return engine::Weak<Meter>(meter);
        },
        [&](engine::Weak<Meter>& pooled) {
            Meter* meter = pooled.Get();
            // The handle is weak: a pooled meter may be gone by now, and false turns it down.
            if (!meter) return false;
            if (meter->transform().parent() != &canvasObject->transform())
                meter->transform().SetParent(&canvasObject->transform(), false);
            meter->gameObject().SetActive(true);
            return true;
        });
    Meter* meter = acquired.widget.Get();
    // A meter that is not fresh comes back as it stands; the position, size, type and colour
    // passed in are ignored.
    if (!acquired.fresh) return meter;
    if (meter->gameObject().name() != name) meter->gameObject().SetName(name);
    // Placement comes first because Initialize copies the background's size to the mask and the
    // fill.
    ApplyPlacement(*meter->background()->rect(),
                   PlaceByAnchor(pivotLocation, {posX, posY}, {width, height}, TextManager::gutterOffset()));
    meter->Initialize(type, meterColor);
    return meter;
}

std::nullptr_t MeterManager::DestroyAndPool(Meter* meter) {
    if (!meter) return nullptr;
    engine::GameObject& object = meter->gameObject();
    // A meter that is already pooled is left alone, so a second call does not pool it twice.
    if (!object.activeSelf() && object.name() == "PooledMeter") return nullptr;
    // The text is looked up by the meter's name, so this has to happen before the rename below.
    if (engine::Transform* text = object.transform().Find(textName.Join(object.name(), "Text"))) {
        text->SetParent(&TextManager::GetCanvasObject()->transform(), false);
        TextManager::DestroyAndPool(text->gameObject().GetComponent<engine::UiText>());
    }
    // The name is released only if it is registered to this very meter; another meter holding the
    // same name keeps its entry.
    if (auto* entry = meters().Find(object.name()); entry && *entry == meter)
        meters().Unregister(object.name());
    object.SetName("PooledMeter");
    object.SetActive(false);
    meters().Pool(meter);
    return nullptr;
}

engine::UiText* MeterManager::AddTextToMeter(std::string_view meterName, int fontSize,
                                             engine::Color textColor) {
    Meter* meter = GetMeter(meterName);
    if (!meter) {
        engine::Log("Error adding text to meter: meter does not exist");
        return nullptr;
    }
    const Vec2 size = meter->background()->rect()->sizeDelta;
    engine::UiText* text =
        TextManager::CreateText(textName.Join(meterName, "Text"), {0, 0}, size,
                                engine::TextAlignment::MiddleCenter, "CENTER", fontSize, true);
    if (!text) return nullptr;
    text->transform().SetParent(&meter->transform(), false);
    // Build makes the mask the meter's first child, so index 1 puts the text after it.
    text->transform().SetSiblingIndex(1);
    engine::UiRect* box = text->rect();
    box->SetAnchor({0.5f, 0.5f});
    box->pivot = {0.5f, 0.5f};
    box->anchoredPosition = {};
    box->sizeDelta = size;
    text->color = textColor;
    return text;
}

// Null means either that the name is unknown or that its meter no longer exists.
Meter* MeterManager::GetMeter(std::string_view name) {
    auto* entry = meters().Find(name);
    return entry ? entry->Get() : nullptr;
}

std::size_t MeterManager::MeterCount() {
    return meters().RegisteredCount();
}
std::size_t MeterManager::PooledMeterCount() {
    return meters().PooledCount();
}

} // namespace ui
