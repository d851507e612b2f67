// The player hears when progress stops being saved and when it is saved again.
#include "GardenWorld.h"

#include "economy/FloatingTextManager.h"
#include "engine/UiText.h"

#include <filesystem>
#include <fstream>

namespace {

class SavingNotice : public GardenWorld {
protected:
    // Frames as the main loop runs them, the store's service included.
    static void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            engine::Store::Service();
        }
    }
};

std::string MenuLine() {
    const engine::UiText* line = economy::FloatingTextManager::MenuText();
    return line && line->gameObject().activeSelf() ? line->text() : std::string();
}

} // namespace

TEST_F(SavingNotice, AStoreThatCannotBeWrittenIsSaidOnScreenOnceAndSoIsItsReturn) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("elemora-saving-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A plain file where the store's folder should be: nothing can be written under it.
    std::ofstream(folder / "blocked") << "x";
    const std::string path = (folder / "blocked" / "store.db").string();
    EXPECT_FALSE(engine::Store::Open(path));
    engine::Store::SetLong("coins", 12);
    Play(2);
    EXPECT_EQ(MenuLine(), "Progress cannot be saved now: the game keeps it and keeps trying");

    economy::FloatingTextManager::MenuText()->gameObject().SetActive(false);
    Play(3 * 60);
    EXPECT_EQ(MenuLine(), "") << "said once, not at every try";

    // The way is clear again: the kept values reach the file, and the player hears of it.
    fs::remove(folder / "blocked");
    int frames = 0;
    while (MenuLine() != "Progress is saved again" && frames++ < 3 * 60)
        Play(1);
    EXPECT_EQ(MenuLine(), "Progress is saved again");
    EXPECT_EQ(engine::Store::UnwrittenChanges(), 0u);
    engine::Store::OpenMemory();
    fs::remove_all(folder);
}
