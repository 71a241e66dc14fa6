/*
 * Reads a whole file into a string of at most the given number of bytes, or returns a Failure with
 * the step that went wrong. Content that ReadHeld has for the path is used in place of the file,
 * under the same limit.
 */
#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/safe_write.h"

namespace poltrax {

Result<std::string> ReadFileBounded(const std::string& path, std::size_t limit) {
    if (const std::string* held = ReadHeld(path)) {
        if (held->size() > limit) return Failure{kStepRead, kTooLarge};
        return *held;
    }
    int fd;
    // Not blocking in the open: a FIFO without a writer reads as empty instead of waiting for
    // one that may never come.
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failure{kStepOpen, std::strerror(errno), errno};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat st {};
    // Opening a directory for reading succeeds on Linux, so it is caught here and reported as a
    // failed open.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Failure{kStepOpen, std::strerror(EISDIR), EISDIR};
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may change errno.
            const int error = errno;
            ::close(fd);
            return Failure{kStepRead, std::strerror(error), error};
        }
        if (n == 0) break;
        // Checked before appending, so the string never outgrows the limit; a file of exactly that
        // size still passes.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return Failure{kStepRead, kTooLarge};
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace poltrax
