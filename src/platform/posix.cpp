#include "os.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform::os {
namespace {

void onInterrupt(int /*signal*/) {
    std::_Exit(failureStatus);
}

bool nobodyReads(int error) {
    // EBADF alone is not enough: an output that is open, but only for reading, gives it too.
    return error == EPIPE || (error == EBADF && fcntl(STDOUT_FILENO, F_GETFD) == -1);
}

} // namespace

void startUp() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGQUIT, onInterrupt);
    // These would kill the process in a failing write, before it could look at the error.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

// A terminal takes the same bytes as a file, so the two need not be told apart.
Written writeOutput(String text) {
    const ssize_t count = write(STDOUT_FILENO, text.data(), text.size());
    if (count >= 0) {
        return {static_cast<std::size_t>(count), {}};
    }
    const int error = errno;
    return nobodyReads(error) ? Written{text.size(), {}} : Written{0, std::strerror(error)};
}

void writeError(String text) {
    [[maybe_unused]] const ssize_t count = write(STDERR_FILENO, text.data(), text.size());
}

std::size_t captureStack(std::span<void*> frames) {
    return static_cast<std::size_t>(backtrace(frames.data(), static_cast<int>(frames.size())));
}

} // namespace platform::os
