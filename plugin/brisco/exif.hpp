/*
 * Holds shooting data as plain values in which every field is optional, so a reader has to test
 * each one before use. Exif::from_ifd builds a complete object from one directory tree, while
 * merge_exif and merge_gps add further directories to an existing object. An empty optional means
 * that no usable value was found; the reason is not kept.
 */
#pragma once
// The shooting data of a file, merged from a directory, its EXIF sub-directory and its GPS
// sub-directory. Values keep the units and codes of EXIF; nothing is converted.
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/formats/tiff/value.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brisco {

using formats::tiff::Rational;
using formats::tiff::SRational;

// The fields follow the order of GPS tags 0 to 31, one field for each tag.
struct ExifGps {
    std::optional<std::array<std::uint8_t, 4>> gps_version_id;
    std::optional<std::string> gps_latitude_ref;
    // Degrees, minutes and seconds, without a sign; the hemisphere is in the matching ref field.
    // 48, 51 and 30 with "N" mean 48 + 51/60 + 30/3600, about 48.858 degrees north.
    std::optional<std::array<Rational, 3>> gps_latitude;
    std::optional<std::string> gps_longitude_ref;
    std::optional<std::array<Rational, 3>> gps_longitude;
    // The altitude is an unsigned fraction, so this code is needed to tell above sea level (0)
    // from below (1).
    std::optional<std::uint8_t> gps_altitude_ref;
    std::optional<Rational> gps_altitude;
    // Hours, minutes and seconds in UTC; the day is held apart in gps_date_stamp.
    std::optional<std::array<Rational, 3>> gps_time_stamp;
    std::optional<std::string> gps_satellites;
    std::optional<std::string> gps_status;
    std::optional<std::string> gps_measure_mode;
    std::optional<Rational> gps_dop;
    std::optional<std::string> gps_speed_ref;
    std::optional<Rational> gps_speed;
    std::optional<std::string> gps_track_ref;
    std::optional<Rational> gps_track;
    std::optional<std::string> gps_img_direction_ref;
    std::optional<Rational> gps_img_direction;
    std::optional<std::string> gps_map_datum;
    std::optional<std::string> gps_dest_latitude_ref;
    std::optional<std::array<Rational, 3>> gps_dest_latitude;
    std::optional<std::string> gps_dest_longitude_ref;
    std::optional<std::array<Rational, 3>> gps_dest_longitude;
    std::optional<std::string> gps_dest_bearing_ref;
    std::optional<Rational> gps_dest_bearing;
    std::optional<std::string> gps_dest_distance_ref;
    std::optional<Rational> gps_dest_distance;
    // Kept as bytes because the stored kind is Undefined, not ASCII; nothing here decodes them
    // into text.
    std::optional<std::vector<std::uint8_t>> gps_processing_method;
    std::optional<std::vector<std::uint8_t>> gps_area_information;
    std::optional<std::string> gps_date_stamp;
    std::optional<std::uint16_t> gps_differential;
    std::optional<Rational> gps_h_positioning_error;

    // Defaulted, so a field added later takes part in the comparison without further work.
    friend bool operator==(const ExifGps&, const ExifGps&) = default;
};

// Texts may be present yet empty, except lens_make and lens_model, whose blank values are dropped
// while merging.
struct Exif {
    std::optional<std::uint16_t> orientation;
    std::optional<std::string> modify_date;
    std::optional<std::string> artist;
    std::optional<std::string> copyright;
    // Stays a fraction; check the denominator before dividing, since merging does not.
    std::optional<Rational> exposure_time;
    std::optional<Rational> fnumber;
    std::optional<std::uint16_t> exposure_program;
    std::optional<std::uint16_t> iso_speed_ratings;
    // The one list here whose length is not fixed, so check its size before indexing.
    std::optional<std::vector<std::int16_t>> timezone_offset;
    std::optional<std::uint16_t> sensitivity_type;
    std::optional<std::uint32_t> recommended_exposure_index;
    std::optional<std::uint32_t> iso_speed;
    std::optional<std::string> date_time_original;
    std::optional<std::string> create_date;
    std::optional<std::string> offset_time;
    std::optional<std::string> offset_time_original;
    std::optional<std::string> offset_time_digitized;
    // A base-2 logarithmic value, not seconds: 8 stands for 1/256 s. It is signed because
    // exposures longer than a second give negative values.
    std::optional<SRational> shutter_speed_value;
    std::optional<Rational> aperture_value;
    std::optional<SRational> brightness_value;
    std::optional<SRational> exposure_bias;
    std::optional<Rational> max_aperture_value;
    std::optional<Rational> subject_distance;
    std::optional<std::uint16_t> metering_mode;
    std::optional<std::uint16_t> light_source;
    std::optional<std::uint16_t> flash;
    std::optional<Rational> focal_length;
    std::optional<Rational> flash_energy;
    std::optional<std::uint32_t> image_number;
    std::optional<std::string> user_comment;
    std::optional<std::string> sub_sec_time;
    std::optional<std::string> sub_sec_time_original;
    std::optional<std::string> sub_sec_time_digitized;
    std::optional<std::uint16_t> color_space;
    std::optional<std::uint16_t> exposure_mode;
    std::optional<std::uint16_t> white_balance;
    std::optional<std::uint16_t> scene_capture_type;
    std::optional<std::uint16_t> subject_distance_range;
    std::optional<std::string> owner_name;
    std::optional<std::string> serial_number;
    // Shortest and longest focal length, then the smallest f-number at each of them.
    std::optional<std::array<Rational, 4>> lens_spec;
    std::optional<std::string> lens_make;
    std::optional<std::string> lens_model;
    std::optional<std::string> lens_serial_number;
    // Stays empty until merge_gps meets a tag from 0 to 31.
    std::optional<ExifGps> gps;

    // The directory, then its EXIF sub-directory, then its GPS sub-directory; never fails.
    static Exif from_ifd(const formats::tiff::Ifd& ifd);

    friend bool operator==(const Exif&, const Exif&) = default;
};

// Overwrites fields for which the directory has a value of the expected kind, so call it with the
// preferred directory last.
void merge_exif(Exif& exif, const formats::tiff::Ifd& ifd);
// Expects the GPS directory itself, since its tag numbers mean something else in other
// directories.
void merge_gps(Exif& exif, const formats::tiff::Ifd& ifd);

}  // namespace brisco
