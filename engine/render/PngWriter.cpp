/*
 * Encodes an image as an 8-bit RGBA PNG through libpng, making the parent directory first. libpng
 * reports an error by jumping back to the setjmp, so one failure branch serves both the setup and
 * the writes.
 */
#include "engine/render/PngWriter.h"

#include "engine/Log.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

namespace engine::render {

bool WritePng(const std::string& path, const Image& image) {
    std::error_code error;
    auto parent = std::filesystem::path(path).parent_path();
    // The error_code overload does not throw; a directory that could not be made shows up as the
    // failed fopen below.
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log("screenshot: cannot write " + path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // An error in a later libpng call lands here with a nonzero result, so cleanup sits in one
    // place.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        Log("screenshot: PNG encoding failed for " + path);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png,
                      const_cast<png_bytep>(image.rgba.data() + static_cast<size_t>(y) * image.width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

} // namespace engine::render
