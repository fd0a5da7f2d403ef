// Photo files in any state, measured end to end:
//  - truncations: a 24 MP photo cut short at a random moment while tavik, the thumbnail decode or
//    the editor's open reads it, each run a process of its own; a run killed by a signal is a crash;
//  - forged headers: small files claiming huge images through `tavik apply`, each one's time and
//    peak memory (the child's maximum resident size), also files whose data can't fill their claim
//    however they pad it or declare it;
//  - edits whose masks carry fills (honest, forged, or too large together) through `tavik apply -e`
//    on a small photo, each one's peak against the photo's own render;
//  - files cut short (a strip, a row, a scan missing), which tavik must render and say incomplete;
//  - files that really hold large images, decoded in a child: peak memory against the output;
//  - valid JPEGs of every coding (restart intervals, several scans, large ICC, Exif and XMP
//    segments) decoded against libjpeg's own decode, and a flat arithmetic one of 24 MP through tavik;
//  - each codec's largest compression ratio from its encoder against the decoders' limit;
//  - colours that depend on how a header is read (a steep 16-bit gamma, no PhotometricInterpretation,
//    associated alpha), through tavik against a plain twin;
//  - colours: a photo with an embedded Adobe RGB (1998) profile through the editor's decode, the
//    thumbnail decode, an export and tavik, against lcms2's own conversion of its samples to sRGB.
//
//   photo_file_probe --tavik PATH [--scratch DIR] [--truncations N]
//   photo_file_probe --write DIR   (writes every forged, cut, padded and holding file into DIR, for
//                                   runs of two builds over the same files)
//
// It ends with the goals, each met or not, and the load average.
#include <fcntl.h>
#include <lcms2.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/library/thumbnails/decode_pool.hpp"
#include "app/library/thumbnails/source.hpp"
#include "core/look/film.hpp"
#include "core/look/preset_file.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/codecs.hpp"
#include "core/photo/decode_image.hpp"
#include "core/photo/input_colour.hpp"
#include "core/photo/export/photo_export.hpp"
#include "core/photo/photo.hpp"
#include "core/photo/source.hpp"
#include "engine/context.hpp"
#include "fixtures/jpeg_encoder.hpp"
#include "edit_fill_cases.hpp"
#include "photo_file_cases.hpp"
#include "records/edit/edit.hpp"
#include "records/options/export_options.hpp"
#include "support/forged_jpeg.hpp"

// Measures photo decoding from the outside: main() builds inputs in memory, writes them to the
// scratch folder, starts a process on them and judges it by exit status, time, peak memory and
// error text. The program is also its own helper, since run() starts it again with --wrap to
// measure a command and main() starts it with --child for a single reader. Each block of main()
// prints one or more tables and adds its verdicts to one list of goals, printed at the end.
// Scratch files and run()'s temporary files are reused under the same names, so runs must stay one
// after another. The exit status is 0 even when goals are missed, so a caller has to read the last
// table.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// The temporary stream closes at the end of the statement, so the bytes have left this process
// before the next line starts a reader on the file. An existing file is emptied first, which lets
// cases of different sizes share one name.
void write_file(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
}

// Stream buffer iterators take the bytes raw, without skipping whitespace as >> would. A file that
// can't be opened gives an empty vector.
Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A JPEG without chroma subsampling.
Bytes encode_jpeg(const Bytes& rgb, std::uint32_t w, std::uint32_t h, int quality, const Bytes& icc = {},
                  bool progressive = false, bool arithmetic = false) {
    // Full chroma is fixed here so that colours at a patch's edge don't bleed through shared
    // chroma samples. The designated fields have to stay in the order JpegOptions declares them,
    // or this won't compile.
    return codec_fixtures::encode_jpeg(rgb, w, h, 3,
                                       {.quality = quality, .full_chroma = true, .progressive = progressive,
                                        .arithmetic = arithmetic, .icc = icc});
}

// The frame header's size set to rows × columns.
Bytes forged_jpeg(Bytes jpeg, std::uint16_t side) {
    // Starts after the two-byte start marker and steps from segment to segment. The bound keeps
    // all the bytes touched below, up to at + 8, inside the file. The frame header comes before
    // the first scan, so the walk stops before it could meet entropy-coded data, which has no
    // lengths to step by.
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        const std::uint8_t code = jpeg[at + 1];
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning). Taking the whole range lets one function forge baseline, progressive and
        // arithmetic files alike.
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            // After the marker (2 bytes), the length (2) and the precision (1) come the height at
            // +5 and the width at +7, both big-endian. A side of 20000 is 0x4E20, so each gets 4E
            // then 20.
            jpeg[at + 5] = jpeg[at + 7] = std::uint8_t(side >> 8);
            jpeg[at + 6] = jpeg[at + 8] = std::uint8_t(side);
            break;
        }
        // A segment's length counts its own two bytes but not the marker's, hence the extra 2: a
        // length of 0x0010 moves on by 18 bytes.
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
    }
    return jpeg;
}

// Appends the low n bytes of v, least significant first, as TIFF and BMP want: put(b, 70, 4) adds
// 46 00 00 00. Higher bytes are dropped when n is under 4, and n above 4 would shift past the
// width of v.
void put(Bytes& b, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A classic little-endian TIFF of one strip: the entries given (tag, type, value), then 16 bytes
// of data; StripOffsets and StripByteCounts are added.
Bytes tiny_tiff(std::vector<std::array<std::uint32_t, 3>> entries, const Bytes& extra = {}) {
    // The strip's offset isn't known until all the entries are counted, so tag 273 goes in with 0
    // and gets data_at when it is written below. Both additions must come before the sort and
    // before data_at is computed.
    entries.push_back({273, 4, 0});
    entries.push_back({279, 4, 16});
    // TIFF wants its directory in ascending tag order. Arrays compare by their first element
    // first, which is the tag.
    std::sort(entries.begin(), entries.end());
    Bytes b{'I', 'I', 42, 0};
    put(b, 8, 4);
    // The header takes 8 bytes, the entry count 2, each entry 12 and the link to the next
    // directory 4. The ten entries of a plain forged TIFF put the data at 8 + 2 + 120 + 4 = 134
    // and the extra bytes at 150.
    const std::uint32_t data_at = 8 + 2 + 12 * static_cast<std::uint32_t>(entries.size()) + 4;
    const std::uint32_t extra_at = data_at + 16;
    put(b, static_cast<std::uint32_t>(entries.size()), 2);
    for (auto [tag, type, value] : entries) {
        put(b, tag, 2);
        put(b, type, 2);
        // A colour map (tag 320) points at the extra bytes; chroma subsampling holds two values.
        put(b, tag == 320 ? 768 : tag == 530 ? 2 : 1, 4);
        // The value field is four bytes wide for short types too. In little-endian order a single
        // short lands in the low two bytes, where readers look for it, and two shorts packed into
        // one number land in the right order.
        put(b, tag == 273 ? data_at : tag == 320 ? extra_at : value, 4);
    }
    // A zero link ends the chain of directories, so the file has one image.
    put(b, 0, 4);
    for (int i = 0; i < 16; ++i) b.push_back(0x5A);
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

// The CRC-32 that PNG chunks use, worked bit by bit with the reflected polynomial: all ones to
// start, inverted at the end. The nine characters 123456789 give 0xCBF43926, a handy check after
// any change. No table is needed for the 17 bytes it is given here.
std::uint32_t crc(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xEDB88320 : c >> 1;
    }
    return c ^ 0xFFFFFFFF;
}

// libpng's write callback. The I/O pointer is the vector given to png_set_write_fn, so the
// encoder's output grows in memory and that vector has to outlive the write struct.
void png_append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Lets libpng write a valid 1 × 1 image, then changes just the size in its header. All the rest
// stays well formed, so what a decoder meets is the contradiction between the claimed size and the
// three bytes of pixels.
Bytes tiny_png(std::uint32_t side) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, png_append, nullptr);
    png_set_IHDR(png, info, 1, 1, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::uint8_t row[3] = {1, 2, 3};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Behind the 8-byte signature and the header chunk's length and type, the width is at 16 and
    // the height at 20, big-endian: 20000 becomes 00 00 4E 20 in both.
    for (int at : {16, 20})
        for (int k = 0; k < 4; ++k) out[at + k] = std::uint8_t(side >> (24 - 8 * k));
    // A chunk's checksum covers its type and data but not its length: 4 + 13 bytes from offset 12,
    // with the result stored at 29. Without the new checksum the file could be turned away as
    // corrupt before its size was ever weighed.
    const std::uint32_t c = crc(out.data() + 12, 17);
    for (int k = 0; k < 4; ++k) out[29 + k] = std::uint8_t(c >> (24 - 8 * k));
    return out;
}

Bytes tiny_webp(std::uint32_t side) {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    std::uint8_t* encoded = nullptr;
    // The stride is 16 pixels × 4 bytes = 64. The encoder allocates the output itself, so it is
    // copied into a vector and then handed back with WebPFree.
    const std::size_t size = WebPEncodeLosslessRGBA(rgba.data(), 16, 16, 64, &encoded);
    Bytes webp(encoded, encoded + size);
    WebPFree(encoded);
    // The RIFF header takes 12 bytes, the chunk header 8 and the lossless signature 1, so the
    // packed sizes start at 21: 14 bits of width minus one, 14 bits of height minus one, then the
    // alpha flag and the version.
    std::uint32_t bits = webp[21] | webp[22] << 8 | webp[23] << 16 | std::uint32_t{webp[24]} << 24;
    // The mask clears both sizes and keeps the top four bits, so alpha flag and version stay as
    // encoded. A side of 16383 stores 16382 in both fields. The side must be from 1 to 16384, or
    // the width would spill into the height.
    bits = (bits & ~0x0FFFFFFFu) | (side - 1) | (side - 1) << 14;
    for (int k = 0; k < 4; ++k) webp[21 + k] = std::uint8_t(bits >> (8 * k));
    return webp;
}

// Writes a bottom-up BMP with a 40-byte info header and 16 bytes of pixel data whatever its size
// says. At 24 bits and a side of 16384 the pixels would take 805,306,368 bytes.
Bytes tiny_bmp(std::uint32_t side, std::uint16_t bits, std::uint32_t compression) {
    Bytes b{'B', 'M'};
    put(b, 70, 4);
    put(b, 0, 4);
    // Pixels start after the 14-byte file header and the 40-byte info header, and for 8-bit images
    // after a palette of 256 entries of 4 bytes, which is the 1024 appended below. The two places
    // have to agree.
    put(b, 54 + (bits == 8 ? 1024 : 0), 4);
    put(b, 40, 4);
    put(b, side, 4);
    put(b, side, 4);
    put(b, 1, 2);
    put(b, bits, 2);
    put(b, compression, 4);
    // Image size, both resolutions and the two colour counts. Zero colours used means the full
    // palette of 256 at 8 bits, which matches the 1024 bytes that follow.
    for (int i = 0; i < 5; ++i) put(b, 0, 4);
    if (bits == 8) b.resize(b.size() + 1024, 0x40);
    for (int i = 0; i < 16; ++i) b.push_back(0x40);
    return b;
}

struct Forged {
    std::string name;
    Bytes bytes;
    const char* extension;
};

std::vector<Forged> forged_files() {
    // 16384 × 16384 is 268,435,456 pixels: 256 MiB in 8-bit grey, 768 MiB in 8-bit RGB and 1.5 GiB
    // in 16-bit RGB, each claimed by a file of a few hundred bytes to a few kilobytes.
    constexpr std::uint32_t side = 16384;
    // The arguments are photometric, samples per pixel, bits, sample format and compression, in
    // that order, and since all are 16-bit numbers the compiler won't notice a swap. RowsPerStrip
    // equals the height, so the whole image is claimed by the single strip tiny_tiff() writes.
    auto tiff = [&](std::uint16_t photometric, std::uint16_t spp, std::uint16_t bits, std::uint16_t format,
                    std::uint16_t compression, std::vector<std::array<std::uint32_t, 3>> more = {}) {
        std::vector<std::array<std::uint32_t, 3>> e{{256, 4, side}, {257, 4, side}, {258, 3, bits}, {259, 3, compression},
                                                    {262, 3, photometric}, {277, 3, spp}, {278, 4, side}, {339, 3, format}};
        e.insert(e.end(), more.begin(), more.end());
        // A palette image needs its colour map: 3 channels × 256 entries × 2 bytes = 1536, the 768
        // shorts tiny_tiff() declares for tag 320. Other images carry no extra bytes.
        return tiny_tiff(e, photometric == 3 ? Bytes(1536, 0x80) : Bytes{});
    };
    Bytes small_rgb(64 * 64 * 3, 120);
    std::vector<Forged> f;
    f.push_back({"BMP 24-bit", tiny_bmp(side, 24, 0), ".bmp"});
    f.push_back({"BMP RLE8", tiny_bmp(side, 8, 1), ".bmp"});
    f.push_back({"TIFF grey 8-bit", tiff(1, 1, 8, 1, 1), ".tif"});
    f.push_back({"TIFF grey 32-bit float", tiff(1, 1, 32, 3, 1), ".tif"});
    f.push_back({"TIFF RGB 8-bit", tiff(2, 3, 8, 1, 1), ".tif"});
    f.push_back({"TIFF RGB 16-bit LZW", tiff(2, 3, 16, 1, 5), ".tif"});
    f.push_back({"TIFF RGB 16-bit float deflate", tiff(2, 3, 16, 3, 8), ".tif"});
    // Tag 530 holds two shorts in one value field, here 2 and 2: chroma halved both ways.
    f.push_back({"TIFF YCbCr 8-bit", tiff(6, 3, 8, 1, 1, {{530, 3, 0x00020002}}), ".tif"});
    f.push_back({"TIFF palette 8-bit", tiff(3, 1, 8, 1, 1), ".tif"});
    f.push_back({"TIFF CMYK 8-bit", tiff(5, 4, 8, 1, 1), ".tif"});
    f.push_back({"TIFF CIELab 8-bit", tiff(8, 3, 8, 1, 1), ".tif"});
    f.push_back({"TIFF 1-bit fax", tiff(0, 1, 1, 1, 4), ".tif"});
    // One less than the other files' side because libwebp takes at most 16383 pixels a side. A
    // larger claim could be turned away for its size alone, without looking at the data.
    f.push_back({"WebP lossless", tiny_webp(side - 1), ".webp"});
    f.push_back({"PNG", tiny_png(20000), ".png"});
    // A real 64 × 64 picture whose header is then rewritten to 20000 × 20000, so tables and scan
    // are valid and the entropy data just ends far too early.
    f.push_back({"JPEG baseline", forged_jpeg(encode_jpeg(small_rgb, 64, 64, 90), 20000), ".jpg"});
    f.push_back({"JPEG progressive", forged_jpeg(encode_jpeg(small_rgb, 64, 64, 90, {}, true), 20000), ".jpg"});
    // Noise: a flat picture's rows past its data repeat, and it opens as the flat photo it is.
    Bytes small_noise(64 * 64 * 3);
    // The fixed seed gives the same bytes on each run, so results of two builds can be compared.
    std::minstd_rand random(8);
    for (auto& v : small_noise) v = std::uint8_t(random());
    f.push_back({"JPEG arithmetic", forged_jpeg(encode_jpeg(small_noise, 64, 64, 90, {}, false, true), 20000), ".jpg"});
    return f;
}

// What one child run came to. For measured runs status and peak belong to the command itself,
// while seconds also take in the short start of the wrapper around it.
struct Ran {
    int status = 0;  // exit status, or -signal
    double seconds = 0;
    double peak_mib = 0;
    std::string err;
};

// Runs `argv` and writes its exit status (or -signal) and peak memory in KiB to `out`. Spawned
// fresh, so that its child's peak counts from this small process rather than from the probe's
// own (a child made with vfork starts its count from its parent's).
int wrap(const char* out, char** argv) {
    // argv[0] is used as a path, with no search through PATH, so the command has to be given as
    // one. If it can't be started the function returns 127 and writes no result file, which run()
    // relies on.
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return 127;
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    // The two numbers are read back by run() in this order. The wrapper itself exits 0 even when
    // the command failed or was killed, because the command's fate is told by this file and not by
    // the wrapper's status. A command killed by signal 11 writes -11.
    std::ofstream(out) << (WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status)) << ' ' << usage.ru_maxrss;
    return 0;
}

// Runs the command, its standard error kept; `before_wait` runs while it does (a truncation).
// Measured runs go through wrap(), which costs a start of this program.
Ran run(const std::vector<std::string>& args, const std::function<void()>& before_wait = {}, bool measured = true) {
    // The process id keeps two probes running side by side apart. Within one probe all runs share
    // these two names, so run() can't be called from several threads at once.
    const fs::path err_file = fs::temp_directory_path() / fmt::format("photo-file-probe-{}.err", ::getpid());
    const fs::path rusage_file = fs::temp_directory_path() / fmt::format("photo-file-probe-{}.rusage", ::getpid());
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is thrown away so that a child's text can't break the tables printed here.
    // Standard error goes to a file rather than a pipe, so a child that says a lot never blocks
    // while nobody reads.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The link leads to the running executable whatever the working directory or the name it was
    // started by.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> command = args;
    // Puts the program, --wrap and the result file ahead of the command. In the new process main()
    // then finds the file at argv[2] and the command from argv[3] on.
    if (measured) command.insert(command.begin(), {self, "--wrap", rusage_file.string()});
    // These pointers refer to the strings inside command, so it must be complete before they are
    // taken and stay unchanged until the process is started. The list ends with a null pointer, as
    // posix_spawn requires.
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Taken before the start, so process creation and loading count towards the time.
    const auto start = Clock::now();
    pid_t pid = 0;
    Ran ran;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        ran.status = 127;
        return ran;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (before_wait) before_wait();
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    ran.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ran.peak_mib = usage.ru_maxrss / 1024.0;
    // An exit status of 1 stays 1 and death by signal 11 becomes -11, so a negative status always
    // means a crash and can't be confused with a refusal.
    ran.status = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
    if (measured) {
        long kib = 0;
        // Replaces the wrapper's own status and peak by the command's. If the wrapper couldn't
        // start the command there is no file, the reads fail before touching their targets, and
        // status keeps the wrapper's 127 with a peak of 0.
        std::ifstream(rusage_file) >> ran.status >> kib;
        ran.peak_mib = kib / 1024.0;
        fs::remove(rusage_file);
    }
    const Bytes err = read_file(err_file);
    ran.err.assign(err.begin(), err.end());
    fs::remove(err_file);
    return ran;
}

// The error's deepest cause (the decoder's words), or its first line.
std::string said(const std::string& text) {
    // The fallback when no line is indented: the first line, or the whole text when it has no
    // newline. Empty text gives an empty result.
    std::string last = text.substr(0, text.find('\n'));
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        const auto start = line.find_first_not_of(' ');
        // Causes are the indented lines, so blank lines and lines that start at the margin are
        // passed over. The last indented one wins, being the deepest.
        if (start == std::string::npos || start == 0) continue;
        line = line.substr(start);
        // Drops a cause's number: in "    1: bad header" the indent goes first, then the first
        // character that isn't a digit is the colon itself, leaving "bad header". "size 5: too
        // large" keeps its text, because a letter comes before its colon.
        if (const auto colon = line.find(": "); colon != std::string::npos && line.find_first_not_of("0123456789") == colon)
            line = line.substr(colon + 2);
        last = line;
    }
    return last;
}

// --- the three readers, each as a child run of this program

int child(const std::string& kind, const fs::path& path) {
    // The exit status tells success (0) from an orderly refusal (1). A crash needs no code here,
    // because the parent sees the signal that killed the process.
    if (kind == "decode") return vantrel_core::photo::decode_image(path) ? 0 : 1;
    if (kind == "thumbnail") {
        vantrel::library::thumbnails::DecodePool pool(2);
        auto decoded = vantrel::library::thumbnails::source::decode(path, std::nullopt, std::nullopt, pool, 512, nullptr);
        return decoded ? 0 : 1;
    }
    // The editor's way in. It has no test of its own, so a misspelt kind ends up here as well.
    auto source = vantrel_core::photo::Source::load(path, {});
    return source ? 0 : 1;
}

// --- colours

Bytes adobe_rgb_profile() {
    // White point D65 and the three primaries as xy chromaticities, with a pure gamma of 563/256 =
    // 2.19921875 for all three channels. The profile is built here so that no profile file is
    // needed.
    const cmsCIExyY d65{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p = cmsCreateRGBProfile(&d65, &primaries, curves);
    // The profile keeps its own copy of the curve, so the curve can go before the profile is
    // saved.
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    // The first call, with no buffer, just reports the size needed. The second fills a vector of
    // that size.
    cmsSaveProfileToMem(p, nullptr, &size);
    Bytes bytes(size);
    cmsSaveProfileToMem(p, bytes.data(), &size);
    cmsCloseProfile(p);
    return bytes;
}

// Sixteen squares of 64 pixels in rows of four make a 256 × 256 picture. The number of colours
// below has to stay patches_across squared: fewer would let the drawing loop read past the table.
constexpr std::uint32_t patch = 64, patches_across = 4;
constexpr std::array<std::array<std::uint8_t, 3>, 16> patch_colours{{
    {230, 30, 30}, {30, 200, 40}, {40, 50, 220}, {240, 220, 40}, {40, 210, 220}, {210, 40, 200}, {128, 128, 128},
    {250, 250, 250}, {12, 12, 12}, {180, 120, 90}, {90, 140, 60}, {60, 90, 160}, {255, 0, 0}, {0, 255, 0},
    {0, 0, 255}, {200, 170, 150},
}};

// The largest difference, over the patches' centres, between 8-bit RGBA pixels and the expected.
int largest_difference(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t scale_num, std::uint32_t scale_den,
                       const std::vector<std::array<std::uint8_t, 3>>& expected) {
    // Samples one pixel per patch, at its centre, where neither JPEG blocks nor resizing mix in a
    // neighbour's colour. The alpha byte is stepped over but not compared.
    int most = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Centres are worked out in the full-size picture and then scaled, multiplying before the
        // integer division. In a thumbnail of 128 over 256, patch 5 sits in column 1 and row 1, so
        // its centre at 96 becomes 96 × 128 / 256 = 48.
        const std::uint32_t x = ((i % patches_across) * patch + patch / 2) * scale_num / scale_den;
        const std::uint32_t y = ((i / patches_across) * patch + patch / 2) * scale_num / scale_den;
        // Assumes four bytes a pixel and rows with no padding between them, so callers have to
        // pass RGBA and the image's real width.
        const std::uint8_t* p = rgba + (std::size_t{y} * width + x) * 4;
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(p[c]) - int(expected[i][c])));
    }
    return most;
}

// One line of the closing table: what is asked, the figure reached as text, and whether that is
// good enough. The text isn't read back, so the verdict has to be worked out beside it.
struct Goal {
    std::string name;
    std::string figure;
    bool met;
};

}  // namespace

// Every file of the forged, unfillable, hiding, cut-short, holding and opening cases, each as
// NNN-kind.ext, with a list of their names.
int write_cases(const fs::path& folder) {
    fs::create_directories(folder);
    // The case builders get a working folder inside the target. It is removed at the end, which
    // leaves just the cases and their list.
    const fs::path scratch = folder / ".work";
    fs::create_directories(scratch);
    std::ofstream list(folder / "cases.txt");
    // The counter runs on across the kinds, so names are unique and sort in the order of the list:
    // 000-forged.bmp comes first. The order of the calls below therefore fixes the names, and two
    // folders compare by name only if both were written with the same order.
    int n = 0;
    // Hides the byte-appending put() above for the rest of this function.
    const auto put = [&](const char* kind, const std::string& name, const Bytes& bytes, const char* extension) {
        const std::string file = fmt::format("{:03}-{}{}", n++, kind, extension);
        write_file(folder / file, bytes);
        list << file << "\t" << name << "\n";
    };
    for (const Forged& f : forged_files()) put("forged", f.name, f.bytes, f.extension);
    // By its declaration this list already includes the files of hiding(), so those get no call of
    // their own.
    for (const auto& f : photo_file_cases::unfillable(scratch)) put("unfillable", f.name, f.bytes, f.extension);
    for (const auto& f : photo_file_cases::cut_short(scratch)) put("cut", f.name, f.bytes, f.extension);
    for (const auto& f : photo_file_cases::holding(scratch)) put("holding", f.name, f.bytes, f.extension);
    for (const auto& o : photo_file_cases::opening(scratch)) put("opening", o.file.name, o.file.bytes, o.file.extension);
    fs::remove_all(scratch);
    return 0;
}

int main(int argc, char** argv) {
    fs::path scratch = "/tmp/vantrel-photo-file-probe";
    fs::path tavik;
    // Shared out in turn among three readers: 50 gives tavik 17 runs, the thumbnail decode 17 and
    // the editor's open 16.
    int truncations = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The helper modes return from inside the loop, before --tavik is asked for, because the
        // processes started with them don't pass it on.
        if (a == "--child" && i + 2 < argc) return child(argv[i + 1], argv[i + 2]);
        // The rest of the arguments become the command as they stand. argv ends with a null
        // pointer by the language's rules, so this tail is already a valid list for posix_spawn.
        if (a == "--wrap" && i + 2 < argc) return wrap(argv[i + 1], argv + i + 2);
        if (a == "--scratch" && i + 1 < argc) scratch = argv[++i];
        else if (a == "--tavik" && i + 1 < argc) tavik = argv[++i];
        else if (a == "--truncations" && i + 1 < argc) truncations = std::stoi(argv[++i]);
        else if (a == "--write" && i + 1 < argc) return write_cases(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: photo_file_probe --tavik PATH [--scratch DIR] [--truncations N]\n");
            return 2;
        }
    }
    if (tavik.empty()) {
        std::fprintf(stderr, "usage: photo_file_probe --tavik PATH [--scratch DIR] [--truncations N]\n");
        return 2;
    }
    ::setenv("IRISEL_ALLOW_SOFTWARE_ADAPTER", "1", 0);
    fs::create_directories(scratch);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<Goal> goals;

    // Truncations.
    {
        constexpr std::uint32_t w = 6000, h = 4000;
        Bytes rgb(std::size_t{w} * h * 3);
        std::minstd_rand noise(3);
        // A slope from left to right, 0 to 249, with noise of 0 to 31 on top. The noise gives the
        // encoder plenty to store, so the file is large and its decode lasts long enough to be cut
        // into. Sums over 255 wrap, which does no harm as the picture's content isn't checked.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t((i / 3 % w) / 24 + (noise() & 31));
        const Bytes photo = encode_jpeg(rgb, w, h, 92);
        const fs::path path = scratch / "cut.jpg";
        // A generator of its own with a fixed seed, so delays and lengths repeat from run to run.
        // How far a child has got when the cut comes still depends on the machine.
        std::minstd_rand random(17);
        const char* readers[] = {"tavik", "thumbnail", "editor"};
        int runs[3] = {}, crashes[3] = {}, refused[3] = {}, rendered[3] = {};
        std::string crash_signals;
        for (int i = 0; i < truncations; ++i) {
            const int r = i % 3;
            // Written again each time, because the last run left the file cut short.
            write_file(path, photo);
            // tavik decodes while it sets up the GPU; the other two start decoding at once.
            const auto delay = std::chrono::microseconds(random() % (r == 0 ? 150000 : 60000));
            // Keeps between 0.05 and 0.949 of the file, so something is always lost and a header's
            // worth of data always remains.
            const off_t length = static_cast<off_t>(photo.size() * (0.05 + (random() % 900) / 1000.0));
            std::vector<std::string> args = r == 0 ? std::vector<std::string>{tavik.string(), "apply", path.string(), "-o",
                                                                              (scratch / "cut-out.jpg").string()}
                                                   : std::vector<std::string>{self, "--child", readers[r], path.string()};
            // Not measured, so no wrapper starts in between: its start would use up part of the
            // delay, and the child would be cut earlier in its work than the delay says.
            const Ran ran = run(
                args,
                [&] {
                    std::this_thread::sleep_for(delay);
                    ::truncate(path.c_str(), length);
                },
                false);
            ++runs[r];
            // A file that shrinks under its reader may rightly be rendered or refused, so both are
            // merely counted. Just a death by signal counts against the goal.
            if (ran.status < 0) {
                ++crashes[r];
                crash_signals += fmt::format(" {}:{}", readers[r], -ran.status);
            } else if (ran.status == 0) {
                ++rendered[r];
            } else {
                ++refused[r];
            }
        }
        std::printf("Truncations of a 24 MP JPEG (%.1f MB) 0-150 ms (tavik) or 0-60 ms into the run, cut to 5-95 %%\n",
                    photo.size() / 1e6);
        std::printf("| reader | runs | crashes | refused | decoded |\n|---|---|---|---|---|\n");
        int total_crashes = 0;
        for (int r = 0; r < 3; ++r) {
            std::printf("| %s | %d | %d | %d | %d |\n", readers[r], runs[r], crashes[r], refused[r], rendered[r]);
            total_crashes += crashes[r];
        }
        if (!crash_signals.empty()) std::printf("crashes:%s\n", crash_signals.c_str());
        goals.push_back({fmt::format("0 crashes across {} truncations", truncations), fmt::format("{} crashes", total_crashes),
                         total_crashes == 0});
    }

    // Forged headers.
    {
        std::printf("\nForged headers through tavik apply\n| file | bytes | status | time | peak memory | said |\n|---|---|---|---|---|---|\n");
        double slowest = 0, largest = 0;
        bool all_refused = true;
        auto files = forged_files();
        // The built-in forgeries and the unfillable files go through one loop and share its
        // limits. The bytes can be moved out because the returned list is not used again.
        for (auto& u : photo_file_cases::unfillable(scratch)) files.push_back({u.name, std::move(u.bytes), u.extension});
        for (const Forged& f : files) {
            const fs::path file = scratch / fmt::format("forged{}", f.extension);
            write_file(file, f.bytes);
            const Ran ran = run({tavik.string(), "apply", file.string(), "-o", (scratch / "forged-out.jpg").string()});
            std::printf("| %s | %zu | %d | %.2f s | %.0f MiB | %s |\n", f.name.c_str(), f.bytes.size(), ran.status, ran.seconds,
                        ran.peak_mib, said(ran.err).c_str());
            slowest = std::max(slowest, ran.seconds);
            largest = std::max(largest, ran.peak_mib);
            // A refusal is exit status 1 exactly. A render (0), a crash (negative) or a command
            // that couldn't start (127) each spoil the goal, however fast they were.
            all_refused = all_refused && ran.status == 1;
        }
        goals.push_back({"forged headers and unfillable data refused within 1 s", fmt::format("slowest {:.2f} s{}", slowest, all_refused ? "" : ", not all refused"),
                         slowest < 1 && all_refused});
        goals.push_back({"forged headers under 300 MiB peak", fmt::format("largest {:.0f} MiB", largest), largest < 300});
    }

    // Edits with mask fills.
    {
        const fs::path photo = scratch / "edit-photo.jpg";
        Bytes rgb(96 * 64 * 3);
        // Twice the column plus the row, the same in all three channels: at most 2 × 95 + 63 =
        // 253, so the grey slope never wraps.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t(i / 3 % 96 * 2 + i / 3 / 96);
        write_file(photo, encode_jpeg(rgb, 96, 64, 90));
        std::printf("\nEdits with mask fills through tavik apply -e on a 96 × 64 photo\n"
                    "| edit | bytes | status | time | peak memory | above no edit | said |\n|---|---|---|---|---|---|---|\n");
        // -1 means not measured yet. The first edit in the list supplies the photo's own peak, so
        // edits() has to begin with the case that adds no fill. Reordering that list would shift
        // all the differences.
        double own = -1, worst_above = 0, slowest_refusal = 0;
        bool as_meant = true;
        for (const auto& e : edit_fill_cases::edits()) {
            const fs::path file = scratch / "edit.json";
            write_file(file, Bytes(e.text.begin(), e.text.end()));
            const Ran ran = run({tavik.string(), "apply", photo.string(), "-e", file.string(), "-o", (scratch / "edit-out.jpg").string()});
            if (own < 0) own = ran.peak_mib;
            const double above = ran.peak_mib - own;
            std::printf("| %s | %zu | %d | %.2f s | %.0f MiB | %+.0f MiB | %s |\n", e.name.c_str(), e.text.size(), ran.status,
                        ran.seconds, ran.peak_mib, above, ran.status == 0 ? "" : said(ran.err).c_str());
            // Edits of a million bytes or more are shown in the table but left out of this figure,
            // since the goal is about small files that ask for much memory.
            if (e.text.size() < 1000000) worst_above = std::max(worst_above, above);
            if (e.refused) slowest_refusal = std::max(slowest_refusal, ran.seconds);
            // Each edit says whether it should be refused. Refusing an honest one fails the goal
            // just as rendering a forged one does.
            as_meant = as_meant && ran.status == (e.refused ? 1 : 0);
        }
        goals.push_back({"edits under 1 MB at most 300 MiB above the photo's own render", fmt::format("worst {:+.0f} MiB", worst_above),
                         worst_above <= 300});
        goals.push_back({"forged or too large fills refused within 1 s, honest ones rendered",
                         fmt::format("slowest refusal {:.2f} s{}", slowest_refusal, as_meant ? "" : ", not all as meant"),
                         slowest_refusal < 1 && as_meant});
    }

    // Files cut short.
    {
        std::printf("\nFiles cut short through tavik apply\n| file | bytes | status | time | peak memory | incomplete |\n|---|---|---|---|---|---|\n");
        // In this block the name hides the function said() above, so the error text can't be
        // shortened with it here.
        int said = 0, files = 0;
        for (const auto& f : photo_file_cases::cut_short(scratch)) {
            const fs::path file = scratch / fmt::format("cut{}", f.extension);
            write_file(file, f.bytes);
            const Ran ran = run({tavik.string(), "apply", file.string(), "-o", (scratch / "cut-out.jpg").string()});
            // Both are needed: a render that finished, and the notice in the error text. The
            // phrase is matched word for word here and in later blocks, so a change to tavik's
            // wording has to be made here too.
            const bool incomplete = ran.status == 0 && ran.err.find("is incomplete") != std::string::npos;
            std::printf("| %s | %zu | %d | %.2f s | %.0f MiB | %s |\n", f.name.c_str(), f.bytes.size(), ran.status, ran.seconds,
                        ran.peak_mib, incomplete ? "yes" : "no");
            ++files;
            said += incomplete;
        }
        goals.push_back({"every file cut short renders and is said incomplete", fmt::format("{} of {}", said, files), said == files});
    }

    // Files that really hold their images.
    {
        std::printf("\nFiles that hold large images, decoded alone\n| file | bytes | status | time | peak memory | output | peak / (2 × output + 256 MiB) |\n|---|---|---|---|---|---|---|\n");
        double worst = 0;
        bool all = true;
        for (const auto& f : photo_file_cases::holding(scratch)) {
            const fs::path file = scratch / fmt::format("holds{}", f.extension);
            write_file(file, f.bytes);
            // Runs the plain decode in a child of its own, so the peak is the decoder's, without
            // tavik's rendering or what this process has already used.
            const Ran ran = run({self, "--child", "decode", file.string()});
            const double output = f.decoded_bytes / 1048576.0;
            // The fixed 256 MiB leaves room for the process itself and for small images. An output
            // of 768 MiB is allowed 1792 MiB, so a peak of 896 MiB gives a share of 0.50, and
            // anything over 1 misses the goal.
            const double share = ran.peak_mib / (2 * output + 256);
            std::printf("| %s | %zu | %d | %.2f s | %.0f MiB | %.0f MiB | %.2f |\n", f.name.c_str(), f.bytes.size(), ran.status, ran.seconds,
                        ran.peak_mib, output, share);
            worst = std::max(worst, share);
            all = all && ran.status == 0;
        }
        goals.push_back({"files that hold their images decode within 2 × output + 256 MiB",
                         fmt::format("worst {:.2f} of it{}", worst, all ? "" : ", not all decoded"), all && worst <= 1});
    }

    // Files that open whole through tavik; old-style JPEG TIFFs against libjpeg's decode of the
    // JPEG each holds (chroma repeated over its pixels, as libtiff hands it), through the editor's
    // decoder.
    {
        std::printf("\nFiles that open whole through tavik apply\n| file | bytes | status | time | peak memory | incomplete | against libjpeg |\n|---|---|---|---|---|---|---|\n");
        int whole = 0, files = 0, worst = 0;
        for (const auto& o : photo_file_cases::opening(scratch)) {
            const fs::path file = scratch / fmt::format("opens{}", o.file.extension);
            write_file(file, o.file.bytes);
            const Ran ran = run({tavik.string(), "apply", file.string(), "-o", (scratch / "opens-out.jpg").string()});
            const bool incomplete = ran.err.find("is incomplete") != std::string::npos;
            std::string against = "";
            // Cases without a JPEG of their own, such as the PNG, have nothing to be compared
            // with. Their column stays empty and they count towards opening whole alone.
            if (!o.jpeg.empty()) {
                std::uint32_t rw = 0, rh = 0;
                const Bytes reference = codec_fixtures::libjpeg_rgba(o.jpeg, 1, rw, rh, false);
                auto decoded = vantrel_core::photo::decode_image(file);
                // Starts at the worst value, so a failed decode or a wrong size misses the goal
                // instead of passing unseen. The size check also keeps the loop below inside the
                // reference.
                int most = 255;
                if (decoded && decoded->image.width == rw && decoded->image.height == rh) {
                    const auto rgba = vantrel_core::image::to_rgba8(decoded->image);
                    const auto& got = rgba.as<std::uint8_t>();
                    most = 0;
                    for (std::size_t i = 0; i < got.size(); ++i)
                        if (i % 4 != 3) most = std::max(most, std::abs(int(got[i]) - int(reference[i])));
                }
                against = fmt::format("{} levels", most);
                worst = std::max(worst, most);
            }
            std::printf("| %s | %zu | %d | %.2f s | %.0f MiB | %s | %s |\n", o.file.name.c_str(), o.file.bytes.size(), ran.status,
                        ran.seconds, ran.peak_mib, incomplete ? "yes" : "no", against.c_str());
            ++files;
            whole += ran.status == 0 && !incomplete;
        }
        goals.push_back({"valid old-style JPEG TIFFs, a PNG's data after its rows and 100 scans open whole",
                         fmt::format("{} of {}", whole, files), whole == files});
        goals.push_back({"old-style JPEG TIFFs within 1 level of libjpeg", fmt::format("worst {} levels", worst), worst <= 1});
    }

    // Valid JPEGs against libjpeg, through the editor's decoder.
    {
        constexpr std::uint32_t w = 1536, h = 1024;
        Bytes rgb(std::size_t{w} * h * 3);
        std::minstd_rand random(6);
        // Two slopes and noise, wrapping past 255, so that the picture has detail in both
        // directions and a block decoded wrongly or out of place shows.
        for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = std::uint8_t((i / 3 % w) / 8 + (i / 3 / w) / 6 + (random() & 31));
        // An ICC profile of about 100 KB (tabulated curves), in two APP2 segments.
        Bytes icc;
        {
            std::vector<cmsUInt16Number> table(16384);
            // Samples the curve x to the power 2.2 at 16384 points. Dividing by 16383 makes the
            // last one exactly 65535, so white stays white.
            for (std::size_t i = 0; i < table.size(); ++i) table[i] = cmsUInt16Number(std::lround(65535 * std::pow(i / 16383.0, 2.2)));
            cmsToneCurve* curve = cmsBuildTabulatedToneCurve16(nullptr, cmsUInt32Number(table.size()), table.data());
            cmsToneCurve* curves[3] = {curve, curve, curve};
            const cmsCIExyY d65{0.3127, 0.3290, 1};
            const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
            cmsHPROFILE p = cmsCreateRGBProfile(&d65, &primaries, curves);
            cmsFreeToneCurve(curve);
            cmsUInt32Number size = 0;
            cmsSaveProfileToMem(p, nullptr, &size);
            icc.resize(size);
            cmsSaveProfileToMem(p, icc.data(), &size);
            cmsCloseProfile(p);
        }
        // An Exif block of 60 KB (a TIFF header, an empty directory, then filler) and an XMP packet of 40 KB.
        Bytes exif = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // Directory offset 8 leads to a directory of no entries with no successor, and the padding
        // after it is ignored. The total of 61,440 bytes still fits one segment, whose length
        // field ends at 65,535.
        exif.resize(60 << 10, 0x20);
        const auto with_xmp = [](Bytes jpeg) {
            const std::string head = "http://ns.adobe.com/xap/1.0/";
            // The marker, then two bytes for the length, which is filled in once the segment is
            // complete.
            Bytes segment = {0xFF, 0xE1, 0, 0};
            segment.insert(segment.end(), head.begin(), head.end());
            // The namespace name is an identifier that ends with a zero byte; the packet starts
            // right behind it.
            segment.push_back(0);
            const std::string packet = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>";
            segment.insert(segment.end(), packet.begin(), packet.end());
            segment.resize(segment.size() + (40 << 10), ' ');
            // The length leaves out the marker's two bytes but counts its own, and is stored
            // big-endian. With the 40,960 spaces it stays well below the 65,535 that two bytes can
            // hold.
            const std::size_t length = segment.size() - 2;
            segment[2] = std::uint8_t(length >> 8), segment[3] = std::uint8_t(length);
            // Goes in right behind the two-byte start marker, ahead of the encoder's own segments.
            jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
            return jpeg;
        };
        struct Valid {
            const char* name;
            Bytes bytes;
            // Set for the case whose reference has to go through its ICC profile before it is
            // compared.
            bool profiled = false;
        };
        const auto enc = [&](codec_fixtures::JpegOptions o) { return codec_fixtures::encode_jpeg(rgb, w, h, 3, o); };
        std::vector<Valid> valid;
        valid.push_back({"baseline 4:2:0", enc({.quality = 90})});
        valid.push_back({"baseline 4:4:4", enc({.quality = 90, .full_chroma = true})});
        valid.push_back({"baseline 4:2:2, a restart every 5 MCUs", enc({.quality = 90, .half_width_chroma = true, .restart_interval = 5})});
        valid.push_back({"progressive (10 scans)", enc({.quality = 90, .progressive = true})});
        valid.push_back({"arithmetic", enc({.quality = 90, .arithmetic = true})});
        valid.push_back({"arithmetic, a restart every 3 MCUs", enc({.quality = 90, .restart_interval = 3, .arithmetic = true})});
        valid.push_back({"progressive arithmetic", enc({.quality = 90, .progressive = true, .arithmetic = true})});
        valid.push_back({"baseline, 100 KB ICC profile in two APP2", enc({.quality = 90, .icc = icc}), true});
        valid.push_back({"arithmetic, 60 KB Exif APP1", enc({.quality = 90, .arithmetic = true, .exif = exif})});
        valid.push_back({"progressive, 40 KB XMP APP1", with_xmp(enc({.quality = 90, .progressive = true}))});
        valid.push_back({"arithmetic, a comment after the scan",
                         test_support::padded_jpeg(enc({.quality = 90, .arithmetic = true}), test_support::JpegPlace::after_scans, 0xFE, 4096)});
        valid.push_back({"progressive, comments between the scans",
                         test_support::padded_jpeg(enc({.quality = 90, .progressive = true}), test_support::JpegPlace::between_scans, 0xFE, 4096)});
        std::printf("\nValid JPEGs (%u × %u) through the editor's decoder against libjpeg's own decode\n| file | bytes | identical | incomplete |\n|---|---|---|---|\n", w, h);
        int same = 0;
        for (const Valid& v : valid) {
            std::uint32_t rw = 0, rh = 0;
            Bytes reference = codec_fixtures::libjpeg_rgba(v.bytes, 1, rw, rh);
            // libjpeg hands back samples as stored, while the decoder also applies the embedded
            // profile, so the reference gets the same conversion. It uses the program's own
            // icc_to_srgb, so this row tests the samples and the profile's reassembly from its
            // segments. The conversion itself is held against lcms2 in the last block.
            if (v.profiled) {
                vantrel_core::image::Image r = vantrel_core::image::Image::rgba8(rw, rh, std::move(reference));
                vantrel_core::photo::colour::icc_to_srgb(r, icc);
                reference = std::move(r.as<std::uint8_t>());
            }
            bool incomplete = false;
            auto decoded = vantrel_core::photo::codecs::decode_jpeg(v.bytes, vantrel_core::photo::SampleLayout::stored, &incomplete);
            // Compares for exact equality, alpha included, with no tolerance of a level. A refused
            // file stops at the first operand, so the empty result isn't read.
            const bool identical = decoded && vantrel_core::image::to_rgba8(*decoded).as<std::uint8_t>() == reference;
            std::printf("| %s | %zu | %s | %s |\n", v.name, v.bytes.size(), identical ? "yes" : decoded ? "no" : "refused",
                        incomplete ? "yes" : "no");
            same += identical && !incomplete;
        }
        goals.push_back({"valid JPEGs of every coding decode as libjpeg does, complete", fmt::format("{} of {}", same, valid.size()),
                         same == int(valid.size())});

        // A flat arithmetic JPEG of 24 MP through tavik.
        const fs::path flat = scratch / "flat-arithmetic.jpg";
        // 72 million equal samples shrink to very few bytes, so by its ratio this honest file
        // looks much like a forged one. It guards the other side of the limits: tightening them
        // too far would show here.
        write_file(flat, codec_fixtures::encode_jpeg(Bytes(std::size_t{6000} * 4000 * 3, 140), 6000, 4000, 3, {.arithmetic = true}));
        const Ran ran = run({tavik.string(), "apply", flat.string(), "-o", (scratch / "flat-out.jpg").string()});
        std::printf("\nA flat arithmetic JPEG of 6000 × 4000 (%ju bytes) through tavik apply: status %d, %.2f s, %.0f MiB%s\n",
                    std::uintmax_t(fs::file_size(flat)), ran.status, ran.seconds, ran.peak_mib,
                    ran.err.find("is incomplete") != std::string::npos ? ", said incomplete" : "");
        goals.push_back({"a flat arithmetic JPEG of 24 MP opens in tavik", fmt::format("status {}, {:.1f} s", ran.status, ran.seconds),
                         ran.status == 0 && ran.err.find("is incomplete") == std::string::npos});
        // The same in progressive scans, which libjpeg keeps whole.
        const fs::path flat_progressive = scratch / "flat-progressive-arithmetic.jpg";
        write_file(flat_progressive, codec_fixtures::encode_jpeg(Bytes(std::size_t{6000} * 4000 * 3, 140), 6000, 4000, 3,
                                                                 {.progressive = true, .arithmetic = true}));
        const Ran ran_progressive = run({tavik.string(), "apply", flat_progressive.string(), "-o", (scratch / "flat-out.jpg").string()});
        std::printf("A flat progressive arithmetic JPEG of 6000 × 4000 (%ju bytes) through tavik apply: status %d, %.2f s, %.0f MiB%s\n",
                    std::uintmax_t(fs::file_size(flat_progressive)), ran_progressive.status, ran_progressive.seconds, ran_progressive.peak_mib,
                    ran_progressive.err.find("is incomplete") != std::string::npos ? ", said incomplete" : "");
        goals.push_back({"a flat progressive arithmetic JPEG of 24 MP opens in tavik",
                         fmt::format("status {}, {:.1f} s", ran_progressive.status, ran_progressive.seconds),
                         ran_progressive.status == 0 && ran_progressive.err.find("is incomplete") == std::string::npos});
    }

    // Compression ratios.
    {
        std::printf("\nLargest compression ratios from the encoders\n| codec | input | measured | limit | within |\n|---|---|---|---|---|\n");
        bool within = true;
        for (const auto& r : photo_file_cases::ratios(scratch)) {
            const bool ok = r.measured <= double(r.limit);
            std::printf("| %s | %s | %.3g | %llu | %s |\n", r.codec.c_str(), r.input.c_str(), r.measured,
                        static_cast<unsigned long long>(r.limit), ok ? "yes" : !r.beyond.empty() ? r.beyond.c_str() : r.beyond_is_flat ? "no (flat: refused above 4 MiB)" : "no");
            // Just the flat flag excuses a ratio above its limit. A row that has text in beyond
            // shows it in the table in place of a plain no, but still misses the goal.
            within = within && (ok || r.beyond_is_flat);
        }
        goals.push_back({"every codec's measured ratio within its limit (flat images aside)", within ? "all" : "not all", within});
    }

    // Colours read from the header.
    {
        std::printf("\nColours that depend on the header, through tavik apply against a plain twin\n| file | largest difference |\n|---|---|\n");
        int worst = 0;
        for (const auto& pair : photo_file_cases::colour_pairs(scratch)) {
            const fs::path a = scratch / fmt::format("pair{}", pair.file.extension), b = scratch / fmt::format("twin{}", pair.twin.extension);
            write_file(a, pair.file.bytes);
            write_file(b, pair.twin.bytes);
            // PNG keeps the rendered pixels as they are, so the difference measured is that of the
            // two inputs and not of a lossy output.
            const fs::path out_a = scratch / "pair-out.png", out_b = scratch / "twin-out.png";
            const Ran ra = run({tavik.string(), "apply", a.string(), "-o", out_a.string(), "--no-camera-look"});
            const Ran rb = run({tavik.string(), "apply", b.string(), "-o", out_b.string(), "--no-camera-look"});
            // Stays at 255 unless both renders succeed and both outputs decode, so a pair that
            // fails anywhere misses the goal.
            int most = 255;
            if (ra.status == 0 && rb.status == 0) {
                auto da = vantrel_core::photo::decode_image(out_a), db = vantrel_core::photo::decode_image(out_b);
                if (da && db) {
                    const auto x = vantrel_core::image::to_rgba8(da->image), y = vantrel_core::image::to_rgba8(db->image);
                    most = 0;
                    const auto& xs = x.as<std::uint8_t>();
                    const auto& ys = y.as<std::uint8_t>();
                    // Runs over the shorter of the two so that neither is read past its end.
                    // Unequal sizes are then set to 255, whatever the shared part showed.
                    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i)
                        if (i % 4 != 3) most = std::max(most, std::abs(int(xs[i]) - int(ys[i])));
                    if (xs.size() != ys.size()) most = 255;
                }
            }
            std::printf("| %s | %d levels |\n", pair.name.c_str(), most);
            worst = std::max(worst, most);
        }
        goals.push_back({"steep 16-bit gamma, no Photometric and associated alpha within 1 level", fmt::format("worst {} levels", worst), worst <= 1});
    }

    // Colours.
    {
        constexpr std::uint32_t w = patch * patches_across, h = patch * patches_across;
        Bytes rgb(std::size_t{w} * h * 3);
        // Picks the colour by whole patches: the pixel at x = 130, y = 70 lies in column 2 of row
        // 1, so it takes entry 1 × 4 + 2 = 6, the middle grey.
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                std::memcpy(&rgb[(std::size_t{y} * w + x) * 3], patch_colours[(y / patch) * patches_across + x / patch].data(), 3);
        const Bytes icc = adobe_rgb_profile();
        const fs::path tagged = scratch / "adobe.jpg", plain = scratch / "plain.jpg";
        // Both files come from the same pixels with the same settings and differ in the profile
        // alone. The plain one therefore shows which samples the tagged one holds after JPEG's
        // rounding, and that rounding isn't blamed on the colour conversion.
        write_file(tagged, encode_jpeg(rgb, w, h, 100, icc));
        write_file(plain, encode_jpeg(rgb, w, h, 100));
        // lcms2's conversion of the samples the JPEG holds.
        auto samples = vantrel_core::photo::decode_image(plain);
        // The plain JPEG comes back with three bytes a pixel, hence the steps of 3 below.
        // largest_difference() steps by 4, which is why decoded outputs go through to_rgba8()
        // first.
        const auto& held = samples->image.as<std::uint8_t>();
        std::vector<std::array<std::uint8_t, 3>> source_colours, expected(patch_colours.size());
        for (std::size_t i = 0; i < patch_colours.size(); ++i) {
            const std::size_t x = (i % patches_across) * patch + patch / 2, y = (i / patches_across) * patch + patch / 2;
            source_colours.push_back({held[(y * w + x) * 3], held[(y * w + x) * 3 + 1], held[(y * w + x) * 3 + 2]});
        }
        cmsHPROFILE in = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
        cmsHPROFILE out = cmsCreate_sRGBProfile();
        // Arrays of three bytes lie packed one after another, which is just the layout TYPE_RGB_8
        // describes, so the vectors serve as rows of 16 pixels. Intent and black point
        // compensation both shape the expected values, so changing either moves the reference.
        cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_BLACKPOINTCOMPENSATION);
        cmsDoTransform(t, source_colours.data(), expected.data(), static_cast<cmsUInt32Number>(expected.size()));
        cmsDeleteTransform(t);
        cmsCloseProfile(in);
        cmsCloseProfile(out);
        // How far off the colours would be if the profile were ignored. It has to lie well above
        // the 2 levels allowed, or the goal couldn't tell a managed path from an unmanaged one.
        int unmanaged = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            for (int c = 0; c < 3; ++c) unmanaged = std::max(unmanaged, std::abs(int(source_colours[i][c]) - int(expected[i][c])));

        std::printf("\nAn Adobe RGB (1998) JPEG against lcms2's conversion to sRGB (the samples unconverted are %d levels off)\n",
                    unmanaged);
        std::printf("| path | largest difference |\n|---|---|\n");
        int worst = 0;
        auto report = [&](const char* name, int difference) {
            std::printf("| %s | %d levels |\n", name, difference);
            worst = std::max(worst, difference);
        };
        auto source = vantrel_core::photo::Source::load(tagged, {});
        if (source) {
            // std::get throws if the variant holds another type, so this expects an 8-bit photo to
            // load as 8-bit RGBA.
            const auto& pixels = std::get<irisel::RgbaImage8>(source->pixels);
            report("window (the editor's decode)", largest_difference(pixels.samples.data(), pixels.width, 1, 1, expected));
        }
        vantrel::library::thumbnails::DecodePool pool(2);
        auto thumb = vantrel::library::thumbnails::source::decode(tagged, std::nullopt, std::nullopt, pool, 128, nullptr);
        if (thumb) {
            const auto& pixels = std::get<irisel::RgbaImage8>(thumb->pixels);
            // Scales by the width the thumbnail really has, not the 128 asked for, so the centres
            // stay right if the decode picks another size. At 128 over 256 the first patch's
            // centre moves from 32 to 16.
            report("thumbnail (its decode, 128 px)", largest_difference(pixels.samples.data(), pixels.width, pixels.width, w, expected));
        }
        auto gpu = irisel::request_gpu();
        // Exporting needs a graphics device. Without one the row is left out and the worst figure
        // comes from the other paths.
        if (gpu) {
            const irisel::GpuContext context(gpu->adapter, gpu->device, gpu->queue);
            auto photo = vantrel_core::photo::Photo::open(context, tagged, {});
            // No default look and unchanged edit settings, so what is left between the file and
            // the export is colour conversion.
            vantrel_core::look::LookContext looks{std::make_shared<vantrel_core::look::film::FilmLuts>(),
                                                  vantrel_core::look::presets::builtin_presets(),
                                                  vantrel_core::look::DefaultLook::none()};
            vantrel_core::options::ExportOptions options;
            options.format = vantrel_core::options::ExportFormat::Png;
            const fs::path exported = scratch / "exported.png";
            if (photo && vantrel_core::photo::export_photo(*photo, vantrel_core::edit::Edit::defaults(), looks, exported, options, tagged)) {
                auto decoded = vantrel_core::photo::decode_image(exported);
                const auto rgba = vantrel_core::image::to_rgba8(decoded->image);
                report("export (PNG)", largest_difference(rgba.as<std::uint8_t>().data(), rgba.width, 1, 1, expected));
            }
        }
        const fs::path applied = scratch / "tavik.png";
        const Ran ran = run({tavik.string(), "apply", tagged.string(), "-o", applied.string(), "--no-camera-look"});
        if (ran.status == 0) {
            auto decoded = vantrel_core::photo::decode_image(applied);
            const auto rgba = vantrel_core::image::to_rgba8(decoded->image);
            report("tavik apply (PNG)", largest_difference(rgba.as<std::uint8_t>().data(), rgba.width, 1, 1, expected));
        }
        goals.push_back({"Adobe RGB within 2 levels of lcms2 (decode, thumbnail, export, tavik)", fmt::format("worst {} levels", worst), worst <= 2});
    }

    // Stays at zero if the system can't tell. It is printed beside the goals because those with a
    // time limit can be missed on a busy machine.
    double load[3] = {};
    ::getloadavg(load, 3);
    std::printf("\nGoals (load average %.1f %.1f %.1f on %u cores)\n| goal | figure | met |\n|---|---|---|\n", load[0], load[1],
                load[2], std::thread::hardware_concurrency());
    for (const Goal& g : goals) std::printf("| %s | %s | %s |\n", g.name.c_str(), g.figure.c_str(), g.met ? "yes" : "no");
    return 0;
}
