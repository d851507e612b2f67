/*
 * Draws a gauge from three images: a background on the meter's own object, a mask below it and a
 * fill inside the mask. Build must run before Initialize, which styles the parts for the given
 * type and empties the meter. The shown fraction lives in fill_: the setters and the per-frame
 * Update change it there, and redraw turns it into mask and fill rectangles using the background's
 * current size.
 */
#include "ui/Meter.h"

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/UiFactory.h"
#include "engine/UiMask.h"
#include "engine/UiOutline.h"

namespace ui {

void Meter::Build() {
    background_ = gameObject().GetComponent<engine::UiImage>();
    if (!background_) background_ = gameObject().AddComponent<engine::UiImage>();
    background_->type = engine::ImageType::Sliced;
    background_->raycastTarget = false;
    auto* outline = gameObject().AddComponent<engine::UiOutline>();
    outline->effectColor = engine::Color::White();
    outline->effectDistance = {1, 1};

    maskImage_ = engine::UiFactory::CreateImage("MeterMask", transform());
    maskImage_->type = engine::ImageType::Sliced;
    maskImage_->raycastTarget = false;
    // The mask image only clips; its own graphic stays hidden so that the background shows through
    // the empty part.
    maskImage_->gameObject().AddComponent<engine::UiMask>()->showMaskGraphic = false;

    fillImage_ = engine::UiFactory::CreateImage("Meter", maskImage_->transform());
    fillImage_->type = engine::ImageType::Sliced;
    fillImage_->raycastTarget = false;
}

void Meter::Initialize(std::string_view setType, engine::Color meterColor) {
    type_.assign(setType.data(), setType.size());
    const bool round = type_ == "CIRCLE";
    const engine::Sprite* sprite =
        engine::Resources::LoadSprite(round ? "Sprites/circle" : "Sprites/button_square");
    background_->sprite = sprite;
    background_->color = round ? engine::Color::Black() : engine::Color{0.3f, 0.3f, 0.3f, 1};
    maskImage_->sprite = engine::Resources::LoadSprite("Sprites/button_square");
    fillImage_->sprite = sprite;
    fillImage_->color = meterColor;
    // The parts copy the background's size, so the meter's own rect must have its final size
    // before this runs.
    const Vec2 size = background_->rect()->sizeDelta;
    for (engine::UiImage* part : {maskImage_, fillImage_}) {
        engine::UiRect* box = part->rect();
        box->SetAnchor({0.5f, 0.5f});
        box->pivot = {0.5f, 0.5f};
        box->anchoredPosition = {};
        box->sizeDelta = size;
    }
    // A reused meter can still hold an old fraction or an unfinished glide; the reset drops both.
    fill_.Reset();
    redraw();
}

void Meter::SetPercentage(float setPercentage) {
    fill_.SetPercentage(setPercentage);
    redraw();
}

void Meter::SlidePercentage(float setPercentage, float setMoveSpeed) {
    fill_.SlidePercentage(setPercentage, setMoveSpeed);
    // With a positive speed the fraction has not moved yet, so drawing waits for Update.
    if (setMoveSpeed <= 0) redraw();
    slideFrame_ = engine::Time::frameCount();
}

void Meter::Update() {
    if (fill_.RunningRoutines() == 0 || engine::Time::frameCount() == slideFrame_) return;
    // Real time: meters on the pause and results screens move while the game clock stands.
    if (fill_.Advance(engine::Time::unscaledDeltaTime())) redraw();
}

void Meter::redraw() {
    // Before Build there is nothing to draw; the fraction is still kept in fill_.
    if (!background_) return;
    const MeterLayout layout = MeterLayoutFor(type_, background_->rect()->sizeDelta, fill_.Percentage());
    engine::UiRect* mask = maskImage_->rect();
    mask->anchoredPosition = layout.maskPosition;
    mask->sizeDelta = layout.maskSize;
    engine::UiRect* fill = fillImage_->rect();
    fill->anchoredPosition = layout.fillPosition;
    fill->sizeDelta = layout.fillSize;
}

} // namespace ui
