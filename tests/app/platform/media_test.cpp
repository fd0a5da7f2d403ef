// Volumes, memory-card candidates and the card folder scans over real temporary folders.
#include "app/platform/desktop/media/cards.hpp"
#include "app/platform/desktop/volumes.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vantrel::platform;
using namespace vantrel::platform::desktop;
namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::write_bytes;

struct Root {
    TempFolder temp;
    fs::path root = temp.path();
    fs::path home = root / "home/ann";
    fs::path media = root / "media/ann";
    fs::path run_media = root / "run/media/ann";
    fs::path mounts = root / "mounts";

    Root() {
        fs::create_directories(home);
        fs::create_directories(media);
        fs::create_directories(run_media);
        write_bytes(mounts, "/dev/sda1 / ext4 rw 0 0\n");
    }

    VolumeSources sources(std::string user = "ann") const {
        VolumeSources s;
        s.home = home;
        s.user = std::move(user);
        s.mount_parents = {(root / "media").string() + "/", (root / "run/media").string() + "/"};
        s.root = root;
        s.mounts_file = mounts;
        return s;
    }
};

TEST(Volumes, ListsHomeMountedVolumesAndRootInOrder) {
    Root r;
    fs::create_directories(r.media / "CARD/DCIM");
    fs::create_directories(r.media / "Recovery");
    fs::create_directories(r.media / ".hidden");
    fs::create_directories(r.root / "elsewhere");
    fs::create_directory_symlink(r.root / "elsewhere", r.media / "linked");
    write_bytes(r.media / "file.txt", "x");
    fs::create_directories(r.run_media / "DRIVE");

    EXPECT_EQ(list_volumes(r.sources()),
              (std::vector<Volume>{{r.home, volume_kind::drive},
                                   {r.media / "CARD", volume_kind::card},
                                   {r.run_media / "DRIVE", volume_kind::drive},
                                   {r.root, volume_kind::folder}}));
}

// USER goes into the mount folders' path, so only a single path component is taken from it.
TEST(Volumes, MountUserIsOnePathComponent) {
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_TRUE(account);
    const std::string own = account->pw_name;
    struct Case {
        const char* user;
        std::string expected;
    } cases[] = {
        {"ann", "ann"},           {"ann.lee", "ann.lee"},  {"../../etc", own}, {"/", own},
        {"ann/../../root", own},  {"..", own},             {".", own},         {"", own},
        {"\xff", own},            {nullptr, own},
    };
    for (const auto& c : cases) EXPECT_EQ(mount_user(c.user), c.expected) << (c.user ? c.user : "unset");

    const char* before = std::getenv("USER");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("USER", "../../tmp", 1);
    EXPECT_EQ(volume_sources().user, own);
    if (kept)
        ::setenv("USER", kept->c_str(), 1);
    else
        ::unsetenv("USER");
}

TEST(Volumes, HomeWithDcimIsACard) {
    Root r;
    fs::create_directories(r.home / "DCIM");
    EXPECT_EQ(list_volumes(r.sources()).front(), (Volume{r.home, volume_kind::card}));
}

TEST(Volumes, WithoutUserEveryUserFolderIsListed) {
    Root r;
    fs::create_directories(r.root / "media/bob");
    const auto volumes = list_volumes(r.sources(""));
    std::vector<fs::path> paths;
    for (const auto& v : volumes) paths.push_back(v.path);
    EXPECT_NE(std::ranges::find(paths, r.root / "media/ann"), paths.end());
    EXPECT_NE(std::ranges::find(paths, r.root / "media/bob"), paths.end());
    EXPECT_NE(std::ranges::find(paths, r.root / "run/media/ann"), paths.end());
}

TEST(Volumes, NetworkMountsAreNetworkEvenAtTheRoot) {
    Root r;
    fs::create_directories(r.media / "NAS/DCIM");
    write_bytes(r.mounts, "/dev/sda1 / ext4 rw 0 0\nserver:/photos " + (r.media / "NAS").string() +
                              " nfs4 rw 0 0\nserver:/all " + r.root.string() + " cifs rw 0 0\n");
    const auto volumes = list_volumes(r.sources());
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[1], (Volume{r.media / "NAS", volume_kind::network}));
    EXPECT_EQ(volumes[2], (Volume{r.root, volume_kind::network}));
    // The home folder lies below the root's network mount as well.
    EXPECT_EQ(volumes[0].kind, volume_kind::network);
}

TEST(Volumes, WithoutHomeTheListStartsWithMountedVolumes) {
    Root r;
    auto sources = r.sources();
    sources.home.reset();
    fs::remove_all(r.root / "media");
    EXPECT_EQ(list_volumes(sources), (std::vector<Volume>{{r.root, volume_kind::folder}}));
}

TEST(CardCandidates, RememberedFoldersNotListedYetAreAdded) {
    TempFolder temp;
    fs::create_directories(temp / "card");
    fs::create_directories(temp / "kept");
    const std::vector<Volume> volumes = {{temp / "card", volume_kind::card}};
    const std::vector<fs::path> remembered = {temp.path().string() + "//card/", temp / "gone", temp / "kept",
                                              temp / "kept"};
    auto candidates = vantrel::media::add_card_candidate(remembered, volumes);
    std::vector<Volume> added;
    while (auto v = candidates.next()) added.push_back(*v);
    // Remembered folders are compared with the volumes only, not with each other.
    EXPECT_EQ(added, (std::vector<Volume>{{temp / "kept", volume_kind::folder}, {temp / "kept", volume_kind::folder}}));
}

TEST(CardScans, SubfoldersFollowLinkedFolders) {
    TempFolder temp;
    fs::create_directories(temp / "DCIM/100CANON");
    fs::create_directories(temp / "other/101CANON");
    fs::create_directory_symlink(temp / "other/101CANON", temp / "DCIM/101LINK");
    write_bytes(temp / "DCIM/readme.txt", "x");
    auto scan = vantrel::media::card_subfolders(temp / "DCIM");
    ASSERT_TRUE(scan);
    std::vector<fs::path> found;
    while (auto p = scan->next()) found.push_back(*p);
    std::ranges::sort(found);
    EXPECT_EQ(found, (std::vector<fs::path>{temp / "DCIM/100CANON", temp / "DCIM/101LINK"}));
    EXPECT_FALSE(vantrel::media::card_subfolders(temp / "missing"));
}

TEST(CardScans, PhotosByExtensionRegularFilesOnly) {
    TempFolder temp;
    const auto dir = temp / "100CANON";
    fs::create_directories(dir / "SUB.JPG");
    for (const char* name : {"DSC0001.JPG", "DSC0002.RAF", "MOV_0003.MP4", ".jpg", "NOEXT", "._DSC0001.ARW", "notes.txt"})
        write_bytes(dir / name, "12345");
    fs::create_symlink(dir / "DSC0001.JPG", dir / "LINK.JPG");
    // A file time with a nanosecond part is kept to the nanosecond.
    const timespec times[2] = {{1700000000, 5}, {1700000000, 123456789}};
    ::utimensat(AT_FDCWD, (dir / "DSC0002.RAF").c_str(), times, 0);

    auto scan = vantrel::media::collect_card_photos(dir);
    ASSERT_TRUE(scan);
    std::map<std::string, vantrel::media::CardFile> found;
    while (auto f = scan->next()) found[f->path.filename().string()] = *f;

    using vantrel::media::CardFileKind;
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found.at("DSC0001.JPG").kind, CardFileKind::image);
    EXPECT_EQ(found.at("DSC0002.RAF").kind, CardFileKind::raw);
    EXPECT_EQ(found.at("MOV_0003.MP4").kind, CardFileKind::video);
    EXPECT_EQ(found.at("._DSC0001.ARW").kind, CardFileKind::raw);
    EXPECT_EQ(found.at("DSC0002.RAF").size, 5u);
    EXPECT_EQ(found.at("DSC0002.RAF").path, dir / "DSC0002.RAF");
    EXPECT_EQ(found.at("DSC0002.RAF").modified, (vantrel::media::FileTime{1700000000, 123456789}));
}

}  // namespace
