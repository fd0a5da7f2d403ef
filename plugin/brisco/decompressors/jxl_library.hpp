#pragma once
// libjxl, loaded by the first JPEG XL stream: few files need it, and loading it with the
// libraries it pulls in (and their start-up code) costs a process more than decoding a small
// file. Loaded once and kept; its functions are safe to call from several threads.
#include <jxl/decode.h>

#include <expected>
#include <string>

namespace brisco::decompressors {

struct JxlLibrary {
    decltype(&JxlSignatureCheck) signature_check = nullptr;
    decltype(&JxlDecoderCreate) create = nullptr;
    decltype(&JxlDecoderDestroy) destroy = nullptr;
    decltype(&JxlDecoderSubscribeEvents) subscribe_events = nullptr;
    decltype(&JxlDecoderSetInput) set_input = nullptr;
    decltype(&JxlDecoderCloseInput) close_input = nullptr;
    decltype(&JxlDecoderProcessInput) process_input = nullptr;
    decltype(&JxlDecoderGetBasicInfo) get_basic_info = nullptr;
    decltype(&JxlDecoderImageOutBufferSize) image_out_buffer_size = nullptr;
    decltype(&JxlDecoderSetImageOutBuffer) set_image_out_buffer = nullptr;
    decltype(&JxlDecoderSetImageOutCallback) set_image_out_callback = nullptr;
};

// The library's functions, or the loader's reason why it can't be had.
const std::expected<JxlLibrary, std::string>& jxl_library();

}  // namespace brisco::decompressors
