#pragma once
#include "themes/Theme.h"

namespace themes {

// The default look: coloured blocks in a plain black well, the default track.
class Theme000 : public Theme {};

} // namespace themes
