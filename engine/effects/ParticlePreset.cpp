/*
 * Builds particle systems from JSON presets. Instantiate creates the object, gets the parsed
 * preset from a cache keyed by path and passes it to Apply, which hands the members one at a time
 * to applyMember. The small readers check the JSON before converting it and throw BadMember on a
 * mismatch; Apply turns that into false and a message. Members are written as they are met, so a
 * preset that fails halfway leaves the earlier ones set.
 */
#include "engine/ParticlePreset.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// A member that cannot be read stops the preset with this.
struct BadMember {
    std::string reason;
};

// Being noreturn, it can end a reader that must otherwise return a value. For startSize the text
// reads: "startSize" must be a number or [min, max].
[[noreturn]] void bad(std::string_view member, std::string_view expected) {
    throw BadMember{"\"" + std::string(member) + "\" must be " + std::string(expected)};
}

float number(const Json& value, std::string_view member) {
    if (!value.IsNumber()) bad(member, "a number");
    return value.AsFloat();
}

RandomRange range(const Json& value, std::string_view member) {
    if (value.IsNumber()) return value.AsFloat();
    // The two numbers are passed on in the order written; min is not compared with max.
    if (value.IsArray() && value.Size() == 2 && value[0].IsNumber() && value[1].IsNumber())
        return {value[0].AsFloat(), value[1].AsFloat()};
    bad(member, "a number or [min, max]");
}

// Reads three or four numbers starting at index from, which lets gradient pass a whole key and
// skip its time. With from 1, [0.25, 1, 0, 0] gives red, and alpha stays at the 1 preset in c.
Color color(const Json& value, std::string_view member, size_t from = 0) {
    if (!value.IsArray() || value.Size() < from + 3 || value.Size() > from + 4) bad(member, "[r, g, b, a]");
    float c[4] = {1, 1, 1, 1};
    for (size_t i = from; i < value.Size(); ++i) {
        if (!value[i].IsNumber()) bad(member, "[r, g, b, a]");
        c[i - from] = value[i].AsFloat();
    }
    return {c[0], c[1], c[2], c[3]};
}

RandomColor colorRange(const Json& value, std::string_view member) {
    // A nested array tells two colours from one: [[1, 0, 0], [0, 0, 1]] is a range, [1, 0, 0] a
    // single colour.
    if (value.IsArray() && value.Size() == 2 && value[0].IsArray())
        return {color(value[0], member), color(value[1], member)};
    return color(value, member);
}

Vec3 vector3(const Json& value, std::string_view member) {
    if (!value.IsArray() || value.Size() != 3) bad(member, "[x, y, z]");
    return {number(value[0], member), number(value[1], member), number(value[2], member)};
}

bool boolean(const Json& value, std::string_view member) {
    if (!value.IsBool()) bad(member, "true or false");
    return value.AsBool();
}

// Needs at least one [t, value] pair. Keys go to Curve in file order, and t is not checked against
// 0 to 1 here.
Curve curve(const Json& value, std::string_view member) {
    if (!value.IsArray() || value.Size() == 0) bad(member, "[[t, value], ...]");
    std::vector<Curve::Key> keys;
    for (const auto& key : value) {
        if (!key.value.IsArray() || key.value.Size() != 2) bad(member, "[[t, value], ...]");
        keys.push_back({number(key.value[0], member), number(key.value[1], member)});
    }
    return Curve(std::move(keys));
}

Gradient gradient(const Json& value, std::string_view member) {
    if (!value.IsArray() || value.Size() == 0) bad(member, "[[t, r, g, b, a], ...]");
    std::vector<Gradient::Key> keys;
    for (const auto& key : value) {
        // Only the lower bound is tested here, time plus r, g, b; color refuses a key of more than
        // five elements.
        if (!key.value.IsArray() || key.value.Size() < 4) bad(member, "[[t, r, g, b, a], ...]");
        keys.push_back({number(key.value[0], member), color(key.value, member, 1)});
    }
    return Gradient(std::move(keys));
}

// Names must match exactly, including case; anything else ends in the error that lists the
// choices.
ParticleShape shapeType(const Json& value) {
    std::string name = value.AsString();
    if (name == "point") return ParticleShape::Point;
    if (name == "circle") return ParticleShape::Circle;
    if (name == "cone") return ParticleShape::Cone;
    if (name == "sphere") return ParticleShape::Sphere;
    if (name == "box") return ParticleShape::Box;
    bad("shape.type", "one of point, circle, cone, sphere, box");
}

// Changes only the members that are named, so the rest of the shape keeps its current values. An
// unknown name is an error rather than ignored, which brings a misspelt member to light.
void applyShape(ParticleSystem::Shape& shape, const Json& value) {
    if (!value.IsObject()) bad("shape", "an object");
    for (const auto& [name, member] : value) {
        if (name == "type")
            shape.type = shapeType(member);
        else if (name == "radius")
            shape.radius = number(member, "shape.radius");
        else if (name == "angle")
            shape.angle = number(member, "shape.angle");
        else if (name == "box")
            shape.boxSize = vector3(member, "shape.box");
        else if (name == "fromEdge")
            shape.fromEdge = boolean(member, "shape.fromEdge");
        else if (name == "randomizeDirection")
            shape.randomizeDirection = number(member, "shape.randomizeDirection");
        else
            bad("shape." + std::string(name), "a known member");
    }
}

// Maps one preset member to the field of the same name. Whole-number fields such as maxParticles
// are read as floats and cut towards zero, so 12.9 becomes 12.
void applyMember(ParticleSystem& s, std::string_view name, const Json& v) {
    if (name == "duration")
        s.duration = number(v, name);
    else if (name == "looping")
        s.looping = boolean(v, name);
    else if (name == "prewarm")
        s.prewarm = boolean(v, name);
    else if (name == "playOnAwake")
        s.playOnAwake = boolean(v, name);
    else if (name == "startDelay")
        s.startDelay = range(v, name);
    else if (name == "simulationSpeed")
        s.simulationSpeed = number(v, name);
    else if (name == "startLifetime")
        s.startLifetime = range(v, name);
    else if (name == "startSpeed")
        s.startSpeed = range(v, name);
    else if (name == "startSize")
        s.startSize = range(v, name);
    else if (name == "startRotation")
        s.startRotation = range(v, name);
    else if (name == "angularVelocity")
        s.angularVelocity = range(v, name);
    else if (name == "startColor")
        s.startColor = colorRange(v, name);
    else if (name == "gravityModifier")
        s.gravityModifier = number(v, name);
    else if (name == "maxParticles")
        s.maxParticles = static_cast<int>(number(v, name));
    else if (name == "rateOverTime")
        s.rateOverTime = number(v, name);
    else if (name == "sortingOrder")
        s.sortingOrder = static_cast<int>(number(v, name));
    else if (name == "shape")
        applyShape(s.shape, v);
    else if (name == "simulationSpace") {
        if (v.AsString() == "local")
            s.simulationSpace = SimulationSpace::Local;
        else if (v.AsString() == "world")
            s.simulationSpace = SimulationSpace::World;
        else
            bad(name, "\"local\" or \"world\"");
    } else if (name == "bursts") {
        if (!v.IsArray()) bad(name, "[[time, count, cycles, interval], ...]");
        // The preset's list replaces the bursts the system had; it does not add to them.
        s.bursts.clear();
        for (const auto& b : v) {
            if (!b.value.IsArray() || b.value.Size() < 2 || b.value.Size() > 4)
                bad(name, "[[time, count, cycles, interval], ...]");
            // Cycles and interval keep the defaults of ParticleBurst when left out. [0, 30, 3,
            // 0.5] makes emitOverSpan emit 30 particles at 0, 0.5 and 1 second of the cycle, if
            // the cycle lasts that long.
            ParticleBurst burst;
            burst.time = number(b.value[0], name);
            burst.count = static_cast<int>(number(b.value[1], name));
            if (b.value.Size() > 2) burst.cycles = static_cast<int>(number(b.value[2], name));
            if (b.value.Size() > 3) burst.interval = number(b.value[3], name);
            s.bursts.push_back(burst);
        }
    } else if (name == "velocityOverLifetime") {
        // Naming one of the over-lifetime members is what switches it on; a preset has no way to
        // switch it off.
        s.velocityOverLifetime.enabled = true;
        s.velocityOverLifetime.velocity = vector3(v, name);
    } else if (name == "colorOverLifetime") {
        s.colorOverLifetime.enabled = true;
        // Multiplies the particle's own colour when drawn, so white keys leave it unchanged.
        s.colorOverLifetime.color = gradient(v, name);
    } else if (name == "sizeOverLifetime") {
        s.sizeOverLifetime.enabled = true;
        // A factor on the start size, applied in draw: 0.5 halves the quad and the stored particle
        // size stays as it was.
        s.sizeOverLifetime.size = curve(v, name);
    } else if (name == "sprite") {
        if (!v.IsString()) bad(name, "a sprite path");
        s.sprite = Resources::LoadSprite(v.AsString());
    } else {
        bad(name, "a known member");
    }
}

// The map is built on first use. std::less<> lets find take a string_view without making a string
// first.
std::map<std::string, Json, std::less<>>& cache() {
    static std::map<std::string, Json, std::less<>> presets;
    return presets;
}

// Returns a reference into the cache. Later inserts leave it valid, because map nodes do not move,
// but ClearCache ends it. A missing or invalid file is cached too, so it is logged once and not
// tried again until the cache is cleared.
const Json& load(std::string_view path) {
    auto& presets = cache();
    if (auto it = presets.find(path); it != presets.end()) return it->second;
    std::string file = AssetPath(path, ".json");
    std::ifstream in(file);
    Json preset;
    if (!in) {
        Log("particles: no preset " + std::string(path) + " (" + file + "); using a default system");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        preset = Json::Parse(text.str());
        if (preset.IsError()) {
            Log("particles: preset " + std::string(path) + " is not valid JSON (" + preset.ErrorText() +
                "); using a default system");
            // Replaces the error value, so that Instantiate finds nothing to apply and does not
            // log a second message.
            preset = Json();
        }
    }
    return presets.emplace(std::string(path), preset).first->second;
}

} // namespace

// Catches only BadMember; other exceptions pass through to the caller. error may be null and is
// left untouched on success.
bool ParticlePreset::Apply(ParticleSystem& system, const Json& preset, std::string* error) {
    try {
        if (!preset.IsObject()) bad("the preset", "an object");
        for (const auto& [name, value] : preset)
            applyMember(system, name, value);
        return true;
    } catch (const BadMember& failure) {
        if (error) *error = failure.reason;
        return false;
    }
}

// Returns the system even when the preset is missing or fails; the trouble is only logged. The
// object is named after the last part of the path, so effects/fire becomes fire.
ParticleSystem* ParticlePreset::Instantiate(std::string_view path, Transform* parent) {
    size_t slash = path.find_last_of('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    const Json& preset = load(path);
    std::string error;
    // The preset is applied after AddComponent. ParticleSystem::Start allows for this by running a
    // pre-warm requested so late, provided the system is playing and looping, its time is still 0
    // and it has no particles.
    if (!preset.IsNull() && !Apply(*system, preset, &error))
        Log("particles: preset " + std::string(path) + ": " + error);
    return system;
}

// The next Instantiate of each path reads its file again, which also gives paths that failed
// before another try.
void ParticlePreset::ClearCache() {
    cache().clear();
}

} // namespace engine
