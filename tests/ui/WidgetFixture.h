#pragma once
#include "../shell/GameWorld.h"

#include "engine/Log.h"
#include "engine/UiRect.h"
#include "shell/InitializerScript.h"
#include "ui/TextManager.h"

#include <string>
#include <vector>

// The game booted on a screen of the given size, with the log captured.
class WidgetWorld : public GameWorld {
protected:
    void Boot(int width = 1280, int height = 720) {
        engine::Device::SetScreenSize(width, height);
        shell::InitializerScript::CreateStartupScene();
        Frames(1);
        ASSERT_NE(ui::TextManager::canvas(), nullptr);
    }
    void SetUp() override {
        GameWorld::SetUp();
        listener = engine::AddLogListener([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        engine::RemoveLogListener(listener);
        GameWorld::TearDown();
    }
    // A widget's box on the canvas, in canvas units from the lower left.
    static engine::CanvasRect Box(const engine::Component* widget) {
        return widget->gameObject().GetComponent<engine::UiRect>()->canvasRect();
    }
    std::vector<std::string> log;
    int listener = 0;
};
