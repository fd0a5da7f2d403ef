/* The plug-in's C interface: four functions and three caller-owned records. */
#ifndef VANTREL_BRISCO_H
#define VANTREL_BRISCO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct RawDecodeOutput {
    uint32_t width;
    uint32_t height;
    /* Set by a successful decode; ownership passes to the caller, who gives it back through
       vantrel_brisco_free. */
    uint16_t* samples;
    uint64_t sample_count;
    uint32_t cfa_kind;
    /* Room for a 6 x 6 pattern, one byte per position. */
    uint8_t cfa_colors[36];
    float black_levels[3];
    float white_level;
    float wb_multipliers[3];
    float color_matrix[9];
    uint32_t crop[4];
    uint32_t active_area[4];
    uint16_t orientation;
    /* Explicit filler: byte arrays need no alignment, so without it make would start at 162
       instead of 168. */
    uint8_t reserved0[6];
    /* Holds at most 63 bytes of text, zero-filled behind it, so a terminator is always present. */
    uint8_t make[64];
    uint8_t model[64];
    uint32_t bits_per_sample;
    uint32_t iso;
    float f_number;
    uint32_t exposure_time[2];
    float focal_length;
    float exposure_bias;
} RawDecodeOutput;

typedef struct RawPreviewOutput {
    uint32_t width;
    uint32_t height;
    uint8_t* pixels;
    /* Zero goes with a null pixels pointer. */
    uint64_t byte_count;
} RawPreviewOutput;

typedef struct RawErrorOutput {
    uint8_t message[512];
    uint64_t message_len;
} RawErrorOutput;

/* Callers compare these numbers, so existing values must stay as they are; 3 is not assigned. */
enum {
    VANTREL_BRISCO_OK = 0,
    VANTREL_BRISCO_UNSUPPORTED = 1,
    VANTREL_BRISCO_FAILURE = 2,
    VANTREL_BRISCO_NO_PREVIEW = 4,
};

int32_t vantrel_brisco_abi_version(void);
int32_t vantrel_brisco_decode(const uint8_t* path, size_t path_len, RawDecodeOutput* out, RawErrorOutput* err);
int32_t vantrel_brisco_preview(const uint8_t* path, size_t path_len, RawPreviewOutput* out, RawErrorOutput* err);
void vantrel_brisco_free(void* ptr, uint64_t len, uint32_t kind);

#ifdef __cplusplus
}
#endif

#endif
