/*
 * Turns command-line arguments into an Options value, reading them from left to right. Flags set a
 * field directly, while the other options take the following argument through the `value` helper,
 * which moves the loop's own index. The first problem stops the parse with `error` filled in and
 * no Options returned, so a caller never sees a partly filled result. When an option is repeated,
 * the last one wins.
 */
#include "engine/Options.h"

#include <charconv>

namespace engine {
namespace {
// Succeeds only if the number uses up the whole text: "12px" stops at the p and is refused, as are
// empty text, a leading space or plus sign, and numbers too large for a long. A minus sign is
// accepted, so callers check the range.
bool parseInt(const std::string& text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

std::string OptionsUsage() {
    return "usage: elemora [--headless] [--script FILE] [--record FILE] [--store PATH] [--seed N] [--size "
           "WxH]\n"
           "               [--platform NAME] [--device-model TEXT] [--offline] [--server URL]\n"
           "               [--frame-time SECONDS] [--max-fps N] [--frame-stats]\n               [--assets "
           "DIR] [--replay-answers]";
}

// The first element is already treated as an option, so `args` must not include the program name.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as it stands, even if it begins with dashes, and advances `i` so
        // the loop does not read it again as an option. `arg` was bound before that step and still
        // names the option in messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--replay-answers") {
            options.replayAnswers = true;
        } else if (arg == "--engine-demo") {
            options.engineDemo = true;
        } else if (arg == "--script") {
            if (!value(options.script)) return std::nullopt;
        } else if (arg == "--record") {
            if (!value(options.record)) return std::nullopt;
        } else if (arg == "--store") {
            if (!value(options.store)) return std::nullopt;
        } else if (arg == "--platform") {
            if (!value(options.platform)) return std::nullopt;
        } else if (arg == "--device-model") {
            if (!value(options.deviceModel)) return std::nullopt;
        } else if (arg == "--server") {
            if (!value(options.server)) return std::nullopt;
        } else if (arg == "--assets") {
            if (!value(options.assets)) return std::nullopt;
        } else if (arg == "--seed") {
            long seed = 0;
            if (!value(text)) return std::nullopt;
            // The range is checked before narrowing, so 4294967296 is refused rather than wrapping
            // to 0.
            if (!parseInt(text, seed) || seed < 0 || seed > 0xFFFFFFFFL) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--size") {
            if (!value(text)) return std::nullopt;
            auto x = text.find('x');
            long w = 0, h = 0;
            // "1280x720" splits at the first x into 1280 and 720; in "1280x720x2" the second part
            // is "720x2", which parseInt refuses. The missing-x test must come first because the
            // substr calls depend on a real position. Each side must lie in 16..16384.
            if (x == std::string::npos || !parseInt(text.substr(0, x), w) ||
                !parseInt(text.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT in pixels, such as 1280x720, not \"" + text + "\"";
                return std::nullopt;
            }
            options.width = static_cast<int>(w);
            options.height = static_cast<int>(h);
        } else if (arg == "--frame-time") {
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            double seconds = std::strtod(text.c_str(), &end);
            // Comparing `end` with the end of the text rejects trailing characters. The range is
            // written as a negated condition so that NaN, which strtod accepts and which fails
            // both comparisons, is refused too.
            if (end != text.c_str() + text.size() || !(seconds > 0 && seconds <= 1)) {
                error = "--frame-time needs seconds between 0 and 1, not \"" + text + "\"";
                return std::nullopt;
            }
            options.frameTime = seconds;
        } else if (arg == "--frame-stats") {
            options.frameStats = true;
        } else if (arg == "--max-fps") {
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            double fps = std::strtod(text.c_str(), &end);
            // Unlike --frame-time, zero is allowed here; NaN and infinity still fail the range.
            if (end != text.c_str() + text.size() || !(fps >= 0 && fps <= 1000)) {
                error = "--max-fps needs frames per second between 0 (no cap) and 1000, not \"" + text + "\"";
                return std::nullopt;
            }
            options.maxFramesPerSecond = fps;
        } else {
            // Bare words end up here as well, since there are no positional arguments.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    return options;
}

} // namespace engine
