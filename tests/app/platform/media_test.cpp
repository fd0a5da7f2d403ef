// Volumes and memory-card candidates over real temporary folders.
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

// Gives each test a file tree of its own, so the results never depend on what is mounted on the
// machine. Members are initialised in the order they are declared: temp has to come before root,
// and root before the four paths built from it. The folder is meant to live as long as the Root
// object.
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
        // mounts is a file in the format of a mount table. Until a test overwrites it, its one
        // entry is a local ext4 file system at "/".
        write_bytes(mounts, "/dev/sda1 / ext4 rw 0 0\n");
    }

    // The default user matches the ann folders made by the constructor. Both mount parents end in
    // a slash, and root is the temporary folder, so a listing that ends with r.root ends with that
    // folder and not with "/".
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
    // CARD holds a DCIM folder and is expected as a card, DRIVE has none and is expected as a
    // drive. Recovery, the dot folder, the link and the plain file must all stay out of the list.
    fs::create_directories(r.media / "CARD/DCIM");
    fs::create_directories(r.media / "Recovery");
    fs::create_directories(r.media / ".hidden");
    fs::create_directories(r.root / "elsewhere");
    // The link points to a folder that exists, so it is left out for being a link and not for
    // having a missing target.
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
    // A copy is needed because getpwuid returns a pointer to storage that a later password lookup
    // may overwrite.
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
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional keeps "not set" apart from "set to nothing", so the end of the test can
    // restore either state.
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("USER", "../../tmp", 1);
    // This has to be an EXPECT: an ASSERT would leave the test on failure and skip restoring USER
    // below.
    EXPECT_EQ(volume_sources().user, own);
    if (kept)
        ::setenv("USER", kept->c_str(), 1);
    else
        ::unsetenv("USER");
}

TEST(Volumes, HomeWithDcimIsACard) {
    Root r;
    fs::create_directories(r.home / "DCIM");
    // Home is the first entry whichever kind it has; the DCIM folder turns only its kind from
    // drive to card.
    EXPECT_EQ(list_volumes(r.sources()).front(), (Volume{r.home, volume_kind::card}));
}

TEST(Volumes, WithoutUserEveryUserFolderIsListed) {
    Root r;
    fs::create_directories(r.root / "media/bob");
    // With an empty user the entries are the folders directly below the mount parents, such as
    // media/ann itself, and not the volumes inside media/ann.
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
    // NAS has a DCIM folder but is mounted as nfs4, so the mount type has to win over the card
    // rule. The cifs entry names the temporary root, which makes everything below it network
    // storage too unless a deeper mount says otherwise.
    write_bytes(r.mounts, "/dev/sda1 / ext4 rw 0 0\nserver:/photos " + (r.media / "NAS").string() +
                              " nfs4 rw 0 0\nserver:/all " + r.root.string() + " cifs rw 0 0\n");
    const auto volumes = list_volumes(r.sources());
    // Home, NAS and root make three, as run/media/ann is empty. The indexing below relies on this
    // size.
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
    // One mount parent is now missing and the other holds only an empty ann folder, so nothing but
    // the root is left to list.
    fs::remove_all(r.root / "media");
    EXPECT_EQ(list_volumes(sources), (std::vector<Volume>{{r.root, volume_kind::folder}}));
}

TEST(CardCandidates, RememberedFoldersNotListedYetAreAdded) {
    TempFolder temp;
    fs::create_directories(temp / "card");
    fs::create_directories(temp / "kept");
    const std::vector<Volume> volumes = {{temp / "card", volume_kind::card}};
    // The first entry is the listed card spelled with a doubled and a trailing slash, and must
    // still count as the same folder. "gone" was never created and has to be dropped.
    const std::vector<fs::path> remembered = {temp.path().string() + "//card/", temp / "gone", temp / "kept",
                                              temp / "kept"};
    // Candidates are drawn one by one with next(), and an empty answer ends the loop below.
    auto candidates = vantrel::media::add_card_candidate(remembered, volumes);
    std::vector<Volume> added;
    while (auto v = candidates.next()) added.push_back(*v);
    // Remembered folders are compared with the volumes only, not with each other.
    EXPECT_EQ(added, (std::vector<Volume>{{temp / "kept", volume_kind::folder}, {temp / "kept", volume_kind::folder}}));
}

}  // namespace
