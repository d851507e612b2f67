// Builds a sample of every widget kind and style over the game's start-up scene and saves a
// screenshot per screen shape: ui_gallery OUTPUT_DIR.
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/UiRect.h"
#include "shell/StartupOrder.h"
#include "ui/ButtonManager.h"
#include "ui/CameraManager.h"
#include "ui/DrawerManager.h"
#include "ui/ImageManager.h"
#include "ui/MeterManager.h"
#include "ui/ScrollPanelManager.h"
#include "ui/SliderManager.h"
#include "ui/TextManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs frames without input events. A finger put down earlier therefore stays down, which the
// pressed sample relies on.
void step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine::Engine::StepFrame({}, 1.0 / 60.0);
}

using engine::Color;
using engine::TextAlignment;
using namespace ui;

// Something for every kind and style of widget, laid out like the menus use them.
void buildGallery() {
    // the nine anchor codes: side ones stay inside the 16:9 frame on wider screens
    const char* codes[] = {"LL", "UL", "LR", "UR", "MR", "ML", "UC", "LC", "CENTER"};
    // Each code is used both as the text and as the anchor, so a label that lands in the wrong
    // corner names itself.
    for (const char* code : codes) {
        const std::string key = std::string("anchor") + code;
        engine::UiText* text =
            TextManager::CreateText(key, {0, 0}, {110, 28}, TextAlignment::MiddleCenter, code, 20, true);
        text->SetText(std::string("<b>") + code + "</b>");
        // The mark has the same anchor and size as the text, so its faint box shows the area in
        // which the text is centred.
        engine::UiImage* mark = ImageManager::CreateImage(key + "Mark", "button_square", 0, 0, 110, 28, code);
        mark->type = engine::ImageType::Sliced;
        mark->color = Color{1, 1, 1, 0.15f};
    }

    // one button per style, on a bottom drawer that slides in
    Drawer* bottom =
        DrawerManager::CreateDrawer("styleDrawer", {0, 0}, 1066, 130, Color::Clear(), "LL", "VERTICAL");
    // styles and labels are read by the same index, so the two lists must keep the same length and
    // order, and the loop's 8 and the indices tested below must follow any change.
    const char* styles[] = {"PLAY_BUTTON", "BACK_BUTTON", "ICON",    "SQUARE",
                            "ROUNDED",     "BLANK",       "DEFAULT", "CIRCLE_LARGE"};
    const char* labels[] = {"", "", "ICON", "SQUARE", "ROUNDED", "BLANK", "DEFAULT", "LARGE"};
    // Starts to the right of the 150 wide icon drawer. Round buttons are 80 wide and move x on by
    // 90, the others are 120 wide and move it by 128. The positions run 165, 255, 345, 435, 563,
    // 691, 819 and 947, which keeps the last one inside the drawer's 1066.
    float x = 165;
    for (int i = 0; i < 8; ++i) {
        const char* style = styles[i];
        // Marks the styles that get a square 80 by 80 area instead of 120 by 50.
        const bool round = i == 0 || i == 1 || i == 2 || i == 7;
        engine::UiButton* button =
            ButtonManager::CreateButton(std::string("style") + style, labels[i], x, 40, round ? 80 : 120,
                                        round ? 80 : 50, style, 18, "LL", true, nullptr);
        if (i == 4)
            ButtonManager::GetButtonText(std::string("style") + style)->color = Color{0.1f, 0.1f, 0.15f, 1};
        // The image is changed by key, which works only once CreateButton has registered the
        // button.
        if (std::string(style) == "ICON")
            ButtonManager::UpdateButtonImage(std::string("style") + style, "circle");
        // As a child of the drawer the button slides in together with it.
        bottom->AddChild(button);
        x += round ? 90 : 128;
    }
    // Opened once its buttons are in place; the slide itself happens in the frames that shoot runs
    // later.
    bottom->Open();

    // menu icons in the left bar, slots 0..2, one of them unusable
    Drawer* left = DrawerManager::CreateDrawer("iconDrawer", {0, 0}, 150, 600, Color{0, 0, 0, 0.35f}, "LL",
                                               "HORIZONTAL");
    // The call gets slot + 1, so the icons take places 1 to 3. Slot 1 is the locked one and slot 2
    // has a picture of its own.
    for (int slot = 0; slot < 3; ++slot) {
        const std::string key = "menuIcon" + std::to_string(slot);
        left->AddChild(ButtonManager::CreateMenuIcon(
            key, slot == 1 ? "LOCKED" : "ICON " + std::to_string(slot), slot == 2 ? "play_icon" : "circle",
            "LEFT", slot + 1, slot != 1, nullptr));
    }
    left->Open();

    // a column of buttons: normal, pressed (held in the run), unusable, with an image, with a meter
    ButtonManager::CreateButton("normalButton", "NORMAL", 0, 150, 260, 56, "DEFAULT", 24, "CENTER", true,
                                nullptr);
    // pressSample looks this button up by its key, so the two names must stay the same. The
    // buttons of this column are 65 apart and 56 high, which leaves gaps of 9.
    ButtonManager::CreateButton("pressedButton", "PRESSED", 0, 85, 260, 56, "SQUARE", 24, "CENTER", true,
                                nullptr);
    ButtonManager::CreateButton("disabledButton", "DISABLED", 0, 20, 260, 56, "DEFAULT", 24, "CENTER", false,
                                nullptr);
    ButtonManager::CreateButton("imageButton", "WITH IMAGE", 0, -45, 260, 56, "DEFAULT", 22, "CENTER", true,
                                nullptr);
    // Finds the button by key, so it has to follow the line that creates it; the same holds for
    // the meter below.
    ButtonManager::AddImageToButton("imageButton", "circle", 10, 0, 40, 40, "ML", Color{1, 0.8f, 0.2f, 1});
    ButtonManager::CreateButton("meterButton", "GROWING", 0, -110, 260, 56, "DEFAULT", 22, "CENTER", true,
                                nullptr);
    ButtonManager::AddMeterToButton("meterButton", 0, -18, 220, 10, "BAR", "CENTER",
                                    Color{0.3f, 0.9f, 0.4f, 1})
        ->SetPercentage(0.7f);

    // meters: bars and round ones, with texts
    Meter* bar =
        MeterManager::CreateMeter("barMeter", -40, -150, 300, 26, "BAR", "UR", Color{0.5f, 1, 0.7f, 1});
    // Slides to its value over the following frames, unlike the round meters, which are set at
    // once. The "65%" label is plain text and does not follow the meter, so the two must be
    // changed together.
    bar->SlidePercentage(0.65f, 4);
    MeterManager::AddTextToMeter("barMeter", 18, Color::White())->SetText("65%");
    const Color elements[] = {{0.5f, 0.25f, 0, 1}, {0.5f, 1, 0.7f, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}};
    // The x offsets count from the right edge: i = 0 gives -280 and i = 3 gives -40. A spacing of
    // 80 leaves 16 between meters 64 wide, and they fill to 25, 50, 75 and 100 percent from left
    // to right.
    for (int i = 0; i < 4; ++i) {
        const std::string key = "roundMeter" + std::to_string(i);
        Meter* round =
            MeterManager::CreateMeter(key, -40.0f - 80 * (3 - i), -200, 64, 64, "CIRCLE", "UR", elements[i]);
        round->SetPercentage(0.25f * static_cast<float>(i + 1));
    }

    // texts: game and menu colours, rich text, alignments
    engine::UiText* heading = TextManager::CreateText("headingText", {0, -20}, {700, 60},
                                                      TextAlignment::MiddleCenter, "UC", 44, true);
    heading->SetText("<b>ELEMORA</b> <size=24><color=#00C3EC>widget gallery</color></size>");

    // input fields: the underlined default with its placeholder, a filled password, a blank one
    TextManager::CreateInputField("nameField", "USERNAME", engine::InputContentType::Standard, -40, -300, 300,
                                  50, "UR", true);
    // The field gets a text because an empty one would show its placeholder and not how a password
    // is displayed.
    TextManager::CreateInputField("passwordField", "PASSWORD", engine::InputContentType::Password, -40, -360,
                                  300, 50, "UR", true)
        ->SetText("secret");
    // This overload takes a style name after the content type. The three fields are 60 apart and
    // 50 high.
    TextManager::CreateInputField("codeField", "", engine::InputContentType::Standard, "BLANK", -40, -420,
                                  300, 50, "UR", true)
        ->SetText("ABC123");

    // sliders: a horizontal one and a vertical one
    SliderManager::CreateHorizontalSlider("volumeSlider", 190, 150, 220, 25, "LL", nullptr, 0, 10, 7);
    SliderManager::CreateVerticalSlider("gemSlider", -20, 150, 15, 140, "LR", nullptr, 0, 100, 30);

    // a scroll panel with rows moved into it, taller than the panel
    ScrollPanel* panel =
        ScrollPanelManager::CreateScrollPanel("rowsPanel", 170, -250, 260, 170, Color::White(), "UL");
    for (int row = 0; row < 4; ++row) {
        const std::string key = "row" + std::to_string(row);
        engine::UiButton* button =
            ButtonManager::CreateButton(key, "ROW " + std::to_string(row + 1), 0, -10.0f - 55 * row, 240, 45,
                                        row % 2 ? "SQUARE" : "DEFAULT", 20, "UL", true, nullptr);
        // The second argument grows with each row: 75, 130, 185 and 240. The last row ends 220
        // below the top, so 240 leaves a margin of 20 under it, and both go beyond the panel's
        // height of 170, which gives it something to scroll.
        panel->AddToPanel(button, 20.0f + 55 * (row + 1));
    }
    // The one text here created with false as its last argument, so that both sets of text colours
    // appear in the picture.
    engine::UiText* score = TextManager::CreateText("scoreText", {-40, -90}, {300, 40},
                                                    TextAlignment::MiddleRight, "UR", 32, false);
    score->SetText("<b>12,480</b>");
    engine::UiText* rich =
        TextManager::CreateText("richText", {0, -75}, {620, 40}, TextAlignment::UpperCenter, "UC", 22, true);
    // Mixes six-digit, three-digit and lower-case colour codes with an italic word, so the markup
    // reader meets each form in one line.
    rich->SetText("Earn <color=#0FFF8F>air</color>, <color=#F00>fire</color>, <color=#00F>water</color> and "
                  "<color=#7e4100>earth</color>; <i>void</i> clears a colour.");
}

// The toolkit alone over a gradient backdrop like the default theme's, so the pictures show the
// widgets and not whichever screen the game starts on.
void buildBackdrop() {
    // The camera object is made first, then the camera manager, the backdrop and the event system,
    // and the widget managers last. All of this has to be done before buildGallery asks those
    // managers for widgets.
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>();
    engine::GameObject::Create("Cameras")->AddComponent<CameraManager>();
    engine::GameObject* panel = engine::GameObject::Create("BackgroundPanel");
    auto* renderer = panel->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Resources::LoadSprite("Sprites/blank_tile");
    renderer->material = engine::Resources::LoadMaterial("Materials/BlendMaterial");
    // The colours are set after the material is assigned; assigning it afterwards would replace
    // them with the loaded ones.
    renderer->material.SetColor("_ColorBase", {0.22f, 0.26f, 0.34f, 1});
    renderer->material.SetColor("_ColorTip", {0.42f, 0.48f, 0.58f, 1});
    panel->transform().SetLocalScale({40, 15, 1});
    panel->transform().SetPosition({2.5f, 7, 1});
    shell::CreateEventSystem();
    TextManager::Initialize();
    ImageManager::Initialize();
    ButtonManager::Initialize();
    SliderManager::Initialize();
    DrawerManager::Initialize();
    MeterManager::Initialize();
    ScrollPanelManager::Initialize();
}

// Holds a finger on the pressed sample so its pressed look shows in the picture.
std::vector<engine::InputEvent> pressSample() {
    // Returns no events if the button is missing, so the picture is still taken, just without a
    // pressed look. The rectangle's corner plus half its size gives the centre to touch.
    engine::UiButton* button = ButtonManager::GetButton("pressedButton");
    if (!button) return {};
    const engine::PixelRect r = button->gameObject().GetComponent<engine::UiRect>()->ScreenRect();
    return {
        engine::InputEvent::OfPointer(engine::InputEvent::Type::TouchDown, {r.x + r.w / 2, r.y + r.h / 2})};
}

// Builds, runs and saves the gallery for one screen size and returns whether the picture was
// written.
bool shoot(const std::filesystem::path& folder, int width, int height) {
    engine::Options options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.seed = 1;
    options.store = (folder / "gallery-store.db").string();
    std::filesystem::remove(options.store);
    engine::Engine::StartServices(options);
    engine::Graphics::OpenOffscreen(width, height);
    buildBackdrop();
    // Two frames let the new objects start up before widgets are built on them.
    step(2);
    buildGallery();
    // The touch goes down in this one frame and no release follows, so the button is still held
    // when the picture is taken 30 frames later.
    engine::Engine::StepFrame(pressSample(), 1.0 / 60.0);
    step(30); // drawers slide open, meters fill
    const std::string path =
        (folder / ("gallery-" + std::to_string(width) + "x" + std::to_string(height) + ".png")).string();
    const bool saved = engine::Graphics::SaveScreenshot(path);
    // Stopping comes after the picture, which needs the running engine, and before the store file
    // is deleted.
    engine::Engine::StopServices();
    std::filesystem::remove(options.store);
    std::printf("%s %s\n", saved ? "saved" : "NOT SAVED", path.c_str());
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "gallery";
    std::filesystem::create_directories(folder);
    // Two 16:9 sizes, a wider one and a 4:3 one. At 2560x1080 a 16:9 frame is 1920 wide, leaving
    // 320 pixels on either side, so there the side anchors can be seen to stay inside the frame.
    const std::vector<std::pair<int, int>> sizes{{1280, 720}, {1920, 1080}, {2560, 1080}, {1024, 768}};
    bool ok = true;
    // Every size is drawn even after a failure, because shoot is evaluated before ok.
    for (auto [w, h] : sizes)
        ok = shoot(folder, w, h) && ok;
    return ok ? 0 : 1;
}
