#pragma once
#include "themes/Theme.h"

#include <string>

namespace themes {

// Embers and ash: glowing element stones in a well of dark brick, warm element colours and the
// slow Hollowmere track whose last stretch never ends.
class Theme004 : public Theme {
public:
    static inline const std::string bundlePath = "Bundles/4/";

    void updateColors() override;
    void updateBackground() override;
    void updateBlocks() override;
    void setAudio() override;
    void setPreviewAudio() override;

    void buildBlockWell();
};

} // namespace themes
