#pragma once
// Steering the stand-in plug-in (fake_brisco.cpp) from a test: files it reads, variables it obeys.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "abi/layout.hpp"
#include "support/temp_folder.hpp"

namespace fake_brisco {

// Clears every steering variable when created and when destroyed.
class Steering {
public:
    // Clearing first keeps variables inherited from the shell from steering the test. The folder
    // must already exist when files are written to it.
    explicit Steering(const std::filesystem::path& folder) : folder_(folder) { clear(); }
    ~Steering() { clear(); }

    void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
    void code(int value) { set("FAKE_BRISCO_CODE", std::to_string(value)); }
    // The plug-in reads the message only when its code isn't 0, so set a code as well. The claimed
    // length is the file's size even where that exceeds the 512 bytes copied.
    void message(std::string_view bytes) {
        test_support::write_bytes(folder_ / "message", bytes);
        set("FAKE_BRISCO_MESSAGE_FILE", (folder_ / "message").string());
    }
    // The plug-in works out sample_count from the bytes after the struct and sets the samples
    // pointer itself, so both fields of `record` are overwritten: four samples add 8 bytes and
    // give a count of 4.
    void record(const RawDecodeOutput& record, const std::vector<std::uint16_t>& samples) {
        std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
        bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
        test_support::write_bytes(folder_ / "record", bytes);
        set("FAKE_BRISCO_RECORD", (folder_ / "record").string());
    }
    // The number of pixels isn't checked against the size, so a test can hand over a buffer that
    // is too short.
    void preview(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& pixels) {
        RawPreviewOutput record{};
        record.width = width;
        record.height = height;
        std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
        bytes.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
        test_support::write_bytes(folder_ / "preview", bytes);
        set("FAKE_BRISCO_PREVIEW", (folder_ / "preview").string());
    }
    // Logs the plug-in's free calls; read them with frees().
    void log_frees() { set("FAKE_BRISCO_FREE_LOG", (folder_ / "frees").string()); }
    // The log is appended to, so it holds the frees of all calls since log_frees(), in order.
    std::string frees() const { return test_support::read_bytes(folder_ / "frees"); }

private:
    // A variable that the plug-in reads must be listed here too, or its value leaks into the next
    // test.
    static void clear() {
        for (const char* name : {"FAKE_BRISCO_VERSION", "FAKE_BRISCO_CODE", "FAKE_BRISCO_MESSAGE_FILE",
                                 "FAKE_BRISCO_MESSAGE_LEN", "FAKE_BRISCO_RECORD", "FAKE_BRISCO_PREVIEW",
                                 "FAKE_BRISCO_FREE_LOG", "FAKE_BRISCO_PATH_LOG"})
            ::unsetenv(name);
    }
    std::filesystem::path folder_;
};

// A small Bayer record: RGGB, 12-bit levels, upright, whole-sensor crop.
inline RawDecodeOutput bayer_record(std::uint32_t width, std::uint32_t height) {
    RawDecodeOutput r{};
    r.width = width;
    r.height = height;
    r.cfa_kind = 0;
    // Rows are six entries apart, so the 2 by 2 pattern sits at indices 0, 1, 6 and 7. The 9s are
    // no valid colour and show up if the wrong entries are read.
    const std::uint8_t rggb[36] = {0, 1, 9, 9, 9, 9, 1, 2};
    std::memcpy(r.cfa_colors, rggb, sizeof rggb);
    for (float& b : r.black_levels) b = 256;
    r.white_level = 4095;
    r.wb_multipliers[0] = 2.0f;
    r.wb_multipliers[1] = 1.0f;
    r.wb_multipliers[2] = 1.5f;
    // XYZ to linear Rec.709, so that the camera is (nearly) sRGB.
    const float m[9] = {3.2404542f, -1.5371385f, -0.4985314f, -0.9692660f, 1.8760108f,
                        0.0415560f, 0.0556434f,  -0.2040259f, 1.0572252f};
    std::memcpy(r.color_matrix, m, sizeof m);
    // Areas are x, y, width, height; x and y stay 0 from the initialisation.
    r.crop[2] = r.active_area[2] = width;
    r.crop[3] = r.active_area[3] = height;
    r.orientation = 1;
    std::memcpy(r.make, "Testmaker", 9);
    std::memcpy(r.model, "T-1", 3);
    r.bits_per_sample = 12;
    r.iso = 200;
    r.f_number = 2.8f;
    r.exposure_time[0] = 1;
    r.exposure_time[1] = 250;
    r.focal_length = 35.0f;
    r.exposure_bias = -0.3f;
    return r;
}

}  // namespace fake_brisco
