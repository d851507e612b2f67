#pragma once
#include "themes/Theme.h"

#include <string>

namespace themes {

// Carved tiles in a stone well on a dark ground, with its own folk-tune track that quickens by
// six beats a minute every five speed levels.
class Theme002 : public Theme {
public:
    static inline const std::string bundlePath = "Bundles/2/";

    void updateBackground() override;
    void updateBlocks() override;
    void setAudio() override;
    void setPreviewAudio() override;

    void buildBlockWell();
};

} // namespace themes
