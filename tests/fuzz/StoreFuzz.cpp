// libFuzzer entry: any bytes as the store's file. Opening never fails for them (a damaged file is
// moved aside, what still reads is kept), and the store then takes and keeps writes.
#include "engine/Store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
    if (!engine::Store::Open(path)) std::abort();
    (void)engine::Store::DumpJson();
    engine::Store::SetString("guest_token", "kept");
    engine::Store::Close();
    if (!engine::Store::Open(path) || engine::Store::GetString("guest_token") != "kept") std::abort();
    engine::Store::Close();
    return 0;
}
