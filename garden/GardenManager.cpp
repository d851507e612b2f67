#include "garden/GardenManager.h"

#include "economy/BoostMenu.h"
#include "economy/CurrencyManager.h"
#include "engine/DeviceClock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ParticlePreset.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "garden/FlowerMenu.h"
#include "garden/GardenBackdrop.h"
#include "garden/PlantNode.h"
#include "online/FlowerRecord.h"
#include "online/ServerManager.h"
#include "shell/MenuManager.h"
#include "ui/CameraManager.h"
#include "ui/CameraZoomEffect.h"

#include <algorithm>
#include <cmath>

namespace garden {

using engine::Json;
using engine::Store;

namespace {

// Each name is both the record's member and the Store key. SetFlowerVars copies this list and
// SetDefaultFlowerVars zeroes it, so a new whole number added here is covered in both.
constexpr const char* kIntegerMembers[] = {
    "void_level", "air_level",      "fire_level",    "water_level",       "earth_level",
    "time_speed", "max_time_speed", "soil_moisture", "max_soil_moisture", "sunshine",
    "wind_speed", "humidity",       "flower_id",     "flower_age"};
// Not read from the record: these become 3 with any record and 0 without one.
constexpr const char* kBoostMaxima[] = {"air_boost_max", "fire_boost_max", "water_boost_max",
                                        "earth_boost_max"};
// How long the garden may be away before a resumed garden screen asks the server again.
constexpr double kReloadAfterSeconds = 30;
// The sun stands 800 units away: its rays are drawn at this scale to be seen there.
constexpr float kSunRayScale = 40;
// The wind's stream starts at the floor; its middle is lifted into the sky above it.
constexpr float kWindStreamLift = 260;

// Member and key are separate because they can differ: the record's "dna" is stored as
// "flower_dna".
void storeText(const Json& record, const char* member, const char* key) {
    Store::SetString(key, record[member].AsString());
}

} // namespace

void GardenManager::Awake() {
    instance = this;
}

void GardenManager::OnDestroy() {
    // An old manager destroyed after a new one has awakened must not clear the new one's pointer.
    if (instance == this) instance = nullptr;
}

// The first call builds the scene and ends zoomed out; later calls keep the objects, store the new
// record and show the garden again. Without an instance the record is dropped.
void GardenManager::Initialize(const Json& flowerVars) {
    if (!instance) return;
    if (!instance->initialized_) {
        buildGarden(flowerVars);
        return;
    }
    SetFlowerVars(flowerVars);
    ShowGarden();
    ZoomOut(0);
}

void GardenManager::buildGarden(const Json& flowerVars) {
    using engine::GameObject;
    GardenManager& self = *instance;
    // Set before ZoomOut below, since zoom returns without doing anything while there is no
    // camera.
    self.flowerCamera_ = ui::CameraManager::MainCamera();
    // The record is stored before the objects are made. flower_ is still null, so the
    // re-initialising at the end of SetFlowerVars is skipped and the flower gets its first
    // Initialize below.
    SetFlowerVars(flowerVars);
    self.flowerCameraDefaultPosition_ = ui::CameraManager::GetFlowerCameraPosition();
    // The spot the flower stands on, 2.5 below and 10 in front of the camera's flower position.
    // Mound and platform are placed from it too, so moving it moves them together.
    const engine::Vec3 p = self.flowerCameraDefaultPosition_ + engine::Vec3{0, -2.5f, 10};

    GameObject* flowerObject = GameObject::Create("Flower");
    flowerObject->transform().SetPosition(p);
    self.flower_ = flowerObject->AddComponent<Flower>();
    self.flower_->Initialize();

    GameObject* mound = engine::Primitives::CreateSphere();
    mound->transform().SetPosition(p);
    self.groundMound_ = mound->AddComponent<GroundMound>();
    self.groundMound_->Initialize();

    self.flowerPlatform_ = engine::Primitives::CreateCube("GardenFlowerPlatform");
    // For a cube one unit on a side, a height of 5 centred 2.5 below p puts the top face exactly
    // at p.y, where the flower and the mound stand.
    self.flowerPlatform_->transform().SetPosition({p.x, p.y - 2.5f, p.z});
    self.flowerPlatform_->transform().SetLocalScale({2000, 5, 2000});
    auto* floor = self.flowerPlatform_->GetComponent<engine::MeshRenderer>();
    floor->material = engine::Resources::LoadMaterial("Materials/UnlitMaterial");
    floor->material.color = {0.1f, 0.1f, 0.1f, 0.5f};
    floor->lit = false;
    floor->featherSilhouette = true; // its far edge is the horizon
    // The backdrop's lawn stands in for it on screen: it is not drawn underneath as well.
    floor->SetEnabled(false);
    engine::GameObject::Create("GardenBackdrop")
        ->AddComponent<GardenBackdrop>()
        ->Initialize(self.flowerCamera_);

    // The effects hang under objects of their own: the sun's rays are scaled up to the sun's
    // distance, the wind's stream turned to blow across the view.
    GameObject* sunObject = GameObject::Create("Sunshine");
    engine::ParticleSystem* sunRays = engine::ParticlePreset::Instantiate("Particles/Sunshine");
    sunRays->gameObject().SetName("SunRays");
    sunRays->transform().SetParent(&sunObject->transform(), false);
    sunRays->transform().SetLocalScale({kSunRayScale, kSunRayScale, kSunRayScale});
    self.sunshine_ = sunObject->AddComponent<Sunshine>();
    // The floor's renderer is handed over although it is switched off, so the platform has to be
    // built before the sun.
    self.sunshine_->Initialize(self.flowerCamera_, floor);

    GameObject* windObject = GameObject::Create("Wind");
    engine::ParticleSystem* windStream = engine::ParticlePreset::Instantiate("Particles/Wind");
    windStream->gameObject().SetName("WindStream");
    windStream->transform().SetParent(&windObject->transform(), false);
    windStream->transform().SetLocalPosition({0, kWindStreamLift, 0});
    windStream->transform().SetLocalEulerAngles({0, 90, 0});
    self.wind_ = windObject->AddComponent<Wind>();
    self.wind_->Initialize();

    createBee();
    ZoomOut(0);
    // Set last: from here on Initialize refreshes the garden instead of building a second one.
    self.initialized_ = true;
}

bool GardenManager::SetFlowerVars(const Json& flowerVars) {
    if (!instance) return false;
    // No record at all (an offline guest) is the empty garden; a record that cannot be read (cut,
    // not JSON, a member out of range) changes nothing, and the player hears of it.
    const bool absent = flowerVars.IsNull() && !flowerVars.IsError();
    if (!absent) {
        const online::AnswerCheck check = online::CheckFlowerRecord(flowerVars);
        if (!check.Ok()) {
            online::ServerAnswer::Refuse(check.Problem());
            return false;
        }
    }
    // Answers may arrive out of order: one to an earlier request than the record shown is older
    // news, and would undo what the newer one told (spending included).
    const std::uint64_t answer = online::ServerManager::AnswerNumber();
    if (answer != 0 && answer < instance->appliedAnswer_) {
        engine::Log("GARDEN: an answer older than the flower shown arrived late; it is not applied");
        return false;
    }
    instance->appliedAnswer_ = std::max(instance->appliedAnswer_, answer);
    instance->flowerLoadTime_ = engine::DeviceClock::Now();
    if (absent) {
        SetDefaultFlowerVars();
    } else {
        for (const char* member : kIntegerMembers)
            Store::SetInt(member, flowerVars[member].AsInt());
        storeText(flowerVars, "flower_data", "flower_data");
        storeText(flowerVars, "dna", "flower_dna");
        storeText(flowerVars, "flower_name", "flower_name");
        storeText(flowerVars, "flower_state", "flower_state");
        storeText(flowerVars, "fruit_type", "fruit_type");
        economy::CurrencyManager::UpdateAllCurrency(flowerVars);
        // Water the pump has poured and the server has not yet been told of stays spent.
        FlowerMenu::KeepPourSpent(answer);
        storeText(flowerVars, "powerups", "powerups");
        economy::BoostMenu::UpdatePowerupMultipliers();
        for (const char* key : kBoostMaxima)
            Store::SetInt(key, 3);
        storeText(flowerVars, "achievements", "achievements");
        storeText(flowerVars, "block_log", "block_log");
        storeText(flowerVars, "flower_data", "flower_data");
    }
    if (instance->flower_) instance->flower_->Initialize();
    return true;
}

bool GardenManager::SetFlowerVarsFromString(const std::string& text) {
    const Json record = Json::Parse(text);
    // A body without a record ("", "null") lost it: it is not an offline guest's missing one.
    if (record.IsNull() && !record.IsError()) {
        online::ServerAnswer::Refuse("flower record: the answer holds none");
        return false;
    }
    return SetFlowerVars(record);
}

// The state of a garden without a record. Members that hold JSON get "{}" and not an empty text,
// so they still parse as objects. The currencies are not touched here.
void GardenManager::SetDefaultFlowerVars() {
    for (const char* member : kIntegerMembers)
        Store::SetInt(member, 0);
    for (const char* key : {"flower_data", "flower_dna", "flower_name", "fruit_type"})
        Store::SetString(key, "");
    Store::SetString("flower_state", "UNPLANTED");
    Store::SetString("powerups", "{}");
    economy::BoostMenu::UpdatePowerupMultipliers();
    for (const char* key : kBoostMaxima)
        Store::SetInt(key, 0);
    Store::SetString("achievements", "{}");
    Store::SetString("block_log", "{}");
}

std::string GardenManager::GetFlowerState() {
    return Store::GetString("flower_state");
}

void GardenManager::ShowGarden() {
    if (!IsInitialized()) return;
    GardenManager& self = *instance;
    self.sunshine_->gameObject().SetActive(true);
    self.wind_->gameObject().SetActive(true);
    self.groundMound_->gameObject().SetActive(true);
    self.flower_->gameObject().SetActive(true);
    // HideGarden switches these objects off, so the sun and the wind are started only after they
    // have been made active again above.
    self.sunshine_->ShinePrewarm();
    self.wind_->StartWindPrewarm();
    self.groundMound_->UpdateGroundMound();
    ReloadFlower();
}

// Switches off what ShowGarden switches on. The platform, the backdrop and the bee are left as
// they are.
void GardenManager::HideGarden() {
    if (!IsInitialized()) return;
    GardenManager& self = *instance;
    self.sunshine_->gameObject().SetActive(false);
    self.wind_->gameObject().SetActive(false);
    self.groundMound_->gameObject().SetActive(false);
    self.flower_->gameObject().SetActive(false);
}

void GardenManager::ReloadFlower() {
    if (!instance) return;
    instance->flowerLoadTime_ = engine::DeviceClock::Now();
    if (instance->flower_) instance->flower_->ShowFlower();
}

Flower* GardenManager::GetFlower() {
    return instance ? instance->flower_ : nullptr;
}
Sunshine* GardenManager::GetSunshine() {
    return instance ? instance->sunshine_ : nullptr;
}
Wind* GardenManager::GetWind() {
    return instance ? instance->wind_ : nullptr;
}
GroundMound* GardenManager::GetGroundMound() {
    return instance ? instance->groundMound_ : nullptr;
}
engine::GameObject* GardenManager::GetFlowerPlatform() {
    return instance ? instance->flowerPlatform_ : nullptr;
}

// The one getter that makes what it returns; the others give null until buildGarden has run.
Bee* GardenManager::GetBee() {
    if (!instance) return nullptr;
    if (!instance->bee_) createBee();
    return instance->bee_;
}

// Uses instance without a check: both callers have made sure that there is one.
void GardenManager::createBee() {
    engine::GameObject* object = engine::GameObject::Create("Bee");
    instance->bee_ = object->AddComponent<Bee>();
    instance->bee_->Initialize();
}

void GardenManager::ZoomOut(float zoomTime) {
    zoom(0.6f, zoomTime);
}

void GardenManager::ZoomIn(float zoomTime) {
    zoom(0.9f, zoomTime);
}

void GardenManager::zoom(float screenPercentage, float zoomTime) {
    if (!instance || !instance->flowerCamera_) return;
    engine::GameObject& cameraObject = instance->flowerCamera_->gameObject();
    auto* effect = cameraObject.GetComponent<ui::CameraZoomEffect>();
    // The effect is added to the camera on the first zoom and found there by later ones.
    if (!effect) effect = cameraObject.AddComponent<ui::CameraZoomEffect>();
    // At least 1, so that an empty bed or a flower of no height still gives the camera something
    // to frame.
    const float height = std::max(instance->flower_ ? instance->flower_->GetFlowerHeight() : 0, 1.0f);
    effect->FlowerZoom(FramedHeight(height, screenPercentage, instance->flowerCamera_->aspect()),
                       screenPercentage, zoomTime);
}

float GardenManager::FramedHeight(float flowerHeight, float screenPercentage, float aspect) {
    // The view is 1.5 framed heights tall; on a screen narrow enough the plant's lean in a strong
    // wind (up to twice the sway amplitude) would reach past its sides, so the framing widens.
    const PlantState* plant = PlantNode::State();
    // Without a plant the lean is 0, needed becomes 0 and the height is returned unchanged. The
    // cap is a quarter turn, the plant lying flat; beyond it the sine would fall again and
    // understate the reach.
    const float lean = plant ? std::min(2 * plant->sway.windWaveCoefficient, 1.5707964f) : 0;
    // The sideways distance of the leaning tip, with 5% to spare.
    const float reach = flowerHeight * std::sin(lean) * 1.05f;
    // Height 4, coefficient 0.25 and percentage 0.9: the lean is 0.5 and the reach about 2.01. At
    // aspect 0.5 needed is 0.9 * 2.01 / 0.375, about 4.8, so the framing widens; at 1.78 it is
    // about 1.4 and the height of 4 stands. An aspect of 0 skips the division.
    const float needed = aspect > 0 ? screenPercentage * reach / (0.75f * aspect) : 0;
    return std::max(flowerHeight, needed);
}

void GardenManager::reloadFlowerFromServer() {
    if (!instance) return;
    instance->StartRoutine(online::ServerManager::ServerPostRequest({}, "block_game_profiles/update_flower",
                                                                    reloadFlowerFromServerCallback));
}

void GardenManager::reloadFlowerFromServerCallback(const std::string& text, const std::string& error) {
    if (!error.empty()) {
        engine::Log("ERROR RELOADING FLOWER: " + error);
        return;
    }
    // An answer that is not a record would reset the garden to nothing planted.
    if (!SetFlowerVarsFromString(text)) {
        engine::Log("ERROR RELOADING FLOWER: the server's answer is unreadable");
        return;
    }
    ReloadFlower();
    shell::MenuManager::RefreshGarden();
}

void GardenManager::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::R)) return;
    // The reload key works only on a flower screen and with the stored platform EDITOR, so
    // elsewhere the key does nothing.
    if (!shell::MenuManager::IsOnFlowerScreen() || Store::GetString("platform") != "EDITOR") return;
    engine::Log("Reloading");
    reloadFlowerFromServer();
}

void GardenManager::OnApplicationPause(bool paused) {
    if (paused || !shell::MenuManager::IsOnFlowerScreen()) return;
    // Loaded at second 100, a resume at 125 keeps the garden and one at 131 reloads it. Returning
    // to a screen outside the garden never gets this far.
    if (engine::DeviceClock::Now() - flowerLoadTime_ > kReloadAfterSeconds) reloadFlowerFromServer();
}

} // namespace garden
