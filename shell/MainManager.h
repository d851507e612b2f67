#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <string>
#include <string_view>

namespace shell {

// The root object "Manager": decides the platform and the server, defines the element colours,
// attaches every manager in a fixed order and initialises them in a second fixed order, and makes
// the two full-screen panels in front of and behind the well. Its state is process-wide.
class MainManager : public engine::Behaviour {
public:
    static inline MainManager* instance = nullptr;

    static constexpr int BuildVersion = 3;
    static inline bool isLocal = true;
    static inline std::string currentPlatform;
    static inline std::string scoreVersion = "v0.2";
    static inline float ScreenRatio = 1.7777778f;
    static inline bool isIpad = false;
    static inline engine::Vec3 PanelSize{33, 15, 1};
    static inline std::string hostname;
    static inline engine::GameObject* backgroundPanel = nullptr;
    static inline engine::GameObject* foregroundPanel = nullptr;
    static inline engine::GameObject* eventSystem = nullptr;

    static inline engine::Color AirColor, FireColor, WaterColor, EarthColor, VoidColor;
    static inline std::string airColorString, fireColorString, waterColorString, earthColorString,
        voidColorString;

    // The development server on this machine, and the production server's base address.
    static constexpr std::string_view DevelopmentHostname = "127.0.0.1:3000";
    static constexpr std::string_view ProductionHostname = "https://play.elemora.app";

    static void SetPlatformVariables();
    // The screen's shape changed: the ratio and panel size follow it (the platform stays).
    static void FollowScreenShape();
    // No internet and not talking to the development server on this machine.
    static bool IsOffline();
    // Wipes the local store but keeps the guest identity, the platform and the score version.
    static void LogOut();

    // The start-up sequence runs when the root object is made.
    void Awake() override;
    void OnDestroy() override;

    static void initializeEventSystem();
    static void initializeForegroundPanel();

private:
    static void chooseHostname();
    static void setElementColors();
};

} // namespace shell
