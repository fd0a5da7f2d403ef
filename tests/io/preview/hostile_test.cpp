// Files whose lengths and offsets lie: every answer is nothing or a valid preview, and nothing
// is allocated beyond the file's size.
#include "io/preview/embedded.hpp"
#include "io/preview/ifd.hpp"

#include "io/fixtures/containers.hpp"
#include "preview_fixtures.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

namespace preview = vantrel_io::preview;
using fixtures::Bytes;
using fixtures::Tiff;
using preview_fixtures::stub_jpeg;

namespace {

// Writes the bytes into the test's folder and hands back the path, so a call can sit inside
// embedded_jpeg's arguments. The view is given its size explicitly because the data holds zero
// bytes, which would end a plain C string early. Tests reuse a name for case after case, so a
// returned path stands for the latest contents only.
std::filesystem::path write(const test_support::TempFolder& folder, const std::string& name, const Bytes& bytes) {
    const auto path = folder / name;
    test_support::write_bytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
}

}  // namespace

TEST(PreviewHostile, LyingTiffLengths) {
    test_support::TempFolder folder;
    const Bytes jpeg = stub_jpeg(320, 240);
    struct Case {
        const char* name;
        // Fills one IFD with the lying entries. It gets the TIFF, the IFD's index and the offset
        // at which the real JPEG lies, so a case can lie about one value and keep the rest true.
        std::function<void(Tiff&, int, std::uint32_t)> add;
    };
    const Case cases[] = {
        {"thumbnail length past the end", [](Tiff& t, int i, std::uint32_t at) {
             t.raw_entry(i, 513, 4, 1, at);
             // In 32 bits, at + 0xFFFFFFFF wraps to at - 1: a JPEG at 200 would seem to end at
             // 199, which a bare comparison with the file's size lets through.
             t.raw_entry(i, 514, 4, 1, 0xFFFFFFFF);
         }},
        {"thumbnail offset past the end", [](Tiff& t, int i, std::uint32_t) {
             // Here offset and length wrap together: 0xFFFFFFF0 + 0x100 is 0xF0 in 32 bits, a
             // small and plausible end.
             t.raw_entry(i, 513, 4, 1, 0xFFFFFFF0);
             t.raw_entry(i, 514, 4, 1, 0x100);
         }},
        {"strip length past the end", [](Tiff& t, int i, std::uint32_t at) {
             t.shorts(i, 259, {7});
             t.raw_entry(i, 273, 4, 1, at);
             // Offset and compression are true, so the length alone is at fault. Added to a small
             // offset it doesn't wrap, and a plain check against the end has to catch it.
             t.raw_entry(i, 279, 4, 1, 0x7FFFFFFF);
         }},
        {"tag 46 count past the end", [](Tiff& t, int i, std::uint32_t at) { t.raw_entry(i, 46, 7, 0xFFFFFFFF, at); }},
        {"sub-IFD list past the end", [](Tiff& t, int i, std::uint32_t) { t.raw_entry(i, 330, 4, 0xFFFFFFFF, 0xFFFFFF00); }},
        {"sub-IFD pointing at itself", [](Tiff& t, int i, std::uint32_t) { t.raw_entry(i, 330, 4, 1, 8); }},
        {"Exif pointer past the end", [](Tiff& t, int i, std::uint32_t) { t.raw_entry(i, 34665, 4, 1, 0xFFFFFFFE); }},
    };
    for (const Case& c : cases) {
        // The entries are built inside the callback because the blob's offset is known only there.
        const Bytes file = preview_fixtures::tiff_with_blobs(
            [&](const std::vector<std::uint32_t>& at) {
                Tiff t;
                c.add(t, t.add_ifd(), at[0]);
                return t;
            },
            {jpeg});
        EXPECT_FALSE(preview::embedded_jpeg(write(folder, "lying", file), 100)) << c.name;
    }

    // A lying candidate beside a good one: the good one is still found.
    const Bytes mixed = preview_fixtures::tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            // Both IFDs point at the same JPEG and differ only in the length they give, so the
            // bytes compared below must come from the second one's length.
            const int a = t.add_ifd(), b = t.add_ifd();
            t.raw_entry(a, 513, 4, 1, at[0]);
            t.raw_entry(a, 514, 4, 1, 0xFFFFFFFF);
            t.next(a, b);
            t.raw_entry(b, 513, 4, 1, at[0]);
            t.raw_entry(b, 514, 4, 1, static_cast<std::uint32_t>(jpeg.size()));
            return t;
        },
        {jpeg});
    const auto got = preview::embedded_jpeg(write(folder, "mixed", mixed), 100);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->bytes, jpeg);
}

TEST(PreviewHostile, TruncatedFiles) {
    test_support::TempFolder folder;
    const Bytes jpeg = stub_jpeg(320, 240, 100);
    const Bytes file = preview_fixtures::tiff_with_blobs(
        [&](const std::vector<std::uint32_t>& at) {
            Tiff t;
            const int ifd = t.add_ifd();
            t.raw_entry(ifd, 513, 4, 1, at[0]);
            t.raw_entry(ifd, 514, 4, 1, static_cast<std::uint32_t>(jpeg.size()));
            return t;
        },
        {jpeg});
    // The uncut file has to give its preview first, or the refusals below would prove nothing
    // about the cuts.
    ASSERT_TRUE(preview::embedded_jpeg(write(folder, "whole", file), 10));
    // Every cut: nothing (the JPEG, its IFD or the header is incomplete), never a crash.
    for (std::size_t cut = 0; cut < file.size(); ++cut)
        EXPECT_FALSE(preview::embedded_jpeg(write(folder, "cut", Bytes(file.begin(), file.begin() + cut)), 10)) << cut;

    // The length field sits at 88: a cut at 50 loses it, while one at 104 keeps it but ends before
    // 160. With the JPEG starting at 160, the cut at 170 leaves ten bytes of it and the last cut
    // all but one.
    const Bytes raf = fixtures::raf(jpeg);
    for (std::size_t cut : {std::size_t{50}, std::size_t{104}, std::size_t{170}, 160 + jpeg.size() - 1})
        EXPECT_FALSE(preview::embedded_jpeg(write(folder, "raf", Bytes(raf.begin(), raf.begin() + cut)), 10)) << cut;
    // A RAF header whose JPEG length runs past the end.
    Bytes lying_raf = raf;
    // From a start of 160, this length would end at 144 in 32-bit arithmetic, before the JPEG
    // begins.
    fixtures::set_be32(lying_raf, 88, 0xFFFFFFF0);
    EXPECT_FALSE(preview::embedded_jpeg(write(folder, "raf", lying_raf), 10));
}

TEST(PreviewHostile, LyingBoxes) {
    test_support::TempFolder folder;
    const Bytes canon_preview{0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                              0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};
    // A uuid box's payload opens with its 16-byte identifier, so the JPEG follows those bytes.
    Bytes prvw = canon_preview;
    fixtures::append(prvw, stub_jpeg(320, 240));
    const Bytes head = fixtures::ftyp("crx ", {"crx "});

    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    {
        Bytes f = head;
        Bytes box = fixtures::box("uuid", prvw);
        fixtures::set_be32(box, 0, 0x7FFFFFFF);  // runs far past the file
        fixtures::append(f, box);
        cases.push_back({"preview box past the end", f});
    }
    {
        Bytes f = head;
        // A 32-bit size of 1 means that a 64-bit size follows the type. This one is 2^64 - 16: a
        // box starting at 32 would seem to end at 16, and a walk trusting that would go backwards.
        Bytes box{0, 0, 0, 1, 'u', 'u', 'i', 'd', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0};
        fixtures::append(box, prvw);
        fixtures::append(f, box);
        cases.push_back({"64-bit size near the top", f});
    }
    {
        Bytes f = head;
        // Size and type alone take 8 bytes, so a size of 4 can't be true, and subtracting the
        // header from it would underflow.
        fixtures::append(f, Bytes{0, 0, 0, 4, 'm', 'o', 'o', 'v'});
        cases.push_back({"box smaller than its header", f});
    }
    {
        Bytes f = head;
        Bytes moov = fixtures::box("moov", fixtures::box("uuid", Bytes(40, 0x85)));
        // The parent's own header takes 8 bytes, so offset 8 is the child's size field. The parent
        // keeps its true size of 56 bytes.
        fixtures::set_be32(moov, 8, 0xFFFFFFFF);
        fixtures::append(f, moov);
        cases.push_back({"child past its parent", f});
    }
    for (const Case& c : cases) {
        const auto got = preview::embedded_jpeg(write(folder, "box", c.file), 10);
        // A preview box running past the end leaves a candidate that can't be read whole.
        EXPECT_FALSE(got) << c.name;
    }
    // A zero size runs to the file's end: a valid preview.
    Bytes to_end = head;
    // The same payload as in the first case with only the size field changed, which shows that the
    // refusal there came from the size.
    Bytes box = fixtures::box("uuid", prvw);
    fixtures::set_be32(box, 0, 0);
    fixtures::append(to_end, box);
    EXPECT_TRUE(preview::embedded_jpeg(write(folder, "box", to_end), 10));
}

TEST(PreviewHostile, ReadIfdChecksItsCounts) {
    test_support::TempFolder folder;
    Bytes file = fixtures::text_bytes("II*");
    fixtures::append(file, {0, 8, 0, 0, 0, 2, 0});  // two entries claimed, none stored
    const auto path = write(folder, "short", file);
    const auto f = preview::PreviewFile::open(path);
    ASSERT_TRUE(f);
    // The file is 10 bytes long and the count at offset 8 can be read, but two entries of 12 bytes
    // each would need 24 more.
    EXPECT_FALSE(preview::read_ifd(*f, 0, true, 8));
    // Added in 64 bits, UINT64_MAX and 8 give 7, and the pair on the next line gives 2. Both land
    // inside the file, so a check made after a wrapping sum would accept them.
    EXPECT_FALSE(preview::read_ifd(*f, UINT64_MAX, true, 8));
    EXPECT_FALSE(preview::read_ifd(*f, 4, true, UINT64_MAX - 1));
}
