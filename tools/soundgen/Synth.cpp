/*
 * Makes, filters, mixes and levels buffers of mono samples, and writes them out as WAV or Ogg
 * Vorbis. The buffer functions work in place on doubles that may pass ±1 on the way; only the two
 * writers clamp, so callers level a sound last. Filters and noise sources are created afresh in
 * each call, so no state carries over from one sound to another. Both writers scale full level to
 * 32000 of 32768, which keeps music and effects equally loud.
 */
#include "Synth.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace ironlap::soundgen {

Samples noise(size_t n, uint64_t seed) {
    Rng rng(seed);
    Samples s(n);
    for (double& v : s) v = rng.bipolar();
    return s;
}

double Filter::step(double in, double hz) {
    // tan() makes the cutoff land where asked despite the sampling. It grows without bound at half
    // the sample rate, so the clamp stops at 0.45 of it, 9922.5 Hz. The coefficients are worked
    // out for each sample, which lets the cutoff move.
    const double g = std::tan(kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate);
    const double k = 1 / q_;
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // The two integrator states are updated only after v1 and v2 have been worked out from the old
    // ones, and before the switch, so every kind advances them.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (kind_) {
        case Kind::LowPass:
            return v2;
        case Kind::BandPass:
            return v1;
        case Kind::HighPass:
            break;
    }
    // High-pass is what remains of the input once the damped band and the low part are taken away.
    return in - k * v1 - v2;
}

void filter(Samples& s, Filter::Kind kind, const std::function<double(double)>& hz, double q) {
    Filter f(kind, q);
    for (size_t i = 0; i < s.size(); ++i) s[i] = f.step(s[i], hz(timeOf(i)));
}

void filterLoop(Samples& s, Filter::Kind kind, double hz, double q) {
    Filter f(kind, q);
    // This pass only settles the filter's state; its output is dropped and `s` stays as it was.
    for (double v : s) f.step(v, hz);
    for (double& v : s) v = f.step(v, hz);
}

void mix(Samples& a, const Samples& b, size_t at, double gain) {
    // New room is filled with zeros, so a start beyond the end leaves silence between.
    if (a.size() < at + b.size()) a.resize(at + b.size(), 0.0);
    for (size_t i = 0; i < b.size(); ++i) a[at + i] += gain * b[i];
}

void mixWrapped(Samples& a, const Samples& b, size_t at, double gain) {
    // The modulo below would divide by zero on an empty loop. A `b` longer than `a` wraps round as
    // often as needed.
    if (a.empty()) return;
    for (size_t i = 0; i < b.size(); ++i) a[(at + i) % a.size()] += gain * b[i];
}

void normalise(Samples& s, double peak) {
    double top = 0;
    for (double v : s) top = std::max(top, std::abs(v));
    // A silent or empty buffer is left as it is, since there is no peak to divide by.
    if (top <= 0) return;
    for (double& v : s) v *= peak / top;
}

void shape(Samples& s, const std::function<double(double)>& envelope) {
    for (size_t i = 0; i < s.size(); ++i) s[i] *= envelope(timeOf(i));
}

void fadeOut(Samples& s, double seconds) {
    const size_t n = std::min(s.size(), samplesIn(seconds));
    // Counts back from the last sample, which becomes exactly 0. With n = 4 the last four are
    // scaled by 0.75, 0.5, 0.25 and 0. A fade longer than the sound covers all of it.
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(n);
}

void startAtZeroCrossing(Samples& s) {
    size_t best = 0;
    double bestSize = 1e9;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0 && s[i] - s[i - 1] < bestSize) {
            best = i;
            bestSize = s[i] - s[i - 1];  // the gentlest crossing is the quietest place to start
        }
    // With no rising crossing `best` is still 0 and nothing turns.
    std::rotate(s.begin(), s.begin() + static_cast<ptrdiff_t>(best), s.end());
}

void saturate(Samples& s, double drive) {
    // Dividing by tanh(drive) keeps ±1 at ±1 and lifts what lies between: at drive 1.3, 0.5
    // becomes about 0.66. `drive` must not be zero.
    const double norm = std::tanh(drive);
    for (double& v : s) v = std::tanh(drive * v) / norm;
}

namespace {

int16_t pcm16(double v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : s) u16(static_cast<uint16_t>(pcm16(v)));
    return static_cast<bool>(out);
}

bool writeOgg(const std::filesystem::path& file, const Samples& s, float quality, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        error = "can't write " + file.string();
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the Vorbis encoder refuses mono at 22050 Hz";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "ironlap-soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x1A0F1A9);  // a fixed serial number: the same bytes on every run

    auto writePage = [&](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The three header packets must come first, and flushing forces them out so that audio starts
    // on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) writePage(page);

    constexpr size_t kChunk = 4096;
    size_t at = 0;
    bool done = false;
    while (!done) {
        const size_t n = std::min(kChunk, s.size() - at);
        if (n == 0) {
            // Writing zero samples marks the end and makes the encoder release what it still
            // holds; an empty `s` comes straight here.
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                buffer[0][i] = static_cast<float>(std::clamp(s[at + i], -1.0, 1.0) * (32000.0 / 32768.0));
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        // The encoder gives out a block only once it has enough input, so one chunk may yield none
        // or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    // The page that carries the end-of-stream mark is the last, and only it ends
                    // the outer loop.
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
    // Taken down in reverse order of set-up, because the block refers to `dsp` and `dsp` to
    // `info`.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    if (!out) error = "can't write " + file.string();
    return static_cast<bool>(out);
}

}  // namespace ironlap::soundgen
