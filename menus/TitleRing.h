#pragma once

namespace menus {

// The ring of element emblems around the logo: it turns by itself, follows a dragging pointer,
// keeps the speed of a release and slows down afterwards.
class TitleRing {
public:
    static constexpr float startSpeed = 30;    // degrees per second
    static constexpr float deceleration = 60;  // degrees per second, per second
    static constexpr float whooshSpeed = 1000; // a release this fast whooshes
    static constexpr float trailSpeed = 1000;  // the void trails play at this speed and above
    static constexpr float degreesPerRadian = 57.29578f;

    enum class Stage { Idle, FadingIn, Spinning, Spun };

    // The pointer this frame: held, went down, was released, and its angle around the centre.
    struct Pointer {
        bool held = false;
        bool down = false;
        bool up = false;
        float angle = 0;
    };
    struct StepResult {
        bool whoosh = false;
        bool startTrails = false;
        bool stopTrails = false;
    };

    // Starts the fade: the speed grows with it from 0 to the start speed.
    void BeginFadeIn(float seconds);
    // Alpha of the logo and the emblems (0..1) after this frame.
    float Alpha() const;
    StepResult Step(float deltaTime, const Pointer& pointer);
    // Returns to rest after the logo is shown or hidden; angle and speed are kept.
    void SetIdle() { stage_ = Stage::Idle; }

    Stage stage() const { return stage_; }
    float angle() const { return angle_; }
    float rotationSpeed() const { return rotationSpeed_; }
    bool emittingVoid() const { return emittingVoid_; }

private:
    void follow(const Pointer& pointer);
    StepResult ringStep(float deltaTime, const Pointer& pointer);

    Stage stage_ = Stage::Idle;
    float animationTime_ = 0, stageTime_ = 0;
    float angle_ = 0;
    float initialRotationAngle_ = 0, initialClickAngle_ = 0;
    float lastSpeed_ = 0;
    float lastDeltaTime_ = 0;
    float rotationSpeed_ = startSpeed;
    bool emittingVoid_ = false;
};

} // namespace menus
