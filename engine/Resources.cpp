/*
 * Turns asset paths into sprites, materials and font files. Sprite requests go through one cache
 * keyed by path: the first reads the image and its optional JSON settings, cuts it into frames and
 * creates the single texture they share, and later ones return the stored entry. A missing image
 * is cached too, as a placeholder sprite. Materials are built afresh on each call, and fonts only
 * resolve to a file path. Sprite pointers and frame lists handed out last until Clear.
 */
#include "engine/Resources.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/platform/ImageFile.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace engine {
namespace {
// `frames` points into `owned`; the unique_ptrs keep each Sprite's address fixed while the vectors
// grow.
struct SheetEntry {
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<const Sprite*> frames;
};

std::map<std::string, SheetEntry, std::less<>>& sheets() {
    static std::map<std::string, SheetEntry, std::less<>> all;
    return all;
}

// Created once and shared by every sheet whose image is missing, so Clear has to leave it alive.
TextureId placeholderTexture() {
    static TextureId texture = [] {
        Image image(16, 16);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 255;
            image.rgba[i + 1] = 0;
            image.rgba[i + 2] = 255;
            image.rgba[i + 3] = 255;
        }
        return CreateTexture(std::move(image), false);
    }();
    return texture;
}

// A missing file is normal and silent, while unreadable JSON or a non-object is logged; either way
// the caller gets an object it can index by key.
nlohmann::json readSidecar(const std::string& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    nlohmann::json meta = nlohmann::json::parse(in, nullptr, false);
    if (meta.is_discarded() || !meta.is_object()) {
        Log("resource settings unreadable: " + file + "; using defaults");
        return nlohmann::json::object();
    }
    return meta;
}

float number(const nlohmann::json& value, float fallback) {
    return value.is_number() ? value.get<float>() : fallback;
}

SheetEntry& loadSheet(std::string_view path) {
    auto found = sheets().find(path);
    if (found != sheets().end()) return found->second;
    // Stored before the file is read, so a missing image is logged once and not retried until
    // Clear. Map nodes do not move, so the reference survives later inserts.
    SheetEntry& entry = sheets()[std::string(path)];
    std::string file = AssetPath(path, ".png");
    Image image = platform::ReadImageFile(file);
    if (image.width == 0) {
        Log("resource not found: " + std::string(path) + " (drawing a placeholder)");
        auto sprite = std::make_unique<Sprite>();
        sprite->name = std::string(path);
        sprite->texture = placeholderTexture();
        sprite->rect = {0, 0, 16, 16};
        sprite->pixelsPerUnit = 16;
        entry.frames.push_back(sprite.get());
        entry.owned.push_back(std::move(sprite));
        return entry;
    }
    nlohmann::json meta = readSidecar(AssetPath(path, ".json"));
    // Taken now because the image is moved into the texture below.
    int width = image.width, height = image.height;
    bool smooth = !meta.value("pixelArt", false);
    TextureId texture = CreateTexture(std::move(image), smooth);
    Sprite base;
    base.name = std::string(path);
    base.texture = texture;
    // Indexing a non-const JSON object by an absent key adds a null, which number() turns into the
    // fallback and is_array() rejects.
    base.pixelsPerUnit = number(meta["pixelsPerUnit"], 100);
    if (meta["pivot"].is_array() && meta["pivot"].size() == 2)
        base.pivot = {number(meta["pivot"][0], 0.5f), number(meta["pivot"][1], 0.5f)};
    if (meta["border"].is_array() && meta["border"].size() == 4) {
        base.borderLeft = number(meta["border"][0], 0);
        base.borderBottom = number(meta["border"][1], 0);
        base.borderRight = number(meta["border"][2], 0);
        base.borderTop = number(meta["border"][3], 0);
    }
    std::vector<PixelRect> rects;
    // An array here wins over "grid" even if it yields no frame; entries that are not four-element
    // arrays are dropped, which shifts the index of those after them.
    if (meta["frames"].is_array()) {
        for (const auto& f : meta["frames"])
            if (f.is_array() && f.size() == 4)
                rects.push_back({number(f[0], 0), number(f[1], 0), number(f[2], 0), number(f[3], 0)});
    } else if (meta["grid"].is_array() && meta["grid"].size() == 2) {
        int columns = std::max(1, meta["grid"][0].is_number_integer() ? meta["grid"][0].get<int>() : 1);
        int rows = std::max(1, meta["grid"][1].is_number_integer() ? meta["grid"][1].get<int>() : 1);
        // Cells run row by row from y = 0: a 256x128 image with grid [4, 2] has 64x64 cells, and
        // frame 5 (r = 1, c = 1) starts at (64, 64).
        float w = static_cast<float>(width) / columns, h = static_cast<float>(height) / rows;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                rects.push_back({c * w, r * h, w, h});
    }
    // Guarantees at least one frame, which front() in LoadSprite depends on.
    if (rects.empty()) rects.push_back({0, 0, static_cast<float>(width), static_cast<float>(height)});
    for (size_t i = 0; i < rects.size(); ++i) {
        auto sprite = std::make_unique<Sprite>(base);
        sprite->rect = rects[i];
        if (rects.size() > 1) sprite->name.append(1, '_').append(std::to_string(i));
        entry.frames.push_back(sprite.get());
        entry.owned.push_back(std::move(sprite));
    }
    return entry;
}
} // namespace

const Sprite* Resources::LoadSprite(std::string_view path) {
    return loadSheet(path).frames.front();
}

const std::vector<const Sprite*>& Resources::LoadSpriteSheet(std::string_view path) {
    return loadSheet(path).frames;
}

Material Resources::LoadMaterial(std::string_view path) {
    // Only the part after the last slash selects the material; the folder is ignored.
    std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    if (name == "BlendMaterial" || name == "GradientMaterial") {
        Material material = Material::Gradient();
        material.name = std::string(name);
        return material;
    }
    Material material = Material::Unlit();
    material.name = std::string(name);
    if (name != "UnlitMaterial" && name != "SpriteMaterial" && name != "GroundMaterial")
        Log("resource not found: " + std::string(path) + " (using the unlit material)");
    return material;
}

std::string Resources::FontPath(std::string_view path) {
    std::string file = AssetPath(path, ".ttf");
    if (!std::filesystem::exists(file)) Log("resource not found: " + std::string(path));
    return file;
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
    return std::filesystem::exists(AssetPath(path, extension));
}

void Resources::Clear() {
    // A sheet's frames share one texture, so destroying the first frame's covers them all.
    for (auto& [path, entry] : sheets())
        if (!entry.owned.empty() && entry.owned.front()->texture != placeholderTexture())
            DestroyTexture(entry.owned.front()->texture);
    sheets().clear();
}

} // namespace engine
