// libFuzzer entry: any bytes parse to a value or an error, and an accepted text writes back to
// text that parses to the same value.
#include "engine/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Json value = engine::Json::Parse(text);
    if (value.IsError()) return 0;
    std::string written = value.Dump();
    engine::Json again = engine::Json::Parse(written);
    if (again.IsError() || again.Dump() != written) std::abort();
    for (auto [name, member] : value) {
        (void)member.AsString();
        (void)member.AsLong();
        (void)value[name].Size();
    }
    return 0;
}
