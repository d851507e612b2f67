// libFuzzer entry: any text as a runner script, played for a few frames with no game behind it.
// Reading it never faults; the words of a line quote and unquote back to themselves.
#include "engine/ScriptRunner.h"
#include "engine/ScriptText.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Typed text reaches the runner as UTF-8; other bytes have no JSON string to travel in.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const unsigned lead = byte(0);
        std::size_t length = 1;
        unsigned low = 0x80, high = 0xBF; // the range of the second byte
        if (lead < 0x80)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;  // no overlong forms
            if (lead == 0xED) high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned next = byte(k);
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Screenshots would write wherever the input says; every other command is played.
    std::string script;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("screenshot") != std::string::npos) continue;
        script += line + "\n";
        for (const std::string& word : engine::ScriptWords(line)) {
            if (!IsUtf8(word)) continue;
            const auto back = engine::UnquoteText(engine::QuoteText(word));
            if (!back || *back != word) std::abort();
        }
        (void)engine::OptionWords(line);
    }
    engine::ScriptRunner runner;
    runner.LoadText(script);
    std::vector<engine::InputEvent> events;
    for (int frame = 0; frame < 32 && runner.NextFrame(events); ++frame)
        events.clear();
    return 0;
}
