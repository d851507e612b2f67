#pragma once
#include "themes/Theme.h"

#include <string>

namespace themes {

// Print colours on white: cyan, magenta, yellow and black blocks inside a well of four thin
// black lines, black texts in the theme's own font, and the black-and-white vortex for the void.
// It brings no music: whatever was installed last keeps playing.
class Theme001 : public Theme {
public:
    static inline const std::string bundlePath = "Bundles/1/";

    void updateColors() override;
    void updateBackground() override;
    void updateBlocks() override;
    void updatePreviewBlocks() override;
    void setAudio() override;
    void setPreviewAudio() override;
    void updateFont() override;

    void buildBlockWell();
};

} // namespace themes
