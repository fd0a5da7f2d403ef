#pragma once
// The photo files the probe runs through tavik and the decoders, made here with the usual
// encoders: files whose data can't fill their header's claim (padded, cut, declaring more than
// they hold), files cut short that must open as incomplete, files that really hold large images,
// the worst inputs of each codec's compression ratio, and files whose colours depend on how their
// header is read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace photo_file_cases {

using Bytes = std::vector<std::uint8_t>;

struct File {
    std::string name;
    Bytes bytes;
    const char* extension;
    // Bytes of the decoded image (files that really hold theirs).
    std::uint64_t decoded_bytes = 0;
};

// Each claims a gigabyte or more that its data can't fill (the files of hiding() among them).
std::vector<File> unfillable(const std::filesystem::path& scratch);
// Each pads its data where its format lets bytes hide (JPEG segments between and after scans,
// PNG text and unknown chunks, WebP unknown and alpha chunks, a BMP's gap before its pixels), or
// holds arithmetic-coded rows that its data runs out of.
std::vector<File> hiding(const std::filesystem::path& scratch);
// Each holds the top of its image and not the rest.
std::vector<File> cut_short(const std::filesystem::path& scratch);
// Each really holds a large image (a blank fax page, a flat or smooth one).
std::vector<File> holding(const std::filesystem::path& scratch);

// Each opens whole: valid old-style JPEG TIFFs in both layouts (with the JPEG each holds, which
// libjpeg's decode is their reference), a PNG whose image data goes on with a gigabyte of zeros
// after its rows, a progressive JPEG of as many scans as the decoders take.
struct Opening {
    File file;
    Bytes jpeg;  // the JPEG the file holds, when it is an old-style JPEG TIFF
};
std::vector<Opening> opening(const std::filesystem::path& scratch);

struct Ratio {
    std::string codec;
    std::string input;
    double measured;  // in the unit of the limit
    std::uint64_t limit;
    // Flat images past the limit are refused above the always-fillable size; no limit covers them.
    bool beyond_is_flat = false;
    // What happens past the limit, when it isn't a refusal.
    std::string beyond;
};
// Each codec's encoder on the worst inputs it gets, against the limit the decoders hold it to.
std::vector<Ratio> ratios(const std::filesystem::path& scratch);

// A 16-bit grey PNG with the file gamma 2.5: its darkest levels against the exact conversion
// (largest difference in 8-bit levels); a TIFF without PhotometricInterpretation (grey 8-bit
// and 1-bit); and RGBA with associated alpha beside its PNG twin.
struct Pair {
    std::string name;
    File file;
    File twin;  // what it must look like (same pixels, said plainly)
};
std::vector<Pair> colour_pairs(const std::filesystem::path& scratch);

}  // namespace photo_file_cases
