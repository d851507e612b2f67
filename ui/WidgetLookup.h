#pragma once
#include "engine/Scene.h"

#include <string_view>

namespace ui {

// The registered widget of any kind with this key, or null: what scripts and tests point at.
engine::GameObject* FindWidget(std::string_view key);

// Lets the headless runner find widgets by key (click, text, expect).
void InstallRunnerHooks();

} // namespace ui
