/*
 * Supplies its own palette, tiled well, sprites and music, while preview positions and text look
 * come from Theme. The palette reaches the trails; the blocks take their look from the sprites.
 */
#include "themes/Theme004.h"

#include "engine/Resources.h"
#include "puzzle/BlockPairManager.h"
#include "themes/TempoTable.h"

namespace themes {

void Theme004::updateColors() {
    airColor = {0, 0.725f, 0.663f, 1};
    fireColor = {0.992f, 0.467f, 0.212f, 1};
    waterColor = {0.341f, 0.512f, 0.812f, 1};
    earthColor = {0.58f, 0.349f, 0.286f, 1};
    voidColor = {1, 1, 1, 1};
    passColorsToTrails();
}

void Theme004::updateBackground() {
    setPanels({0, 0, 0, 0.2f}, {0.2f, 0.2f, 0.2f, 1}, {0, 0, 0, 1});
    buildBlockWell();
}

void Theme004::buildBlockWell() {
    buildTiledWell(engine::Resources::LoadSprite(bundlePath + "WellTile"), {1, 1, 1, 1});
}

void Theme004::updateBlocks() {
    // Names go in the order earth, air, water, fire, so "Wind01" fills the air slot.
    setPictureBlocks(bundlePath, "Earth01", "Wind01", "Water01", "Fire01");
    puzzle::BlockPairManager::ChangeDiamond("SPRITE", {engine::Resources::LoadSprite(bundlePath + "Void01")});
}

void Theme004::setAudio() {
    // The table's last segment has no real end, so it must stay the final entry.
    setTrack("AudioTracks/Hollowmere", hollowmereTempoTableJson);
}

void Theme004::setPreviewAudio() {
    setPreview("AudioTracks/Hollowmere_Preview");
}

} // namespace themes
