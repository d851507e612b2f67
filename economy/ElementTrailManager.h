#pragma once
#include "engine/Behaviour.h"
#include "engine/Material.h"

#include <deque>
#include <string_view>

namespace economy {

class VortexStream;

// The glowing trails that carry element units from cleared blocks to their counters: a
// first-in first-out pool of trail objects reused for the whole run, one material per element,
// and the units of each element still in the air (the counters show earned minus in flight, so
// a counter rises exactly when its trail lands).
class ElementTrailManager : public engine::Behaviour {
public:
    static inline ElementTrailManager* instance = nullptr;

    // An end position with this x stands for the element's counter on the game screen.
    static constexpr float CounterTarget = -123456;
    static constexpr float trailStartWidth = 0.15f;
    static constexpr float trailTime = 0.15f;

    void Awake() override;
    void OnDestroy() override;

    static VortexStream* SpawnElementTrail(std::string_view elementType, int elementAmount,
                                           engine::Vec3 startPosition, engine::Vec3 endPosition,
                                           float moveTime, bool playSound);
    static void SetColors(engine::Color earthColor, engine::Color waterColor, engine::Color fireColor,
                          engine::Color airColor, engine::Color voidColor);
    // The end of a trail's flight: its units land, its sound plays, the counters refresh.
    static void DestroyAndPool(VortexStream* stream);

    // Units of the element travelling in trails now ("air", "fire", "water", "earth", "void").
    static int InStreams(std::string_view elementType);
    static std::size_t PooledCount();
    // The sound a trail of the element makes on landing ("" for none of the five).
    static std::string_view SoundKey(std::string_view elementType);
    static const engine::Material& MaterialFor(std::string_view elementType);

    // An inactive trail object (a trail renderer with its glowing head and a VortexStream),
    // copied for every trail; the spray emitters copy it as well.
    static engine::GameObject* CreateStreamTemplate();

    engine::Material earthMaterial, waterMaterial, fireMaterial, airMaterial, voidMaterial;
    int airInStreams = 0, fireInStreams = 0, waterInStreams = 0, earthInStreams = 0, voidInStreams = 0;

private:
    VortexStream* getVortexStream(std::string_view elementType);
    int* inStreams(std::string_view elementType);

    std::deque<VortexStream*> streamQueue_;
    engine::GameObject* streamInstance_ = nullptr;
};

} // namespace economy
