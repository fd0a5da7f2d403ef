/*
 * Checks the Exif reader on files built in memory: `read_raw` on bare TIFF data and
 * `read_from_container` on the image formats that wrap it. Undamaged input must give the same
 * fields in strict and lenient mode. With a damaged field or sub-directory, strict mode fails
 * outright, while lenient mode returns an error of kind `partial` that carries both the fields it
 * could read and a list of what it skipped. Damage to the header or the first directory leaves
 * nothing to return, so there both modes fail alike. Further tests cover loops, truncation and
 * false sizes, where the reader has to come to an end.
 */
#include "io/exif/reader.hpp"
#include "io/fixtures/containers.hpp"
#include "io/fixtures/sample.hpp"

#include <gtest/gtest.h>

using namespace vantrel_io::exif;
using fixtures::Bytes;

namespace {

// The first string of a field, or a marker text where there is none, so that a failed comparison
// prints what was wrong instead of following a null pointer. An ASCII field without strings also
// gives "<not ascii>".
std::string ascii_of(const ExifData& data, Tag tag, In ifd = In::primary) {
    const Field* f = data.get(tag, ifd);
    if (f == nullptr) return "<missing>";
    const auto* a = std::get_if<Ascii>(&f->value);
    return a && !a->elements.empty() ? a->elements.front() : "<not ascii>";
}

// The contents of the sample TIFF, shared by the tests that read it through different wrappers. It
// touches the main, Exif, Interoperability, GPS and thumbnail directories, so a pointer that
// wasn't followed shows up here.
void expect_sample(const ExifData& data) {
    EXPECT_EQ(ascii_of(data, tags::make), "FUJIFILM");
    EXPECT_EQ(ascii_of(data, tags::model), "X-T5");
    EXPECT_EQ(first_unsigned(data.get(tags::orientation)->value), 6u);
    // Rationals come back as stored and aren't reduced: 10/2500 stays so, though it equals 1/250.
    EXPECT_EQ(first_rational(data.get(tags::exposure_time)->value), (Rational{10, 2500}));
    EXPECT_EQ(first_srational(data.get(tags::exposure_bias_value)->value), (SRational{-1, 3}));
    EXPECT_EQ(ascii_of(data, tags::date_time_original), "2021:07:04 09:15:00");
    EXPECT_EQ(ascii_of(data, Tag{Context::interop, 1}), "R98");
    // Guards the dereference on the next line. A failed ASSERT leaves only this function, and the
    // calling test goes on.
    ASSERT_NE(data.get(Tag{Context::gps, 0}), nullptr);
    EXPECT_EQ(std::get<Byte>(data.get(Tag{Context::gps, 0})->value).elements, (std::vector<std::uint8_t>{2, 3, 0, 0}));
    // The thumbnail's fields are kept but never found by a primary lookup.
    EXPECT_EQ(ascii_of(data, tags::make, In::thumbnail), "Thumbnail maker");
    // The sample has this tag only in its thumbnail directory, so a primary lookup that fell back
    // to the thumbnail would find it here.
    EXPECT_EQ(data.get(tags::software), nullptr);
    EXPECT_NE(data.get(tags::software, In::thumbnail), nullptr);
}

}  // namespace

// Two byte orders, five wrappings and two modes make 20 reads of the same fields. The byte order
// belongs to the TIFF data inside and not to the container around it.
TEST(ExifReader, ReadsEveryContainerAlike) {
    for (bool big : {false, true}) {
        const Bytes tiff = fixtures::sample_tiff(big);
        const std::pair<const char*, Bytes> containers[] = {
            {"tiff", tiff},
            {"jpeg", fixtures::jpeg_with_exif(tiff)},
            {"png", fixtures::png_with_exif(tiff)},
            {"webp", fixtures::webp_with_exif(tiff)},
            {"heif", fixtures::heif_with_exif(tiff)},
        };
        for (const auto& [name, bytes] : containers) {
            SCOPED_TRACE(std::string(name) + (big ? " big-endian" : " little-endian"));
            for (Mode mode : {Mode::strict, Mode::lenient}) {
                const auto data = read_from_container(bytes, mode);
                ASSERT_TRUE(data.has_value()) << data.error().text;
                expect_sample(*data);
            }
        }
    }
}

// Callers can rely on the order of `fields()`: a sub-directory comes right after the one pointing
// to it, so Interoperability, reached from Exif, stands before GPS, and the thumbnail is last.
TEST(ExifReader, FieldsComeInReadingOrder) {
    const auto data = read_raw(fixtures::sample_tiff(), Mode::strict);
    ASSERT_TRUE(data);
    std::vector<std::pair<Context, In>> order;
    // Shrinks each run of fields from one directory to a single entry. A directory whose fields
    // came in two separate runs would be entered twice and fail the comparison.
    for (const Field& f : data->fields())
        if (order.empty() || order.back() != std::pair(f.tag.context, f.ifd)) order.emplace_back(f.tag.context, f.ifd);
    const std::vector<std::pair<Context, In>> expected = {{Context::tiff, In::primary},    {Context::exif, In::primary},
                                                          {Context::interop, In::primary}, {Context::gps, In::primary},
                                                          {Context::tiff, In::thumbnail}};
    EXPECT_EQ(order, expected);
}

TEST(ExifReader, SkipsTheJpegSegmentsBeforeTheExifBlock) {
    // XMP travels under the same marker, 0xE1, as Exif, so the reader must look at the identifier
    // inside the segment and go on when it is another one.
    const Bytes xmp = fixtures::text_bytes("http://ns.adobe.com/xap/1.0/\0<x/>");
    const Bytes jpeg = fixtures::jpeg_with_segments({{0xE1, xmp}, {0xE2, Bytes(40, 7)},
                                                     {0xE1, fixtures::exif_app1(fixtures::sample_tiff())}});
    const auto data = read_from_container(jpeg, Mode::strict);
    ASSERT_TRUE(data);
    expect_sample(*data);
}

// Two different answers: `not_found` for a known container that has no Exif block, `format` for
// data whose container isn't recognised.
TEST(ExifReader, ContainersWithoutExifOrUnknown) {
    const Bytes no_exif_jpeg = fixtures::jpeg_with_segments({});
    auto r = read_from_container(no_exif_jpeg, Mode::lenient);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::not_found);

    // The CR3-like file does hold a sample TIFF, yet it's refused by its container type and not
    // searched for Exif data.
    for (const Bytes& bytes : {fixtures::text_bytes("GIF89a and more bytes"), fixtures::cr3_like(fixtures::sample_tiff()),
                               fixtures::text_bytes("")}) {
        r = read_from_container(bytes, Mode::lenient);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ErrorKind::format);
        EXPECT_EQ(r.error().text, "Unknown image format");
    }
}

// One good field and three whose values can't lie in the data. Strict mode stops with an error;
// lenient mode drops exactly those three and keeps the good one.
TEST(ExifReader, ValueOutsideTheBufferIsSkippedOnlyWhenLenient) {
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    t.ascii(ifd0, 271, "Maker");
    t.raw_entry(ifd0, 272, 2, 40, 0x7FFFFFF0);          // far beyond the data
    t.raw_entry(ifd0, 305, 2, 0xFFFFFFFF, 8);            // a count no file holds
    // 0x20000000 rationals of 8 bytes make 0x100000000 bytes, which is 0 when kept in 32 bits. A
    // size worked out that way would pass the bounds check, so the product needs a wider type.
    t.raw_entry(ifd0, 282, 5, 0x20000000, 8);            // count × size above 32 bits
    const Bytes tiff = t.build();

    const auto strict = read_raw(tiff, Mode::strict);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().kind, ErrorKind::format);
    EXPECT_EQ(strict.error().text, "Truncated field value");

    const auto lenient = read_raw(tiff, Mode::lenient);
    ASSERT_FALSE(lenient);
    // Partial success arrives on the error side: the result tests false, and the fields are in
    // `error().data`. These are ASSERTs because the lines below depend on them.
    ASSERT_EQ(lenient.error().kind, ErrorKind::partial);
    ASSERT_EQ(lenient.error().skipped.size(), 3u);
    for (const Issue& issue : lenient.error().skipped) EXPECT_EQ(issue.text, "Truncated field value");
    ASSERT_TRUE(lenient.error().data);
    EXPECT_EQ(ascii_of(*lenient.error().data, tags::make), "Maker");
    EXPECT_EQ(lenient.error().data->fields().size(), 1u);
}

// Two loops in one file, one through the sub-directory pointers and one through the next pointer.
// Neither counts as damage, even in strict mode.
TEST(ExifReader, LoopsInTheIfdChainEnd) {
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    const int exif = t.add_ifd();
    t.ascii(ifd0, 271, "Maker");
    t.link(ifd0, 0x8769, exif);
    t.link(exif, 0xA005, ifd0);  // the Interoperability pointer leads back to IFD0
    t.shorts(exif, 34855, {200});
    t.next(ifd0, ifd0);  // and IFD0 is its own successor
    const auto data = read_raw(t.build(), Mode::strict);
    ASSERT_TRUE(data) << data.error().text;
    // The maker and the value of tag 34855, once each: a directory that was read again would add
    // its fields again.
    EXPECT_EQ(data->fields().size(), 2u);
}

// The first directory is the primary image and the second the thumbnail; the 38 after them are
// ignored without an error.
TEST(ExifReader, OnlyTheFirstTwoIfdsOfALongChainAreRead) {
    fixtures::Tiff t;
    std::vector<int> ifds;
    for (int i = 0; i < 40; ++i) {
        ifds.push_back(t.add_ifd());
        // Each directory stores its own index, so the value 1 checked at the end proves that the
        // thumbnail came from the second one and not from a later one.
        t.shorts(ifds.back(), 256, {static_cast<std::uint16_t>(i)});
        if (i > 0) t.next(ifds[i - 1], ifds[i]);
    }
    const auto data = read_raw(t.build(), Mode::strict);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->fields().size(), 2u);
    EXPECT_EQ(data->fields()[0].ifd, In::primary);
    EXPECT_EQ(data->fields()[1].ifd, In::thumbnail);
    EXPECT_EQ(first_unsigned(data->fields()[1].value), 1u);
}

// Damage so early that no field can be read, so lenient mode has no partial result to offer.
// Running out of data gives `io`; header bytes that are present but wrong give `format`.
TEST(ExifReader, DamagedStructures) {
    struct Case {
        const char* name;
        Bytes bytes;
        ErrorKind kind;
    };
    // Claims 0xFFFF entries, 65535 x 12 = 786420 bytes, with three bytes left after the count.
    Bytes entries_past_end = {'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF, 1, 2, 3};
    // The offset reads 0x7FFFFFF0 in little-endian order, in a file of eight bytes.
    Bytes ifd_past_end = {'I', 'I', 42, 0, 0xF0, 0xFF, 0xFF, 0x7F};
    Bytes bad_order = {'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes bad_magic = {'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Ends in the middle of the two-byte magic, so it fails as missing data before the magic can
    // be judged.
    Bytes short_header = {'I', 'I', 42};
    const Case cases[] = {
        {"entries past the end", entries_past_end, ErrorKind::io},
        {"IFD0 past the end", ifd_past_end, ErrorKind::io},
        {"byte order", bad_order, ErrorKind::format},
        {"magic", bad_magic, ErrorKind::format},
        {"short header", short_header, ErrorKind::io},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Mode mode : {Mode::strict, Mode::lenient}) {
            const auto r = read_raw(c.bytes, mode);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().kind, c.kind);
        }
    }
}

// Unlike a bad offset to the first directory, a bad next pointer is no error in either mode: the
// fields already read are returned as a full success.
TEST(ExifReader, NextPointerOutsideTheDataEndsTheChain) {
    // Header, a count of 1, one orientation entry (tag 0x0112, a short with value 3), then the
    // next pointer 0x7FFFFFF0, 26 bytes in all.
    Bytes tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F};
    for (Mode mode : {Mode::strict, Mode::lenient}) {
        const auto data = read_raw(tiff, mode);
        ASSERT_TRUE(data);
        EXPECT_EQ(first_unsigned(data->get(tags::orientation)->value), 3u);
    }
}

// A lost sub-directory costs only its own fields. Lenient mode records one issue for the directory
// as a whole, with the same kind that strict mode returns as its error.
TEST(ExifReader, DamagedSubIfdIsSkippedWhenLenient) {
    fixtures::Tiff t;
    const int ifd0 = t.add_ifd();
    t.ascii(ifd0, 271, "Maker");
    t.raw_entry(ifd0, 0x8769, 4, 1, 0x00FFFFF0);  // the Exif IFD lies beyond the data
    const Bytes tiff = t.build();
    const auto strict = read_raw(tiff, Mode::strict);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().kind, ErrorKind::io);
    const auto lenient = read_raw(tiff, Mode::lenient);
    ASSERT_FALSE(lenient);
    ASSERT_EQ(lenient.error().kind, ErrorKind::partial);
    EXPECT_EQ(lenient.error().skipped, (std::vector<Issue>{{ErrorKind::io, "unexpected end of data"}}));
    EXPECT_EQ(ascii_of(*lenient.error().data, tags::make), "Maker");
}

// One field for each value type that the sample doesn't cover, with bytes chosen so that a wrong
// sign or byte order changes the result.
TEST(ExifReader, ValueKinds) {
    fixtures::Tiff t(true);
    const int ifd0 = t.add_ifd();
    // The explicit length keeps the zero bytes in the text; without it the view would end after
    // "A". Each zero ends one string, so the field reads as "A" and "B".
    t.ascii(ifd0, 270, std::string_view("A\0B\0", 4), false);
    // The same bytes read as unsigned would be 255 and 128; as signed they are -1 and -128.
    t.bytes(ifd0, 1000, {0xFF, 0x80}, 6);          // SBYTE
    t.shorts(ifd0, 1001, {0xFFFF}, 8);             // SSHORT
    t.longs(ifd0, 1002, {0xFFFFFFFF}, 9);          // SLONG
    t.longs(ifd0, 1003, {0x3FC00000}, 11);         // FLOAT 1.5
    // These bytes are written by hand, highest first, so they're right only in the big-endian file
    // chosen at the top of this test.
    t.entry(ifd0, 1004, 12, 1, Bytes{0x3F, 0xF8, 0, 0, 0, 0, 0, 0});  // DOUBLE 1.5
    t.bytes(ifd0, 1005, {'0', '2', '3', '2'}, 7);  // UNDEFINED
    // The size of such a value can't be known, so even strict mode keeps the type, the count and
    // the raw four bytes as they stand, without following them as an offset.
    t.raw_entry(ifd0, 1006, 99, 3, 0x1234);        // a type no reader knows
    const auto data = read_raw(t.build(), Mode::strict);
    ASSERT_TRUE(data) << data.error().text;
    const auto value = [&](std::uint16_t n) { return data->get(Tag{Context::tiff, n})->value; };
    EXPECT_EQ(std::get<Ascii>(value(270)).elements, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(std::get<SByte>(value(1000)).elements, (std::vector<std::int8_t>{-1, -128}));
    EXPECT_EQ(std::get<SShort>(value(1001)).elements, (std::vector<std::int16_t>{-1}));
    EXPECT_EQ(std::get<SLong>(value(1002)).elements, (std::vector<std::int32_t>{-1}));
    EXPECT_EQ(std::get<Float>(value(1003)).elements, (std::vector<float>{1.5f}));
    EXPECT_EQ(std::get<Double>(value(1004)).elements, (std::vector<double>{1.5}));
    EXPECT_EQ(std::get<Undefined>(value(1005)).elements, (std::vector<std::uint8_t>{'0', '2', '3', '2'}));
    EXPECT_EQ(std::get<Unknown>(value(1006)), (Unknown{99, 3, 0x1234}));
}

// Only the return matters, so the results are dropped: a cut behind the Exif block may still read
// well, and an earlier one may fail in several ways.
TEST(ExifReader, EveryTruncationOfAContainerEndsCleanly) {
    const Bytes tiff = fixtures::sample_tiff();
    for (const Bytes& whole : {fixtures::jpeg_with_exif(tiff), fixtures::png_with_exif(tiff),
                               fixtures::webp_with_exif(tiff), fixtures::heif_with_exif(tiff), tiff}) {
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::span<const std::uint8_t> cut(whole.data(), size);
            for (Mode mode : {Mode::strict, Mode::lenient}) (void)read_from_container(cut, mode);
        }
    }
}

TEST(ExifReader, HostileHeifBoxes) {
    const Bytes tiff = fixtures::sample_tiff();
    Bytes heif = fixtures::heif_with_exif(tiff);
    // Claim a 64-bit box size far beyond the data for the meta box.
    Bytes huge = fixtures::ftyp("heic", {"mif1"});
    // A box size of 1 means that the real size follows the type as a 64-bit number. The one given
    // is 256 short of 2^64, so it has to be checked against the data before it's used as a length.
    fixtures::put_be(huge, 1, 4);
    fixtures::put_text(huge, "meta");
    fixtures::put_be(huge, 0xFFFFFFFFFFFFFF00ull, 8);
    auto r = read_from_container(huge, Mode::lenient);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::io);

    // A box smaller than its own header.
    Bytes tiny = fixtures::ftyp("heic", {"mif1"});
    // The size and type alone take 8 bytes. With a size of 3, the next box would start inside this
    // one's header, so it's refused as malformed and not as missing data.
    fixtures::put_be(tiny, 3, 4);
    fixtures::put_text(tiny, "meta");
    r = read_from_container(tiny, Mode::lenient);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::format);

    // Garbage over every byte of the meta box: never a crash.
    const std::size_t meta_at = fixtures::ftyp("heic", {"mif1", "heic"}).size();
    for (std::size_t i = meta_at; i < heif.size() - tiff.size(); ++i) {
        // As a box size, 0 means "to the end of the file" and 1 "a 64-bit size follows"; 0x7F and
        // 0xFF are the largest signed and unsigned bytes, for sizes, counts and offsets that reach
        // too far.
        for (std::uint8_t v : {0x00, 0x01, 0x7F, 0xFF}) {
            // A new copy each time, so one byte is wrong at a time and damage doesn't add up.
            Bytes damaged = heif;
            damaged[i] = v;
            (void)read_from_container(damaged, Mode::lenient);
        }
    }
}
