// A memory card's facts: gathered from a card folder, shown as the panel's texts.
#include "app/library/cards/card_info.hpp"
#include "app/library/read/read_folder.hpp"
#include "io/file_types.hpp"
#include "library_harness.hpp"
#include "support/special_files.hpp"

#include <gtest/gtest.h>

namespace {

using namespace library_testing;
using namespace vantrel::library::cards;
namespace fs = std::filesystem;

// An empty string means the tag is left out of the file, not written as empty text, so a test can
// build a photo with no lens or no maker.
struct Tags {
    std::string make, model, software, serial, lens;
};

std::vector<std::uint8_t> camera_jpeg(const Tags& t) {
    // One flat grey: 8 × 6 pixels of 3 channels make 144 samples, and the count has to agree with
    // the dimensions given to encode_jpeg below.
    std::vector<std::uint8_t> samples(8 * 6 * 3, 80);
    fixtures::Dir main;
    if (!t.make.empty()) main.add(271, fixtures::Field::ascii(t.make));
    if (!t.model.empty()) main.add(272, fixtures::Field::ascii(t.model));
    if (!t.software.empty()) main.add(305, fixtures::Field::ascii(t.software));
    fixtures::Dir exif;
    if (!t.serial.empty()) exif.add(42033, fixtures::Field::ascii(t.serial));
    if (!t.lens.empty()) exif.add(42036, fixtures::Field::ascii(t.lens));
    main.exif(exif);
    fixtures::TiffFile file;
    file.chain = {main};
    return codec_fixtures::encode_jpeg(samples, 8, 6, 3, {.exif = file.build().bytes});
}

// Names one camera and leaves dates, space and lens at their defaults, so a test sets just the
// fields it looks at.
CardInfo counts(std::uint64_t raw, std::uint64_t image, std::uint64_t video, std::uint64_t bytes) {
    CardInfo info;
    info.raw_count = raw;
    info.image_count = image;
    info.video_count = video;
    info.total_bytes = bytes;
    info.cameras = {{"X-T5", std::nullopt, std::nullopt}};
    return info;
}

struct ContentsCase {
    std::string name;
    CardInfo info;
    std::string contents;
};

class CardContents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(CardContents, Text) { EXPECT_EQ(facts_of(GetParam().info).contents, GetParam().contents); }

// The photo count is RAW plus the rest (10 + 10 = 20), and the split by kind appears only when
// both are present: 1,234 RAW files alone get none. Videos are left out at zero, while photos are
// named even at zero if there are videos. Sizes step by 1000, not 1024, and TB is the last unit,
// so 3,000,000,000,000,000 bytes read 3000.0 TB.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardContents,
    ::testing::Values(ContentsCase{"raw_and_jpeg", counts(10, 10, 0, 999), "20 photos · 10 RAW · 10 JPEG and others · 999 B"},
                      ContentsCase{"jpeg_only", counts(0, 12, 0, 1000), "12 photos · 1.0 KB"},
                      ContentsCase{"one_video", counts(0, 1, 1, 1'500'000), "1 photo · 1 video · 1.5 MB"},
                      ContentsCase{"videos_only", counts(0, 0, 2, 3'000'000'000'000'000), "0 photos · 2 videos · 3000.0 TB"},
                      ContentsCase{"thousands", counts(1234, 0, 0, 5), "1,234 photos · 5 B"},
                      ContentsCase{"empty", counts(0, 0, 0, 0), "Empty"}),
    [](const auto& info) { return info.param.name; });

TEST(CardTexts, CameraNamesFirmwareMakersAndDates) {
    // The maker goes in front of the model unless the model already begins with it.
    EXPECT_EQ(camera_name("Canon", "Canon EOS R5"), "Canon EOS R5");
    EXPECT_EQ(camera_name("FUJIFILM", "X-T5"), "FUJIFILM X-T5");
    EXPECT_EQ(camera_name("", "X100V"), "X100V");
    EXPECT_EQ(firmware_of("Digital Camera X-T5 Ver2.10"), "2.10");
    EXPECT_EQ(firmware_of("Firmware Version: 1.2.0 "), "1.2.0");
    // Without a "Ver" or "Version" marker the text comes back whole; so does a marker with no
    // number after it, as in the next line.
    EXPECT_EQ(firmware_of("ILCE-7M4 v1.10"), "ILCE-7M4 v1.10");
    EXPECT_EQ(firmware_of("Ver. beta"), "Ver. beta");
    // The whole maker text is compared, and "NIKON CORPORATION" doesn't begin "NIKON Z 6", so both
    // stay.
    EXPECT_EQ(camera_name("NIKON CORPORATION", "NIKON Z 6"), "NIKON CORPORATION NIKON Z 6");
    EXPECT_EQ(firmware_of("Digital Camera X-T5 Ver2.00"), "2.00");
    EXPECT_EQ(firmware_of("Version 1.10"), "1.10");
    EXPECT_EQ(firmware_of("Firmware Version: beta"), "Firmware Version: beta");
    EXPECT_EQ(maker_of_folder("100canon"), "Canon");
    EXPECT_EQ(maker_of_folder("101_FUJI"), "Fujifilm");
    // A folder name gives a maker only after exactly three digits; four digits or letters in their
    // place give none. Case doesn't matter, as "100canon" shows.
    EXPECT_EQ(maker_of_folder("1000CANON"), std::nullopt);
    EXPECT_EQ(maker_of_folder("ABCCANON"), std::nullopt);
    EXPECT_EQ(size_text(999), "999 B");
    // The unit is chosen before rounding: 999,999 is under a million, so it stays in KB, and
    // 999.999 rounds to 1000.0.
    EXPECT_EQ(size_text(999'999), "1000.0 KB");

    // This one record is changed step by step to the end of the test, so each expectation also
    // rests on the values set before it.
    CardInfo info = counts(1, 0, 0, 1);
    info.earliest = info.latest = 1'700'000'000;  // 14 Nov 2023
    EXPECT_EQ(facts_of(info).taken, "14 Nov 2023");
    info.latest = 1'710'000'000;
    EXPECT_EQ(facts_of(info).taken, "14 Nov 2023 – 9 Mar 2024");
    // With just one end of the range known, that date stands alone.
    info.earliest.reset();
    EXPECT_EQ(facts_of(info).taken, "9 Mar 2024");
    // UTC days: 28 Feb 2024 23:59:59 to 3 Mar 2024 00:00:00; the same day twice is one date.
    info.earliest = 1'709'164'799;
    info.latest = 1'709'424'000;
    EXPECT_EQ(facts_of(info).taken, "28 Feb 2024 – 3 Mar 2024");
    // The first second of 28 Feb, 86,399 seconds before earliest. The two ends are the wrong way
    // round, but they fall on the same day, so one date is shown.
    info.latest = 1'709'078'400;
    EXPECT_EQ(facts_of(info).taken, "28 Feb 2024");
    info.earliest = -5;  // before 1970: the first day of 1970
    EXPECT_EQ(facts_of(info).taken, "1 Jan 1970 – 28 Feb 2024");
    // Total first, then free: (4 − 1) / 4 gives the 0.75 used.
    info.space = std::pair<std::uint64_t, std::uint64_t>{4'000'000'000, 1'000'000'000};
    const auto facts = facts_of(info);
    EXPECT_EQ(facts.space, "1.0 GB free of 4.0 GB");
    EXPECT_FLOAT_EQ(facts.space_used, 0.75F);
    // A total of zero has no used share to divide out: the text is empty and space_used is -1, the
    // same value as when no space is known.
    info.space = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    EXPECT_EQ(facts_of(info).space, "");
    EXPECT_EQ(facts_of(info).space_used, -1.0F);
}

// An empty card in a temporary folder. The root sits one level down, so a test can put files
// beside the card, and temp has to be declared before root because root's initialiser uses it.
struct Card {
    test_support::TempFolder temp;
    fs::path root = temp / "CARD";
    Card() { fs::create_directories(root / "DCIM"); }
    fs::path folder(const std::string& name) {
        fs::create_directories(root / "DCIM" / name);
        return root / "DCIM" / name;
    }
};

TEST(CardGathering, CamerasNewestFirstWithCountsAndLens) {
    Card card;
    const auto canon = card.folder("100CANON");
    const auto fuji = card.folder("101_FUJI");
    write_file(canon / "IMG_1.JPG", camera_jpeg({"Canon", "Canon EOS R5", "Firmware Version 1.8.1", "0123", "RF24-70mm"}));
    // Filler rather than a real raw file or video, yet both are counted below; notes.txt adds to
    // no count.
    test_support::write_bytes(canon / "IMG_2.CR3", std::string(2000, 'r'));
    test_support::write_bytes(canon / "MVI_3.MOV", std::string(500, 'v'));
    test_support::write_bytes(canon / "notes.txt", "x");
    write_file(fuji / "DSCF1.JPG", camera_jpeg({"FUJIFILM", "X-T5", "Digital Camera X-T5 Ver2.10", "F55", "XF33mm"}));
    // Times are set after all the writing, since writing a file moves its modification time.
    set_mtime(canon / "IMG_1.JPG", 1'700'000'000);
    set_mtime(canon / "IMG_2.CR3", 1'700'000'000);  // equal time: the later record is the sample
    // The oldest file is the video, so its time is the earliest date: videos take part in the
    // range.
    set_mtime(canon / "MVI_3.MOV", 1'690'000'000);
    set_mtime(fuji / "DSCF1.JPG", 1'710'000'000);

    const auto info = gather_card_info(card.root);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->raw_count, 1u);
    EXPECT_EQ(info->image_count, 2u);
    EXPECT_EQ(info->video_count, 1u);
    EXPECT_EQ(info->earliest, 1'690'000'000);
    EXPECT_EQ(info->latest, 1'710'000'000);
    // The amounts depend on the disk that holds the temporary folder, so only their presence is
    // checked.
    ASSERT_TRUE(info->space);
    // The Fuji's photo is the newest, so it names the first camera and gives the lens; the
    // Canon folder's sample may be the CR3 (unreadable) or the JPEG.
    ASSERT_GE(info->cameras.size(), 1u);
    EXPECT_EQ(info->cameras[0].name, "FUJIFILM X-T5");
    EXPECT_EQ(info->cameras[0].serial, "F55");
    EXPECT_EQ(info->lens, "XF33mm");
    const auto facts = facts_of(*info);
    EXPECT_EQ(facts.firmware, "2.10");
    EXPECT_EQ(facts.serial, "F55");
    EXPECT_EQ(facts.taken, "22 Jul 2023 – 9 Mar 2024");
}

TEST(CardGathering, ReadsTheEightNewestFoldersAndListsACameraOnce) {
    Card card;
    // Folders 100..109, each one photo a day newer; 108 and 109 hold the same camera, the newest
    // without a lens.
    for (int i = 0; i < 10; ++i) {
        const auto folder = card.folder(std::to_string(100 + i) + "TEST");
        // Folders 108 and 109 share "Z 8". The eight newest folders, 102 to 109, therefore give
        // seven names, and Model 0 and Model 1 are never read.
        const std::string model = i >= 8 ? "Z 8" : "Model " + std::to_string(i);
        write_file(folder / "P.JPG", camera_jpeg({"", model, "", "", i == 9 ? "" : "Lens " + std::to_string(i)}));
        set_mtime(folder / "P.JPG", 1'700'000'000 + i * 86'400);
    }
    const auto info = gather_card_info(card.root);
    ASSERT_TRUE(info);
    std::vector<std::string> names;
    for (const auto& camera : info->cameras) names.push_back(camera.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Z 8", "Model 7", "Model 6", "Model 5", "Model 4", "Model 3", "Model 2"}));
    // The lens comes from the newest photo alone: folder 109 has none, and "Lens 8" from folder
    // 108 doesn't stand in for it.
    EXPECT_EQ(info->lens, std::nullopt);
    // The limit of eight holds for reading cameras, not for counting.
    EXPECT_EQ(info->image_count, 10u);
}

TEST(CardGathering, MakersFromFolderNamesWhenNoExif) {
    Card card;
    // Three bytes hold no Exif, so the maker comes from the folder's name; two Fuji folders still
    // make one camera.
    test_support::write_bytes(card.folder("100_FUJI") / "A.RAF", "raw");
    test_support::write_bytes(card.folder("101_FUJI") / "B.RAF", "raw");
    card.folder("1000CANON");
    card.folder("ABCCANON");
    const auto info = gather_card_info(card.root);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->cameras.size(), 1u);
    EXPECT_EQ(info->cameras[0].name, "Fujifilm");
    EXPECT_EQ(info->raw_count, 2u);
}

// The panel counts the photos the grid lists: those in "DCIM" itself too, an empty photo and what
// stands in a photo's place without being one (a FIFO, a socket, links to a FIFO, a device or
// nothing), but no hidden folder and no folder reached through a link. Its bytes and dates are
// those of the files really there; the Exif sample is a photo that can be opened.
TEST(CardGathering, CountsThePhotosTheGridShows) {
    Card card;
    const auto canon = card.folder("100CANON");
    write_file(canon / "IMG_1.JPG", camera_jpeg({"Canon", "Canon EOS R5", "", "", ""}));
    test_support::write_bytes(canon / "IMG_2.JPG", "");
    set_mtime(canon / "IMG_2.JPG", 1'800'000'000);  // the newest, but empty: no sample
    int socket_fd = -1;
    test_support::make_special_files(canon, socket_fd);
    // The stray files have sizes of their own, 1000, 5000 and 7000 bytes, so a wrong total shows
    // which of them was counted.
    test_support::write_bytes(card.root / "DCIM/IMG_0.JPG", std::string(1000, 'j'));
    test_support::write_bytes(card.root / "DCIM/.trash/IMG_9.JPG", std::string(5000, 't'));
    fs::create_directories(card.temp / "elsewhere");
    test_support::write_bytes(card.temp / "elsewhere/IMG_8.JPG", std::string(7000, 'e'));
    fs::create_directory_symlink(card.temp / "elsewhere", card.root / "DCIM/101LINK");

    const auto info = gather_card_info(card.root);
    ASSERT_TRUE(info);
    // The grid's own listing is the measure, so the panel and the grid can't drift apart
    // unnoticed.
    const auto grid = vantrel::library::scan_dcim(card.root, [](const fs::path& p) { return vantrel_io::is_image_file(p); });
    ASSERT_TRUE(grid);
    // One photo in DCIM itself, two JPEGs in 100CANON and the five special files beside them.
    EXPECT_EQ(grid->size(), 1u + 2u + 5u);
    EXPECT_EQ(info->raw_count + info->image_count, grid->size());
    // The empty photo and the special files add nothing to the bytes, though they are counted as
    // photos.
    EXPECT_EQ(info->total_bytes, fs::file_size(canon / "IMG_1.JPG") + 1000u);
    EXPECT_EQ(info->latest, 1'800'000'000);
    ASSERT_EQ(info->cameras.size(), 1u);
    EXPECT_EQ(info->cameras[0].name, "Canon EOS R5");
    ::close(socket_fd);
}

TEST(CardGathering, NoFactsWithoutDcimOrCamera) {
    test_support::TempFolder temp;
    EXPECT_FALSE(gather_card_info(temp.path()));
    // A DCIM folder alone isn't enough: with one video in MISC there is no camera to name.
    fs::create_directories(temp / "DCIM/MISC");
    test_support::write_bytes(temp / "DCIM/MISC/a.mov", "v");
    EXPECT_FALSE(gather_card_info(temp.path()));
}

TEST(CardShowing, OnlyForTheOpenFolder) {
    Harness h;
    CardInfo info = counts(0, 12, 0, 1000);
    h.library.folder = "/media/CARD";
    // Facts that arrive for a folder other than the open one are dropped, neither shown nor kept.
    show_card_info(h.library, info, "/media/OTHER");
    EXPECT_FALSE(h.state.has_card_facts());
    EXPECT_FALSE(h.library.card);
    show_card_info(h.library, std::nullopt, "/media/CARD");
    EXPECT_FALSE(h.state.has_card_facts());
    // A trailing slash still names the open folder.
    show_card_info(h.library, info, "/media/CARD/");
    EXPECT_TRUE(h.state.has_card_facts());
    ASSERT_EQ(h.state.card_facts()->count(), 1);
    const auto row = h.state.card_facts()->at(0).toMap();
    EXPECT_EQ(row.value("contents").toString(), "12 photos · 1.0 KB");
    EXPECT_EQ(row.value("cameras").toString(), "X-T5");
    // counts sets no space, so the row carries the -1 that stands for unknown.
    EXPECT_EQ(row.value("space_used").toFloat(), -1.0F);
    ASSERT_TRUE(h.library.card);
    EXPECT_EQ(h.library.card->second.image_count, 12u);
}

}  // namespace
