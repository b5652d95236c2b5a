#include "control/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

namespace trevalk {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now; false when the close reported an error (a delayed write failure).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

FileStatus ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Failed;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return FileStatus::Failed;
    if (!S_ISREG(info.st_mode)) return FileStatus::NotRegular;
    // A regular file reads the same without O_NONBLOCK; clear it for plain reads.
    ::fcntl(file.Get(), F_SETFL, 0);
    char buffer[65536];
    for (;;) {
        size_t want = sizeof buffer;
        if (maxBytes != 0) {
            if (bytes.size() >= maxBytes) break;
            want = std::min(want, maxBytes - bytes.size());
        }
        const ssize_t got = ::read(file.Get(), buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return FileStatus::Failed;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return FileStatus::Ok;
}

std::string WriteTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target = path;
    // A chain of links longer than the system's own limit is a loop: write to path
    // itself, where the rename will then fail rather than follow it for ever.
    for (int step = 0; step < 40; ++step) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) return target.string();
        const fs::path next = fs::read_symlink(target, error);
        if (error) return target.string();
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return path;
}

FileStatus ReplaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = WriteTarget(path);
    mode_t mode = 0;
    bool exists = false;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return FileStatus::NotRegular;
        // A file made read-only stays as it is (the rename below would replace it all the
        // same, since only the folder's permission counts for that). No write bit at all
        // counts for root too, whom access() lets write anything.
        if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return FileStatus::ReadOnly;
        mode = info.st_mode & 07777;
        exists = true;
    } else if (errno != ENOENT) {
        return FileStatus::Failed;
    }
    const std::string temporary = target + ".tmp";
    // A new file gets the permissions the umask allows; a replaced one keeps its own.
    Descriptor out(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, exists ? 0600 : 0666));
    if (out.Get() < 0) return FileStatus::Failed;
    const bool written = WriteAll(out.Get(), bytes) &&
                         (!exists || ::fchmod(out.Get(), mode) == 0) && ::fsync(out.Get()) == 0;
    if (!out.Close() || !written) {
        std::remove(temporary.c_str());
        return FileStatus::Failed;
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return FileStatus::Failed;
    }
    return FileStatus::Ok;
}

}  // namespace trevalk
