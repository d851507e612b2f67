/*
 * Writes a canvas as an Ogg Vorbis file and accepts it only after decoding it and checking its
 * length and peak. WriteOgg runs the loop: encode writes a temporary file at a given gain, measure
 * decodes it, and the measured peak sets the gain of the next attempt. The gain is applied while
 * samples are copied to the encoder, so the canvas stays unscaled and every attempt starts from
 * the same source. The target path is replaced only by a file that passed both checks.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace synth {
namespace {

// Without flush, a page comes out only once libogg has gathered enough data; with flush, whatever
// is waiting is forced out. Both calls return 0 when nothing is left, which ends the loop.
void writePages(ogg_stream_state& stream, std::FILE* file, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
    }
}

void encode(const std::string& path, const Canvas& canvas, float quality, double gain) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    vorbis_info info;
    vorbis_info_init(&info);
    // The 2 is the channel count and must agree with the two buffers filled below.
    if (vorbis_encode_init_vbr(&info, 2, sampleRate, quality) != 0) {
        std::fclose(file);
        throw std::runtime_error("vorbis encoder refused the settings for " + path);
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "elemora_synth");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells logical streams in one file apart. This file has a single stream, so
    // a constant will do.
    ogg_stream_init(&stream, 0x454c4d52);

    ogg_packet header, commentHeader, codeHeader;
    // Vorbis requires these three packets first and in this order. Flushing after them makes the
    // audio start on a fresh page, as the format demands.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    writePages(stream, file, true);

    const auto& left = canvas.Left();
    const auto& right = canvas.Right();
    constexpr int64_t chunk = 4096;
    int64_t frames = canvas.Frames();
    // Takes every finished block through analysis and bitrate management into packets and pages.
    // It has to run after each vorbis_analysis_wrote call to collect the blocks which that call
    // completed.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                writePages(stream, file, false);
            }
        }
    };
    for (int64_t done = 0; done < frames; done += chunk) {
        // The last chunk may be short: 10000 frames go in as 4096, 4096 and 1808.
        int64_t count = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (int64_t i = 0; i < count; ++i) {
            buffer[0][i] = static_cast<float>(left[done + i] * gain);
            buffer[1][i] = static_cast<float>(right[done + i] * gain);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // The end of the stream: the last page's position trims the final block's padding.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    writePages(stream, file, true);
    // The block refers to the dsp state and the dsp state to the info, so they are cleared in that
    // order, with the info last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing flushes buffered data, so a full disk may show up only here.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

WrittenFile measure(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) throw std::runtime_error("cannot read back " + path);
    WrittenFile result;
    double peak = 0;
    int section = 0;
    for (;;) {
        float** channels = nullptr;
        // Float output is not clipped at full scale, so an overshoot above 0 dBFS can still be
        // measured.
        long got = ov_read_float(&file, &channels, 4096, &section);
        if (got < 0) {
            ov_clear(&file);
            throw std::runtime_error("damaged stream written to " + path);
        }
        if (got == 0) break;
        for (long i = 0; i < got; ++i) {
            peak = std::max({peak, static_cast<double>(std::abs(channels[0][i])),
                             static_cast<double>(std::abs(channels[1][i]))});
        }
        result.frames += got;
    }
    ov_clear(&file);
    // Silence has no logarithm, so it is given -200 dB, far below a usual ceiling. A peak of 0.5
    // gives about -6 dB.
    result.peakDb = peak > 0 ? 20 * std::log10(peak) : -200;
    result.bytes = static_cast<size_t>(std::filesystem::file_size(path));
    return result;
}

} // namespace

WrittenFile WriteOgg(const std::string& path, Canvas& canvas, float quality, double ceilingDb) {
    std::string partial = path + ".partial";
    double gain = 1;
    for (int attempt = 0; attempt < 6; ++attempt) {
        encode(partial, canvas, quality, gain);
        WrittenFile written = measure(partial);
        // A different length would break loops and segment timing that count on exact frames.
        if (written.frames != canvas.Frames()) {
            throw std::runtime_error(path + ": decoded " + std::to_string(written.frames) +
                                     " frames, rendered " + std::to_string(canvas.Frames()));
        }
        if (written.peakDb < ceilingDb - 0.05) {
            std::filesystem::rename(partial, path);
            return written;
        }
        // Aims 0.3 dB under the ceiling. With a ceiling of -1 and a measured peak of -0.4, the
        // change is -0.9 dB. It multiplies the old gain because the measured peak already includes
        // it.
        gain *= dbToGain(ceilingDb - 0.3 - written.peakDb);
    }
    throw std::runtime_error(path + ": peak stays above the ceiling");
}

} // namespace synth
