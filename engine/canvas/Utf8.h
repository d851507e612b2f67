#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::canvas {
// The code point at s[i], advancing i; malformed bytes read as U+FFFD, one byte each.
uint32_t NextCodepoint(std::string_view s, size_t& i);
void AppendUtf8(std::string& out, uint32_t codepoint);
size_t CodepointCount(std::string_view s);
} // namespace engine::canvas
