/*
 * Feeds mount tables written as text to the parser and to the network check, so the results don't
 * hang on the machine's own mounts. The check picks the deepest mount point that holds the path,
 * the later line among equals, and answers from that entry's filesystem type.
 */
#include "core/os/mounts.hpp"

#include <gtest/gtest.h>

namespace os = vantrel_core::os;

namespace mounts_test {

TEST(Mounts, ParsesFieldsAndDecodesEscapes) {
    const auto entries = os::parse_mount_table(
        "proc /proc proc rw 0 0\r\n"
        "short line\n"
        "\n"
        "/dev/sdb1 /media/user/MY\\040CARD vfat rw 0 0\n"
        "x /a\\134b\\400\\12 ext4\n"
        "x /bad\\377 ext4");
    // Six lines give four entries: the blank line and the one with only two fields are dropped,
    // while three fields are enough, and the last line needs no newline.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (os::MountEntry{"/proc", "proc"}));
    EXPECT_EQ(entries[1], (os::MountEntry{"/media/user/MY CARD", "vfat"}));
    // \134 is a backslash; \400 is above \377 and \12 too short, so both stay as written.
    EXPECT_EQ(entries[2].mount_point, "/a\\b\\400\\12");
    // A byte that isn't UTF-8 becomes the replacement character.
    EXPECT_EQ(entries[3].mount_point, "/bad\xEF\xBF\xBD");
}

TEST(Mounts, NetworkPathTable) {
    const std::string table =
        "/dev/sda1 / ext4 rw 0 0\n"
        "server:/share /mnt/share nfs4 rw 0 0\n"
        "/dev/sdb1 /media/user/MY\\040CARD vfat rw 0 0\n"
        "host: /mnt/ssh fuse.sshfs rw 0 0\n"
        "host: /mnt/smb smbfs rw 0 0\n"
        "host: /mnt/cifs cifs rw 0 0\n"
        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
        "host: /mnt/caps NFS rw 0 0\n"
        "a /twice nfs rw 0 0\n"
        "b /twice ext4 rw 0 0\n"
        "c /media/user ext4 rw 0 0\n"
        "d /media/username nfs rw 0 0\n";
    struct Case {
        const char* path;
        bool network;
    };
    // Mount points match by whole path components: "/mnt/shared/photos" isn't under "/mnt/share"
    // and falls to the ext4 root. Types match by case, so "NFS" isn't a network type.
    const Case cases[] = {
        {"/mnt/share/photos", true},
        {"/mnt/share", true},
        {"/mnt/share/", true},
        {"/mnt/shared/photos", false},
        {"/home/user", false},
        {"/mnt/ssh/x", true},
        {"/mnt/smb", true},
        {"/mnt/cifs/a/b", true},
        {"/run/user/1000/gvfs/share", false},
        {"/mnt/caps/x", false},
        {"/twice/x", false},  // the later line decides
        {"/media/user/MY CARD/DCIM", false},
        {"/media/username/x", true},
        {"/media/user/x", false},
        {"mnt/share/photos", false},  // relative paths never match
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(os::is_network_path_in(table, c.path), c.network) << c.path;
}

TEST(Mounts, LaterEqualDepthWinsAndEmptyTables) {
    // The types are swapped from the table above, so it is the order of the lines that decides,
    // not a preference for either type.
    EXPECT_TRUE(os::is_network_path_in("a /twice ext4\nb /twice nfs\n", "/twice/x"));
    EXPECT_FALSE(os::is_network_path_in("", "/mnt/share"));
    // The root mount holds every absolute path, though its own slash is the only separator before
    // "anything".
    EXPECT_TRUE(os::is_network_path_in("a / nfs\n", "/anything"));
    // The live table answers without failing; a relative path is never on a mount.
    EXPECT_FALSE(os::is_network_path("relative/path"));
}

}  // namespace mounts_test
