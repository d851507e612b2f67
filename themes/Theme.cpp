/*
 * Applies the default look and music in steps that a derived theme can override one at a time.
 * Initialize runs the steps, and most of them pass colours, sprites, fonts or tracks on to the
 * managers through static calls. The protected helpers take whatever varies between themes as
 * arguments, so an override can be little more than one call with other values. The well tiles are
 * objects the theme creates itself; they collect in blockWellTiles until Clear destroys them.
 */
#include "themes/Theme.h"

#include "economy/ElementTrailManager.h"
#include "engine/Audio.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "puzzle/BlockPairManager.h"
#include "puzzle/DestroyBlockManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/HighScoreManager.h"
#include "puzzle/PlayColors.h"
#include "shell/MainManager.h"
#include "themes/AudioManager.h"
#include "themes/TempoTable.h"
#include "ui/TextManager.h"

namespace themes {

using engine::Color;
using engine::GameObject;
using engine::Resources;
using shell::MainManager;

void Theme::Initialize(bool isPreview) {
    // This only forgets the pointers and destroys nothing, so a well built earlier by this theme
    // must go through Clear first, or its tiles stay in the scene with nothing left here to remove
    // them.
    blockWellTiles.clear();
    // Must come before updateBlocks, which reads the colour fields filled here.
    updateColors();
    updateBackground();
    updateBlocks();
    updatePreviewBlocks();
    if (isPreview)
        setPreviewAudio();
    else
        setAudio();
    updateFont();
}

std::string Theme::GameType() {
    return "STANDARD";
}

void Theme::updateColors() {
    airColor = MainManager::AirColor;
    fireColor = MainManager::FireColor;
    waterColor = MainManager::WaterColor;
    earthColor = MainManager::EarthColor;
    voidColor = MainManager::VoidColor;
    passColorsToTrails();
}

void Theme::passColorsToTrails() {
    // The order here is earth, water, fire, air, void, while updateBlocks passes earth, air,
    // water, fire. All the arguments share one type, so the compiler won't notice a mix-up.
    economy::ElementTrailManager::SetColors(earthColor, waterColor, fireColor, airColor, voidColor);
    puzzle::SetPlayColors(earthColor, waterColor, fireColor, airColor, voidColor);
}

void Theme::updateBackground() {
    // buildBlockWell isn't virtual: a theme with a well of its own must override updateBackground
    // too, or this call still builds the plain one.
    buildBlockWell();
    setPanels({0, 0, 0, 0.2f}, {0.6f, 0.6f, 0.6f, 1}, {0.4f, 0.4f, 0.4f, 1});
}

void Theme::setPanels(Color foreground, Color tip, Color base) {
    if (GameObject* panel = MainManager::foregroundPanel)
        if (auto* renderer = panel->GetComponent<engine::SpriteRenderer>()) renderer->color = foreground;
    if (GameObject* panel = MainManager::backgroundPanel)
        if (auto* renderer = panel->GetComponent<engine::SpriteRenderer>()) {
            renderer->material.SetColor("_ColorTip", tip);
            renderer->material.SetColor("_ColorBase", base);
        }
}

GameObject* Theme::addWellTile(const engine::Sprite* sprite, Color color, engine::Vec3 position,
                               engine::Vec2 size, bool tiled) {
    GameObject* tile = GameObject::Create("WellTile");
    auto* renderer = tile->AddComponent<engine::SpriteRenderer>();
    renderer->material = Resources::LoadMaterial("Materials/UnlitMaterial");
    renderer->sprite = sprite;
    renderer->color = color;
    // Tiled drawing repeats the sprite over the given size and leaves the scale alone; otherwise
    // the object's scale stretches a single copy of it.
    if (tiled) {
        renderer->drawMode = engine::SpriteDrawMode::Tiled;
        renderer->size = size;
    } else {
        tile->transform().SetLocalScale({size.x, size.y, 1});
    }
    tile->transform().SetPosition(position);
    tile->SetLayer(puzzle::BlockPairManager::kBlockLayer);
    blockWellTiles.push_back(tile);
    return tile;
}

void Theme::buildTiledWell(const engine::Sprite* sprite, Color color) {
    // With centred sprites the walls reach from y 0.5 to 13.5 and the floor from x -1.5 to 6.5,
    // which leaves an inside six units wide, from -0.5 to 5.5.
    addWellTile(sprite, color, {-1, 7, 0}, {1, 13}, true);
    addWellTile(sprite, color, {6, 7, 0}, {1, 13}, true);
    addWellTile(sprite, color, {2.5f, 0, 0}, {8, 1}, true);
}

void Theme::buildBlockWell() {
    buildTiledWell(Resources::LoadSprite("Sprites/blank_tile"), {0, 0, 0, 1});
}

void Theme::updateBlocks() {
    puzzle::BlockPairManager::ChangeBlockColors(earthColor, airColor, waterColor, fireColor);
    puzzle::DestroyBlockManager::ChangeBlockColors(earthColor, airColor, waterColor, fireColor);
    puzzle::BlockPairManager::ChangeDiamond("DEFAULT", {});
}

void Theme::setPictureBlocks(std::string_view folder, std::string_view earth, std::string_view air,
                             std::string_view water, std::string_view fire) {
    auto sprite = [folder](std::string_view name) {
        // Folder and name are joined as they stand, so the folder must end in a slash:
        // "Bundles/2/" and "earth_tile" give "Bundles/2/earth_tile". Each element gets a list of
        // one sprite.
        return std::vector<const engine::Sprite*>{
            Resources::LoadSprite(std::string(folder) + std::string(name))};
    };
    const auto earthSprites = sprite(earth), airSprites = sprite(air), waterSprites = sprite(water),
               fireSprites = sprite(fire);
    puzzle::BlockPairManager::ChangeBlockSprites(earthSprites, airSprites, waterSprites, fireSprites);
    puzzle::DestroyBlockManager::ChangeBlockSprites(earthSprites, airSprites, waterSprites, fireSprites);
}

void Theme::updatePreviewBlocks() {
    // Same x as the two walls, and half a unit above their upper ends at 13.5.
    puzzle::BlockPairManager::ChangePreviewBlockPosition({-1, 14, 0.1f}, {6, 14, 0.1f});
}

void Theme::setAudio() {
    AudioManager::SetDefaultAudio();
}

void Theme::setPreviewAudio() {
    setPreview("AudioTracks/BlockGameTrack_Preview");
}

void Theme::setTrack(std::string_view track, std::string_view tempoTableJson) {
    AudioManager::SetAudioTrack(engine::AudioClip::Load(track), engine::Json::Parse(tempoTableJson), 0);
}

void Theme::setPreview(std::string_view preview) {
    AudioManager::PlayPreviewAudio(engine::AudioClip::Load(preview));
}

void Theme::updateFont() {
    setTextLook(ui::TextManager::FontPath, {1, 1, 1, 1}, "#ffffff88", "#00C3EC");
}

void Theme::setTextLook(std::string_view scoreFont, Color textColor, std::string_view invalidColor,
                        std::string_view highlightColor) {
    // The score text may not exist when a theme is applied; its font is then skipped, while the
    // colours below are still set.
    if (engine::UiText* scoreText = ui::TextManager::GetText(puzzle::GameManager::kScoreTextKey))
        scoreText->font.assign(scoreFont);
    ui::TextManager::ChangeFontColor(textColor);
    ui::TextManager::ChangeInvalidColor(invalidColor);
    ui::TextManager::ChangeHighlightColor(highlightColor);
    puzzle::HighScoreManager::ChangeHighlightColor(std::string(highlightColor));
}

void Theme::Clear() {
    // Each tile leaves the queue as it is destroyed, so a repeated call finds none to destroy
    // twice.
    while (!blockWellTiles.empty()) {
        GameObject::Destroy(blockWellTiles.front());
        blockWellTiles.pop_front();
    }
    GameObject::Destroy(this);
}

} // namespace themes
