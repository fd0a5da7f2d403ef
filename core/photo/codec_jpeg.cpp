// JPEG through libjpeg-turbo. Its errors arrive by longjmp back into decode_jpeg, whose C++
// objects all exist before the jump point.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <string_view>

#include <jpeglib.h>
#include <jerror.h>

#include "base/log.hpp"
#include "core/photo/codecs.hpp"
#include "core/photo/input_colour.hpp"
#include "core/photo/jpeg_probe.hpp"
#include "core/photo/jpeg_rows.hpp"
#include "io/preview/jpeg_data.hpp"

namespace vantrel_core::photo::codecs {
namespace {

struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int code = 0;
    // The data ended before the image did: libjpeg-turbo fills the rest with grey and goes on.
    bool ended_early = false;
    // The file's bytes ran out (libjpeg went on past the file's end): a file cut short, not one
    // damaged within.
    bool ran_out = false;
    // What libjpeg reads: left-over bytes are judged in it.
    std::span<const std::uint8_t> stream;
};

[[noreturn]] void on_error(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    errors->code = info->err->msg_code;
    std::longjmp(errors->jump, 1);
}

// What a photographer can act on, by libjpeg's error and the frame it read; its own words go to
// the log.
const char* reason_of(int code, const jpeg_decompress_struct& info) {
    switch (code) {
        case JERR_NO_SOI: return "the file is not a JPEG";
        case JERR_INPUT_EMPTY:
        case JERR_INPUT_EOF: return "the file ends before its image";
        case JERR_OUT_OF_MEMORY: return "there isn't enough memory to decode the photo";
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW: return "the image is too large";
        case JERR_SOF_UNSUPPORTED:
        case JERR_NOT_COMPILED:
        case JERR_ARITH_NOTIMPL:
        case JERR_BAD_PRECISION:
        case JERR_CCIR601_NOTIMPL:
        case JERR_CONVERSION_NOTIMPL: return "this kind of JPEG isn't supported";
        // A height of 0 is given later (DNL), which libjpeg doesn't read; no width or no
        // component is no frame at all.
        case JERR_EMPTY_IMAGE:
            return info.image_width > 0 && info.num_components > 0 ? "this kind of JPEG isn't supported" : "the JPEG data is damaged";
        default: return "the JPEG data is damaged";
    }
}

// The header was there and broke off or broke down: its file is a damaged JPEG, not another kind.
bool says_damage(int code, const jpeg_decompress_struct& info) {
    const char* reason = reason_of(code, info);
    return std::string_view(reason) == "the JPEG data is damaged" || std::string_view(reason) == "the file ends before its image";
}

void on_message(j_common_ptr) {}

// Warnings (level -1) are not errors; the ones saying that data is missing or broken off (the
// decoder goes on with grey, or with zeros after a corrupt code or a restart out of turn) are
// remembered.
void on_emit(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (vantrel_io::preview::warns_of_missing_data(*info, errors->stream)) errors->ended_early = true;
    if (info->err->msg_code == JWRN_JPEG_EOF) errors->ran_out = true;
}

// Adobe writes CMYK inverted; either way ink becomes the complement of light.
void cmyk_to_rgb(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, bool inverted) {
    for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
        const unsigned k = inverted ? in[3] : 255u - in[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned v = inverted ? in[c] : 255u - in[c];
            out[c] = static_cast<std::uint8_t>((v * k + 127) / 255);
        }
    }
}

// A file that ends with an end marker isn't cut short, even where a marker its damage forged sent
// libjpeg past the file's end.
bool ends_with_end_marker(std::span<const std::uint8_t> file) {
    return file.size() >= 2 && file[file.size() - 2] == 0xFF && file[file.size() - 1] == JPEG_EOI;
}

}  // namespace

Decoded decode_jpeg(std::span<const std::uint8_t> file, SampleLayout layout, bool* incomplete, bool* damaged) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    image::Image out;
    std::vector<std::uint8_t> row;
    std::optional<JpegRows> counted;
    const std::optional<std::vector<std::uint8_t>> icc = colour::jpeg_icc_profile(file);
    volatile bool header_read = false;
    volatile bool created = false;

    info.err = jpeg_std_error(&errors.manager);
    errors.stream = file;
    errors.manager.error_exit = on_error;
    errors.manager.output_message = on_message;
    errors.manager.emit_message = on_emit;
    if (setjmp(errors.jump)) {
        const char* reason = reason_of(errors.code, info);
        if (created) jpeg_destroy_decompress(&info);
        base::log::info("vantrel_core::io::source", "libjpeg: {}", errors.message);
        if (header_read) return decode_failure(reason);
        return says_damage(errors.code, info) ? damage_failure(reason) : setup_failure(reason);
    }
    jpeg_create_decompress(&info);
    created = true;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (auto refused = refuse_size(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return *refused;
    }
    // Each scan is a pass over the whole frame, at any size.
    if (vantrel_io::preview::too_many_scans(info)) {
        jpeg_destroy_decompress(&info);
        return decode_failure(vantrel_io::preview::too_many_scans_text);
    }
    // Read while libjpeg stands after the first scan's header.
    const bool component_missing = vantrel_io::preview::components_missing(info);
    // Small frames decode whatever their data, as in every format.
    const std::uint64_t output = std::uint64_t{info.image_width} * info.image_height * std::max(info.num_components, 3);
    // A single arithmetic-coded scan has no least cost per block: its rows are counted as they
    // come instead. Several are followed to where their data ends, in the frame's top rows first.
    // Other frames are held to what their entropy-coded data can code, and so is arithmetic
    // coding in restart intervals: each interval's rows from zeros end where the next begins,
    // too soon to be seen repeating.
    const bool rows_counted = info.arith_code && !jpeg_has_multiple_scans(&info);
    const bool scans_followed = info.arith_code && !rows_counted;
    if (output > always_fillable_bytes) {
        if (scans_followed && !info.restart_interval) {
            const ScansVerdict verdict = probe_scans(file, info);
            if (verdict != ScansVerdict::decode) {
                jpeg_destroy_decompress(&info);
                if (verdict == ScansVerdict::damaged) return decode_failure("the JPEG data is damaged");
                return unfillable("frame", info.image_width, info.image_height);
            }
        } else if ((!rows_counted || info.restart_interval) && !vantrel_io::preview::data_covers_frame(info)) {
            jpeg_destroy_decompress(&info);
            return unfillable("frame", info.image_width, info.image_height);
        }
    }
    header_read = true;

    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    // libjpeg-turbo writes RGBA (alpha 255) in the same pass as RGB and at the same cost.
    const bool rgba = layout == SampleLayout::rgba_if_cheap && !cmyk && !grey;
    info.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : rgba ? JCS_EXT_RGBA : JCS_RGB;
    // Several arithmetic-coded scans are read on their own first, to see where their data ends.
    info.buffered_image = scans_followed;
    jpeg_start_decompress(&info);
    std::optional<ScanReach> reach;
    if (scans_followed) {
        reach = read_scans(info, errors.ended_early);
        jpeg_start_output(&info, info.input_scan_number);
    }
    // A progressive frame's scans are all read by now (held whole before its first row): those
    // missing leave its detail out, which libjpeg doesn't warn of.
    const bool scans_missing = component_missing || vantrel_io::preview::coefficients_missing(info);

    const auto out_layout = grey ? image::Layout::Grey8 : rgba ? image::Layout::Rgba8 : image::Layout::Rgb8;
    const std::size_t out_stride = std::size_t{info.output_width} * image::channels(out_layout);
    const std::size_t decoded_stride = std::size_t{info.output_width} * static_cast<std::size_t>(info.output_components);
    // An arithmetic-coded scan reads into the marker after each restart interval, and may meet
    // the EOI before its last blocks (its encoder leaves out the zero bytes that flat rows end
    // with): both are valid, and it decodes on from zeros. Only where libjpeg said the data ran
    // out is the marker where the data ended, and the rows after it came from zeros. Meeting it
    // within the decoder's few rows of lookahead before the end leaves nothing to paint.
    const std::uint32_t lookahead = 3u * static_cast<std::uint32_t>(info.max_v_samp_factor) * DCTSIZE;
    std::optional<std::uint32_t> data_ended_at;
    if (rows_counted) {
        // Rows as libjpeg writes them, converted once they are all there.
        const JpegRows::Shape shape{info.output_height, decoded_stride,
                                    std::size_t{static_cast<unsigned>(info.max_h_samp_factor) * DCTSIZE} *
                                        static_cast<std::size_t>(info.output_components),
                                    static_cast<std::uint32_t>(info.max_v_samp_factor) * DCTSIZE, lookahead};
        counted.emplace(shape, std::uint64_t{decoded_stride} * info.output_height <= always_fillable_bytes);
        while (info.output_scanline < info.output_height) {
            const std::uint32_t y = info.output_scanline;
            JSAMPROW target = counted->row(y);
            jpeg_read_scanlines(&info, &target, 1);
            // A restart marker ends the data only where no interval was declared: it stays unread.
            const bool restart = info.restart_interval && info.unread_marker >= JPEG_RST0 && info.unread_marker <= JPEG_RST0 + 7;
            counted->written(y, info.unread_marker != 0 && !restart, errors.ended_early);
            if (counted->missing_from()) break;
        }
        const bool stopped = info.output_scanline < info.output_height;
        if (stopped) jpeg_abort_decompress(&info);
        if (counted->missing_from() && !counted->whole()) {
            jpeg_destroy_decompress(&info);
            return unfillable("frame", info.image_width, info.image_height);
        }
        data_ended_at = counted->missing_from();
        // What follows the scan is read before the whole image is allocated: a marker libjpeg
        // can't read there fails the decode.
        if (!stopped) jpeg_finish_decompress(&info);
        row = counted->take();
        if (incomplete) *incomplete = errors.ended_early || data_ended_at;
        if (damaged) *damaged = (errors.ended_early || data_ended_at) && !(errors.ran_out && !ends_with_end_marker(file));
        const std::uint32_t width = info.output_width, height = info.output_height;
        const bool inverted = info.saw_Adobe_marker;
        jpeg_destroy_decompress(&info);
        if (cmyk) {
            out = image::Image::blank(width, height, out_layout);
            auto& samples = out.as<std::uint8_t>();
            if (!icc || !colour::cmyk_to_srgb(*icc, row.data(), samples.data(), samples.size() / 3, inverted))
                for (std::size_t y = 0; y < height; ++y)
                    cmyk_to_rgb(row.data() + y * width * 4, samples.data() + y * out_stride, width, inverted);
        } else {
            out = image::Image{width, height, out_layout, std::move(row)};
            if (icc) colour::icc_to_srgb(out, *icc);
        }
        if (data_ended_at) fill_missing_rows(out, *data_ended_at);
        return out;
    }

    out = image::Image::blank(info.output_width, info.output_height, out_layout);
    auto& samples = out.as<std::uint8_t>();
    // CMYK with a profile is converted whole once it is read; without one, row by row.
    const bool managed_cmyk = cmyk && icc;
    row.resize(decoded_stride * (managed_cmyk ? info.output_height : 1));
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        JSAMPROW target = managed_cmyk ? row.data() + y * info.output_width * 4
                          : cmyk       ? row.data()
                                       : samples.data() + y * out_stride;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk && !managed_cmyk)
            cmyk_to_rgb(row.data(), samples.data() + y * out_stride, info.output_width, info.saw_Adobe_marker);
    }
    const bool inverted = info.saw_Adobe_marker;
    const std::uint32_t mcu_width = static_cast<std::uint32_t>(info.max_h_samp_factor) * DCTSIZE;
    const std::uint32_t mcu_rows = static_cast<std::uint32_t>(info.max_v_samp_factor) * DCTSIZE;
    if (scans_followed) jpeg_finish_output(&info);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (managed_cmyk && !colour::cmyk_to_srgb(*icc, row.data(), samples.data(), samples.size() / 3, inverted))
        for (std::size_t y = 0; y < out.height; ++y)
            cmyk_to_rgb(row.data() + y * out.width * 4, samples.data() + y * out_stride, out.width, inverted);
    // Rows past a scan's data that don't repeat came from zeros: missing, and refused when more
    // than half of a large frame is.
    if (reach && reach->missing_from &&
        !repeats_below(samples.data(), out_stride, out.width, out.height, mcu_width, mcu_rows, *reach->missing_from).value_or(true)) {
        if (output > always_fillable_bytes && 2 * std::uint64_t{*reach->missing_from} < out.height)
            return unfillable("frame", out.width, out.height);
        data_ended_at = *reach->missing_from;
    }
    if (incomplete) *incomplete = errors.ended_early || data_ended_at || scans_missing;
    if (damaged) *damaged = (errors.ended_early || data_ended_at) && !(errors.ran_out && !ends_with_end_marker(file));
    if (icc && !cmyk) colour::icc_to_srgb(out, *icc);
    if (data_ended_at) fill_missing_rows(out, *data_ended_at);
    return out;
}

}  // namespace vantrel_core::photo::codecs
