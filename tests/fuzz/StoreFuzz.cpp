// libFuzzer entry: any bytes as the store's file. A damaged file is moved aside (what still reads is
// kept) and the store then takes and keeps writes; a file SQLite refuses without calling it damage
// (a format it does not know, as a newer game's store would be) is left exactly as it was, and the
// session keeps its writes in memory.
#include "engine/Store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("elemora-store-fuzz-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const std::string path = (folder / "store.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    if (!engine::Store::Open(path)) {
        (void)engine::Store::DumpJson();
        engine::Store::SetString("guest_token", "kept");
        if (engine::Store::GetString("guest_token") != "kept") std::abort();
        engine::Store::Close();
        std::ifstream kept(path, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        if (after != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
        return 0;
    }
    (void)engine::Store::DumpJson();
    engine::Store::SetString("guest_token", "kept");
    engine::Store::Close();
    if (!engine::Store::Open(path) || engine::Store::GetString("guest_token") != "kept") std::abort();
    engine::Store::Close();
    return 0;
}
