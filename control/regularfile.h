// Reading and writing the program's own files safely: only regular files are opened (a
// FIFO, a device or a folder is refused at once instead of blocking the program), and a
// file is replaced only by a complete new copy that keeps the old one's permissions and
// goes where a symbolic link points.
#pragma once

#include <string>
#include <string_view>

namespace trevalk {

enum class FileStatus {
    Ok,
    Missing,     // no such file
    NotRegular,  // a folder, FIFO, device or socket
    ReadOnly,    // the file may not be written (it was left as it was)
    Failed,      // reading or writing failed (permissions, a full disk, ...)
};

// Reads the whole of path into bytes when it is a regular file (the open never waits on a
// FIFO); bytes is emptied otherwise. At most maxBytes are read when that is not zero.
FileStatus ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes = 0);

// Replaces the file at path (or at the end of the symbolic links path names) with bytes:
// written to a temporary file in the same folder, flushed to the disk and renamed over it,
// so that a failed write leaves the old file as it was. The new file keeps the old one's
// permission bits (new files get 0644 less the umask). A file that exists but may not be
// written is left alone (ReadOnly); a folder or other non-regular file too (NotRegular).
FileStatus ReplaceFile(const std::string& path, std::string_view bytes);

// Where a write to path lands: path itself, or the file its chain of symbolic links
// names (relative links taken from the folder of the link).
std::string WriteTarget(const std::string& path);

}  // namespace trevalk
