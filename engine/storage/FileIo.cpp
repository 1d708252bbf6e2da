/*
 * Reads and writes whole files through POSIX calls and reports failures as readable text. Writing
 * goes through a temporary file that is flushed and then renamed over the target, with a flush of
 * the folder at the end; moving relies on hard links to avoid replacing anything. The functions
 * share no state, and the small helpers build the messages, finish partial writes and flush
 * folders. Since later system calls may change errno, it is copied before any cleanup.
 */
#include "engine/storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Reason(const char* step, const std::filesystem::path& path, int err) {
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// Callers may pass null when they do not want the reason.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and 6 are left. A
// signal interruption is retried, and on false errno still holds the reason. Empty input succeeds
// without a call.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushing a file does not flush its name; the folder entry made by a rename needs its own fsync.
// A bare file name has an empty parent path, which stands for the current folder.
bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out, std::string* error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        // A missing file is an ordinary outcome with its own status, so `error` is left untouched.
        if (err == ENOENT) return ReadStatus::Missing;
        SetError(error, Reason("cannot open", path, err));
        return ReadStatus::Failed;
    }
    struct stat st {};
    // The size only saves reallocations. The loop below reads until read returns 0, so a file that
    // grows or shrinks meanwhile is still read to its end.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            // A failed read leaves no partial content behind.
            out.clear();
            SetError(error, Reason("cannot read", path, err));
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     const std::filesystem::path* backup, std::string* error) {
    std::filesystem::path tmp = path;
    // The temporary file sits in the same folder because rename cannot cross file systems. O_TRUNC
    // empties one left by an earlier interrupted write.
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Reason("cannot create", tmp, errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on incomplete content.
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, Reason("cannot write", tmp, err));
        return false;
    }
    // close can still report a delayed write error, so the old file is not replaced until it
    // succeeds.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, Reason("cannot write", tmp, err));
        return false;
    }

    if (backup) {
        // A hard link keeps `path` in place the whole time, so a crash here still leaves the
        // current generation readable under its own name.
        struct stat st {};
        // With nothing to replace, as on a first save, an existing backup is left alone.
        if (::stat(path.c_str(), &st) == 0) {
            // link fails when the name is taken, so the older backup goes first. ENOENT only means
            // there was none.
            if (::unlink(backup->c_str()) != 0 && errno != ENOENT) {
                int err = errno;
                ::unlink(tmp.c_str());
                SetError(error, Reason("cannot replace", *backup, err));
                return false;
            }
            // The rename is the fallback for file systems without hard links.
            if (::link(path.c_str(), backup->c_str()) != 0 && ::rename(path.c_str(), backup->c_str()) != 0) {
                int err = errno;
                ::unlink(tmp.c_str());
                SetError(error, Reason("cannot keep a backup as", *backup, err));
                return false;
            }
        }
    }

    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, Reason("cannot rename over", path, err));
        return false;
    }
    if (!SyncFolder(path.parent_path())) {
        // The rename happened; only its durability across a power cut is in doubt.
        SetError(error, Reason("cannot flush the folder of", path, errno));
        return false;
    }
    return true;
}

bool MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::string* error) {
    // link itself fails if `to` exists, so the check and the creation are a single step that
    // another process cannot get between. Until the unlink the file has both names.
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) != 0) {
            SetError(error, Reason("cannot remove", from, errno));
            return false;
        }
        // The result is ignored because the move itself has already succeeded.
        SyncFolder(from.parent_path());
        return true;
    }
    int err = errno;
    if (err == EEXIST) {
        SetError(error, Reason("will not replace", to, err));
        return false;
    }
    // No hard links on this file system: check, then rename.
    struct stat st {};
    // lstat does not follow links, so even a dangling symbolic link counts as an existing `to`.
    if (::lstat(to.c_str(), &st) == 0) {
        SetError(error, Reason("will not replace", to, EEXIST));
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, Reason("cannot move", from, errno));
        return false;
    }
    SyncFolder(from.parent_path());
    return true;
}

bool CheckWritableFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        SetError(error, "cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    const std::filesystem::path probe = folder / ".write-probe";
    // O_NOFOLLOW: never write through a link someone left under our name.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Reason("cannot create a file in", folder, errno));
        return false;
    }
    bool written = WriteAll(fd, "probe\n");
    // Taken before close can change errno. The close error is used only if the write succeeded, so
    // the first failure is the one reported.
    int err = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        ::unlink(probe.c_str());
        SetError(error, Reason("cannot write a file in", folder, err));
        return false;
    }
    if (::unlink(probe.c_str()) != 0) {
        SetError(error, Reason("cannot remove a file from", folder, errno));
        return false;
    }
    return true;
}

}  // namespace engine
