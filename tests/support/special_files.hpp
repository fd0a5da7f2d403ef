#pragma once
// What a photo folder may hold in a photo's place besides photos: a FIFO no one writes, a link
// to one, a socket, a link to a device and a link that leads nowhere. Opening any of them for
// reading must neither wait nor take it as a file.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace test_support {

struct SpecialFile {
    std::string kind;
    std::filesystem::path path;
    std::string reason;  // what an open that refuses it says
};

// Makes each kind in `folder` under a photo's name (`prefix` + kind + ".jpg"). The socket stays
// bound while `socket_fd` is open; the caller closes it.
inline std::vector<SpecialFile> make_special_files(const std::filesystem::path& folder, int& socket_fd,
                                                   const std::string& prefix = "") {
    const auto name = [&](const char* kind) { return folder / (prefix + kind + ".jpg"); };
    std::vector<SpecialFile> out;
    const auto hidden_fifo = folder / (".fifo-" + prefix);
    ::mkfifo(hidden_fifo.c_str(), 0600);
    std::filesystem::create_symlink(hidden_fifo.filename(), name("link-to-fifo"));
    out.push_back({"link to a FIFO", name("link-to-fifo"), "not a regular file"});
    ::mkfifo(name("fifo").c_str(), 0600);
    out.push_back({"FIFO", name("fifo"), "not a regular file"});
    // Bound at a short name (a socket's path has a small limit) and moved into the folder.
    socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string bound = "/tmp/vt-socket-" + std::to_string(::getpid()) + "-" + prefix;
    ::unlink(bound.c_str());
    std::strncpy(address.sun_path, bound.c_str(), sizeof(address.sun_path) - 1);
    if (::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        std::filesystem::rename(bound, name("socket"));
    out.push_back({"socket", name("socket"), "not a regular file"});
    std::filesystem::create_symlink("/dev/zero", name("link-to-zero"));
    out.push_back({"link to /dev/zero", name("link-to-zero"), "not a regular file"});
    std::filesystem::create_symlink("nowhere.jpg", name("dangling"));
    out.push_back({"dangling link", name("dangling"), "No such file or directory (os error 2)"});
    return out;
}

// Runs `read` on another thread; when it hasn't come back within `limit` (it waits on a FIFO),
// opens the FIFOs of `files` for writing to let it go and answers false.
template <class F>
bool comes_back(F read, const std::vector<SpecialFile>& files,
                std::chrono::seconds limit = std::chrono::seconds(10)) {
    auto tried = std::async(std::launch::async, std::move(read));
    if (tried.wait_for(limit) == std::future_status::ready) {
        tried.get();
        return true;
    }
    std::vector<int> writers;
    for (const auto& f : files) writers.push_back(::open(f.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    tried.wait();
    for (int fd : writers)
        if (fd >= 0) ::close(fd);
    return false;
}

}  // namespace test_support
