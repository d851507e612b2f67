#pragma once
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Mesh.h"
#include "garden/Bee.h"
#include "garden/Flower.h"
#include "garden/GroundMound.h"
#include "garden/Sunshine.h"
#include "garden/Wind.h"
#include <cstdint>

#include <string>

namespace garden {

// The garden: its scene objects (flower, mound, floor, sun, wind, bee) and the flower record,
// copied member by member into the local store, which every garden screen reads.
class GardenManager : public engine::Behaviour {
public:
    static inline GardenManager* instance = nullptr;

    // At each login with the answer's "flower" (null for an offline guest). The first call builds
    // the garden; later ones apply the record and show the garden again.
    static void Initialize(const engine::Json& flowerVars);
    // Applies a record; a null one (no record) writes the defaults. A record that cannot be read
    // or holds a number out of range changes nothing: it is logged, the player is told, and the
    // call returns false.
    static bool SetFlowerVars(const engine::Json& flowerVars);
    static bool SetFlowerVarsFromString(const std::string& text);
    static void SetDefaultFlowerVars();
    static std::string GetFlowerState();

    static void ShowGarden();
    static void HideGarden();
    // Redraws the flower from the store.
    static void ReloadFlower();

    static Flower* GetFlower();
    static Sunshine* GetSunshine();
    static Wind* GetWind();
    static GroundMound* GetGroundMound();
    static Bee* GetBee();
    static engine::GameObject* GetFlowerPlatform();

    // Frame the flower: zoomed out (the plant fills 0.6 of the view's framing) or in (0.9).
    static void ZoomOut(float zoomTime);
    static void ZoomIn(float zoomTime);

    // The height the camera frames for a plant of flowerHeight: the plant itself, or more on a
    // screen too narrow for its lean in the wind.
    static float FramedHeight(float flowerHeight, float screenPercentage, float aspect);

    static void reloadFlowerFromServer();
    static void reloadFlowerFromServerCallback(const std::string& text, const std::string& error);

    // Seconds on the device clock when the flower was last loaded.
    static double FlowerLoadTime() { return instance ? instance->flowerLoadTime_ : 0; }
    // The number of the newest request whose flower record was applied (0 before any).
    static std::uint64_t AppliedAnswer() { return instance ? instance->appliedAnswer_ : 0; }
    static bool IsInitialized() { return instance && instance->initialized_; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    static void buildGarden(const engine::Json& flowerVars);
    static void createBee();
    static void zoom(float screenPercentage, float zoomTime);

    engine::Camera* flowerCamera_ = nullptr;
    engine::Vec3 flowerCameraDefaultPosition_;
    Flower* flower_ = nullptr;
    GroundMound* groundMound_ = nullptr;
    engine::GameObject* flowerPlatform_ = nullptr;
    Sunshine* sunshine_ = nullptr;
    Wind* wind_ = nullptr;
    Bee* bee_ = nullptr;
    double flowerLoadTime_ = 0;
    // The number of the newest request whose flower record was applied (see ServerManager).
    std::uint64_t appliedAnswer_ = 0;
    bool initialized_ = false;
};

} // namespace garden
