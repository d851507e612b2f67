#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace themes {

// The look and music of the game as a whole: well, blocks, diamond, panels, trail colours,
// fonts and text colours, and the game track. The active theme is the root object's one Theme
// component; applying another clears this one first.
class Theme : public engine::Component {
public:
    engine::Color airColor, fireColor, waterColor, earthColor, voidColor;
    // The well pieces this theme made; Clear destroys them.
    std::deque<engine::GameObject*> blockWellTiles;

    // Runs every step in order; the preview plays the theme's short recording instead of
    // installing its game track.
    void Initialize(bool isPreview);

    virtual std::string GameType();
    virtual void updateColors();
    virtual void updateBackground();
    virtual void updateBlocks();
    virtual void updatePreviewBlocks();
    virtual void setAudio();
    virtual void setPreviewAudio();
    virtual void updateFont();
    // Destroys the well pieces, then the component itself (at the end of the frame).
    virtual void Clear();

protected:
    // The plain black well of walls and floor.
    void buildBlockWell();

    // A well piece named "WellTile" on the block layer, queued for Clear.
    engine::GameObject* addWellTile(const engine::Sprite* sprite, engine::Color color, engine::Vec3 position,
                                    engine::Vec2 size, bool tiled);
    // The three pieces of a pictured well: both walls and the floor, drawn tiled.
    void buildTiledWell(const engine::Sprite* sprite, engine::Color color);
    // The panel behind the well and the one in front of it.
    static void setPanels(engine::Color foreground, engine::Color tip, engine::Color base);
    // Hands the theme's colours to the trails.
    void passColorsToTrails();
    // Pictured blocks from a theme folder, given as earth, air, water, fire sprite names.
    static void setPictureBlocks(std::string_view folder, std::string_view earth, std::string_view air,
                                 std::string_view water, std::string_view fire);
    static void setTextLook(std::string_view scoreFont, engine::Color textColor,
                            std::string_view invalidColor, std::string_view highlightColor);
    static void setTrack(std::string_view track, std::string_view tempoTableJson);
    static void setPreview(std::string_view preview);
};

} // namespace themes
