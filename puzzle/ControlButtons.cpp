/*
 * Builds the on-screen controls as scene objects and turns touches and the mouse into commands for
 * the falling pair. Initialization reads the scheme from the Store, makes one object per control
 * and leaves them all hidden until a show call. Input is matched to a control through the hit area
 * under the point and the name of its object; the response then changes the control's look and
 * issues moves. Swipes are tracked separately and feed the same commands. The processing methods
 * return false when the pause control asks for a pause, and callers should stop there.
 */
#include "puzzle/ControlButtons.h"

#include "puzzle/ControlBackdrop.h"

#include "engine/Camera.h"
#include "engine/HitArea.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Store.h"

namespace puzzle {

namespace {
using engine::GameObject;
using engine::SpriteRenderer;

constexpr std::string_view kUnlitMaterial = "Materials/UnlitMaterial";

void addTouchArea(GameObject& object, const ControlPlacement& placement) {
    switch (placement.shape) {
    case TouchShape::Circle: {
        auto* circle = object.AddComponent<engine::CircleHitArea>();
        // A radius of zero or less means none was given, and the area keeps the size it took from
        // the sprite.
        if (placement.radius > 0) circle->radius = placement.radius;
        break;
    }
    case TouchShape::Box:
        object.AddComponent<engine::BoxHitArea>();
        break;
    case TouchShape::ArrowPolygon:
    case TouchShape::MovePolygon:
    case TouchShape::RotatePolygon: {
        auto* polygon = object.AddComponent<engine::PolygonHitArea>();
        auto corners = ShapeCorners(placement.shape);
        polygon->points.assign(corners.begin(), corners.end());
        break;
    }
    case TouchShape::None:
        break;
    }
}

// Turns a recognised swipe into one command. Rotation is signed: +1 is counter-clockwise and -1 is
// clockwise.
void applySwipe(SwipeCommand command, PairCommands& commands) {
    switch (command) {
    case SwipeCommand::Right:
        commands.doRight();
        break;
    case SwipeCommand::Left:
        commands.doLeft();
        break;
    case SwipeCommand::RotateCcw:
        commands.doRotate(+1);
        break;
    case SwipeCommand::RotateCw:
        commands.doRotate(-1);
        break;
    case SwipeCommand::None:
        break;
    }
}
} // namespace

void ControlButtons::destroyControls() {
    for (auto& handle : objects_) {
        // A handle may be empty or its object already gone; it is reset in either case, so calling
        // this twice does no harm.
        if (GameObject* object = handle.Get()) {
            // Renamed at once so a touch in the rest of this frame finds no control in it.
            object->SetName("");
            object->SetActive(false);
            GameObject::Destroy(object);
        }
        handle.Reset();
    }
}

GameObject* ControlButtons::makeControl(TouchControl control, const ControlPlacement& placement) {
    GameObject* object = GameObject::Create(std::string(ControlObjectName(control)));
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->material = engine::Resources::LoadMaterial(kUnlitMaterial);
    if (!placement.sprite.empty()) {
        if (placement.spriteSheet) {
            const auto& sheet = engine::Resources::LoadSpriteSheet(placement.sprite);
            // Both controls of a pair share one frame list. The second one made replaces the list
            // instead of adding to it, so frame numbers stay valid. Frame 0 is the sprite shown at
            // first.
            auto& sprites = control == TouchControl::CcwRotate || control == TouchControl::CwRotate
                                ? rotateButtonSprites
                                : moveButtonSprites;
            sprites.assign(sheet.begin(), sheet.end());
            renderer->sprite = sheet.front();
        } else {
            renderer->sprite = engine::Resources::LoadSprite(placement.sprite);
        }
    }
    object->transform().SetPosition(placement.position);
    object->transform().SetLocalScale(placement.scale);
    object->transform().SetLocalEulerAngles({0, 0, placement.rotation});
    // The circle and box areas take the sprite's bounds, so the sprite comes first.
    addTouchArea(*object, placement);
    // The slot is overwritten without destroying what it held, so destroyControls must run before
    // a control is made again.
    objects_[IndexOf(control)] = object;
    return object;
}

// Rebuilds everything from the Store, so it serves both the first start and a change of scheme. It
// ends with all the controls hidden, and the caller has to show the ones it wants.
void ControlButtons::InitializeControlButtons(float screenRatio) {
    destroyControls();
    // A gesture begun under the old controls must not finish under the new ones.
    swipes.Clear();
    const std::string stored = engine::Store::GetString("mobile_control");
    SchemeChoice choice = ChooseControlLayout(stored, engine::Store::GetInt("current_skin"));
    if (!choice.known) {
        // no scheme chosen yet is the default, not a fault
        if (!stored.empty()) engine::Log("ERROR LOADING [" + stored + "] CONTROL SCHEME");
        // Writes the default back, so an unknown name is reported once and not on every start.
        engine::Store::SetString("mobile_control", kBalancedScheme);
    }
    controlScheme = choice.scheme;
    layout = choice.layout;
    moveButtonSprites.clear();
    rotateButtonSprites.clear();
    upright_ = IsUpright(screenRatio);
    const ControlLayout placements = LayoutFor(layout, screenRatio);
    for (int i = 0; i < kSteeringControlCount; ++i)
        makeControl(static_cast<TouchControl>(i), placements[static_cast<size_t>(i)]);
    // The pause control is not part of the scheme's layout and has its own placement, so it is
    // made apart from the steering loop.
    makeControl(TouchControl::Pause, PausePlacement(screenRatio));
    UpdateControlSensitivity();
    HideControlButtons();
    // Paints from the full colour already held in colors, so that must be set before this method
    // is called.
    setButtonColors(colors.full);
}

// Takes one of two paths. If the screen turns between upright and wide, the objects are made
// again; if only the ratio changes, the existing ones are moved, scaled and turned, keeping their
// sprites and visibility. The scheme and any swipe in progress are untouched either way.
void ControlButtons::FollowScreen(float screenRatio) {
    const ControlLayout placements = LayoutFor(layout, screenRatio);
    if (IsUpright(screenRatio) != upright_) {
        // The controls change their look with the orientation: made again, each as shown as before.
        std::array<bool, kTouchControlCount> shown{};
        // Visibility must be read before destroyControls empties the handles. A control without an
        // object counts as hidden.
        for (TouchControl control : kTouchControls)
            if (GameObject* object = Object(control)) shown[IndexOf(control)] = object->activeSelf();
        destroyControls();
        moveButtonSprites.clear();
        rotateButtonSprites.clear();
        upright_ = IsUpright(screenRatio);
        for (int i = 0; i < kSteeringControlCount; ++i)
            makeControl(static_cast<TouchControl>(i), placements[static_cast<size_t>(i)]);
        makeControl(TouchControl::Pause, PausePlacement(screenRatio));
        for (TouchControl control : kTouchControls)
            setShown(control, shown[IndexOf(control)]);
        // The new objects have not been painted yet, so they need their colours and resting
        // frames.
        setButtonColors(colors.full);
        return;
    }
    auto place = [&](TouchControl control, const ControlPlacement& placement) {
        GameObject* object = Object(control);
        if (!object) return;
        object->transform().SetPosition(placement.position);
        object->transform().SetLocalScale(placement.scale);
        object->transform().SetLocalEulerAngles({0, 0, placement.rotation});
    };
    for (int i = 0; i < kSteeringControlCount; ++i)
        place(static_cast<TouchControl>(i), placements[static_cast<size_t>(i)]);
    place(TouchControl::Pause, PausePlacement(screenRatio));
}

// An unknown name is logged and not stored. The controls are rebuilt in both cases, from whatever
// scheme the Store then holds, which is why a valid name has to be stored before the rebuild.
void ControlButtons::UpdateControlScheme(std::string_view newControlScheme, float screenRatio) {
    if (IsControlScheme(newControlScheme)) {
        controlScheme = std::string(newControlScheme);
        engine::Store::SetString("mobile_control", newControlScheme);
    } else {
        engine::Log("ERROR UPDATING [" + std::string(newControlScheme) + "] CONTROL SCHEME");
    }
    InitializeControlButtons(screenRatio);
}

// Copies the three settings out of the Store. Swipes use these copies, so a later change in the
// Store has no effect until this runs again.
void ControlButtons::UpdateControlSensitivity() {
    modernHorizontalSensitivity = static_cast<float>(engine::Store::GetInt("modern_horizontal_sensitivity"));
    modernVerticalSensitivity = static_cast<float>(engine::Store::GetInt("modern_vertical_sensitivity"));
    modernLock = engine::Store::GetInt("modern_lock") != 0;
}

void ControlButtons::setShown(TouchControl control, bool shown) {
    if (GameObject* object = Object(control)) object->SetActive(shown);
}

void ControlButtons::ShowControlButtons() {
    for (TouchControl control : kTouchControls)
        setShown(control, true);
}

void ControlButtons::HideControlButtons() {
    for (TouchControl control : kTouchControls)
        setShown(control, false);
}

void ControlButtons::ShowControlButtonsHidePause() {
    ShowControlButtons();
    setShown(TouchControl::Pause, false);
}

void ControlButtons::HideControlButtonsShowPause() {
    HideControlButtons();
    setShown(TouchControl::Pause, true);
}

// Shows the controls of one group and leaves the others as they are; an unknown key changes
// nothing.
void ControlButtons::ShowControlButtons(std::string_view key) {
    if (key == "MOVE") {
        setShown(TouchControl::LeftMove, true);
        setShown(TouchControl::RightMove, true);
    } else if (key == "ROTATE") {
        setShown(TouchControl::CcwRotate, true);
        setShown(TouchControl::CwRotate, true);
    } else if (key == "SOFT_DROP") {
        setShown(TouchControl::SoftDrop, true);
    } else if (key == "HARD_DROP") {
        setShown(TouchControl::HardDrop, true);
    }
}

void ControlButtons::HideControlButtons(std::string_view key) {
    if (key == "SOFT_DROP") setShown(TouchControl::SoftDrop, false);
    if (key == "HARD_DROP") setShown(TouchControl::HardDrop, false);
}

// Any type other than HARD means the soft drop. The result is null while the control has no
// object.
SpriteRenderer* ControlButtons::GetDropRenderer(std::string_view type) const {
    GameObject* object = Object(type == "HARD" ? TouchControl::HardDrop : TouchControl::SoftDrop);
    return object ? object->GetComponent<SpriteRenderer>() : nullptr;
}

void ControlButtons::applyLook(TouchControl control, bool pressed) {
    GameObject* object = Object(control);
    if (!object) return;
    auto* renderer = object->GetComponent<SpriteRenderer>();
    if (!renderer) return;
    // Upright, every scheme with controls on screen shows the balanced ones.
    const ControlLayoutKind looks =
        upright_ && layout != ControlLayoutKind::Modern ? ControlLayoutKind::Balanced : layout;
    ControlLook look = LookOf(control, looks, pressed, colors);
    renderer->color = look.color;
    // A negative frame means the look changes only the colour. A frame past the end of the sheet,
    // such as 2 in a sheet of two, also keeps the current sprite.
    if (look.sheetFrame >= 0) {
        const auto& sheet = control == TouchControl::CcwRotate || control == TouchControl::CwRotate
                                ? rotateButtonSprites
                                : moveButtonSprites;
        if (static_cast<size_t>(look.sheetFrame) < sheet.size())
            renderer->sprite = sheet[static_cast<size_t>(look.sheetFrame)];
    }
}

void ControlButtons::pushButton(TouchControl control) {
    applyLook(control, true);
}

void ControlButtons::releaseButton(TouchControl control) {
    applyLook(control, false);
}

void ControlButtons::releaseButtons() {
    for (TouchControl control : kTouchControls)
        releaseButton(control);
}

// Works out the shades against the present backdrop, then repaints every control in its released
// look, so one held down at that moment loses its pressed look.
void ControlButtons::setButtonColors(engine::Color fontColor) {
    colors = ControlColors::Over(fontColor, ControlBackdrops());
    releaseButtons();
}

// Goes from screen point to world point to hit area to object name. The names given in makeControl
// are thus the link between a touch and its control, and changing one on the object alone breaks
// the match.
std::optional<TouchControl> ControlButtons::ControlAt(engine::Vec2 screenPoint) const {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    engine::Vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    engine::HitArea* area = engine::HitArea::Find({world.x, world.y});
    if (!area) return std::nullopt;
    return ControlByObjectName(area->gameObject().name());
}

void ControlButtons::applyResponse(TouchControl control, const TouchResponse& response) {
    if (response.look == TouchResponse::Look::Pressed) pushButton(control);
    if (response.look == TouchResponse::Look::Released) releaseButton(control);
}

bool ControlButtons::processTouch(engine::Vec2 touchPosition, engine::TouchPhase phase,
                                  PairCommands& commands) {
    std::optional<TouchControl> control = ControlAt(touchPosition);
    // A touch that hits no control is not an error; processing goes on, and in the modern scheme
    // the touch can still be a swipe.
    if (!control) return true;
    TouchResponse response = RespondToTouch(*control, phase);
    applyResponse(*control, response);
    ApplyMoves(response, commands);
    // The look and the moves have been applied by now, so a false result only tells the caller to
    // stop.
    return !response.pause;
}

void ControlButtons::processSwipes(const engine::Touch& touch, PairCommands& commands, int& currentRotation) {
    bool firstFingerDown = false;
    SwipeCommand command =
        swipes.processSwipe(touch, modernHorizontalSensitivity, modernVerticalSensitivity, firstFingerDown);
    // A new first finger starts the rotation count again. This comes before the command, so the
    // count is already zero when a turn from the same touch runs.
    if (firstFingerDown) currentRotation = 0;
    applySwipe(command, commands);
}

// Stops at the first touch that asks for a pause: its own swipe and the remaining touches of this
// frame are skipped. Only the modern scheme also reads touches as swipes.
bool ControlButtons::processTouches(PairCommands& commands, int& currentRotation) {
    const bool modern = controlScheme == kModernScheme;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (!processTouch(touch.position, touch.phase, commands)) return false;
        if (modern) processSwipes(touch, commands, currentRotation);
    }
    return true;
}

bool ControlButtons::processMouse(PairCommands& commands) {
    std::optional<TouchControl> control = ControlAt(engine::Input::mousePosition());
    if (!control) return true;
    // The response depends on whether the button went down in this very frame or was already held.
    TouchResponse response = RespondToPointer(*control, engine::Input::GetMouseButtonDown(0));
    applyResponse(*control, response);
    ApplyMoves(response, commands);
    return !response.pause;
}

void ControlButtons::processMouseSwipes(PairCommands& commands) {
    const engine::Vec2 position = engine::Input::mousePosition();
    SwipeCommand command =
        engine::Input::GetMouseButtonDown(0) ? swipes.pointerPressed(position) : swipes.pointerHeld(position);
    applySwipe(command, commands);
}

// While the button is held, the control under the pointer is handled before the swipe, so a pause
// leaves the swipe unread.
bool ControlButtons::processPointer(PairCommands& commands) {
    if (engine::Input::GetMouseButton(0)) {
        if (!processMouse(commands)) return false;
        processMouseSwipes(commands);
        return true;
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        // The pointer may have slid off the control it pressed, so all of them are released, not
        // just the one beneath it.
        releaseButtons();
        swipes.pointerReleased();
    }
    return true;
}

} // namespace puzzle
