#include "os.hpp"

#include <array>
#include <cstdlib>

#include <windows.h>

namespace platform::os {
namespace {

HANDLE output = nullptr;
bool outputIsConsole = false;

// Runs on a thread of its own, so a blocked write does not hold it up.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        std::_Exit(failureStatus);
    }
    return FALSE;
}

bool nobodyReads(DWORD error) {
    if (error == ERROR_INVALID_HANDLE) {
        // Wine gives this error also for an output that is there, but only for reading.
        return GetFileType(output) == FILE_TYPE_UNKNOWN;
    }
    return error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA ||
           error == ERROR_PIPE_NOT_CONNECTED;
}

// Asks for English: like the rest of the message, it is then readable under any code page.
std::string describe(DWORD error) {
    constexpr DWORD oneLine =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    std::array<char, 256> words{};
    FormatMessageA(oneLine, nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                   words.data(), words.size(), nullptr);
    return words.data() + ("(error " + std::to_string(error) + ")");
}

Written failedWrite(String text) {
    const DWORD error = GetLastError();
    return nobodyReads(error) ? Written{text.size(), {}} : Written{0, describe(error)};
}

// The wide write does not depend on the console's code page.
Written writeConsole(String text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0'); // UTF-16 never needs more units than UTF-8 needs bytes
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
    DWORD units = 0;
    if (WriteConsoleW(output, wide.data(), static_cast<DWORD>(length), &units, nullptr) == FALSE) {
        return failedWrite(text);
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(units), nullptr,
                                          0, nullptr, nullptr);
    return {static_cast<std::size_t>(bytes), {}};
}

Written writeFile(String text) {
    DWORD count = 0;
    if (WriteFile(output, text.data(), text.size(), &count, nullptr) == FALSE) {
        return failedWrite(text);
    }
    return {count, {}};
}

} // namespace

void startUp() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    // The file type would not tell: NUL is a character device too, but has no console mode.
    DWORD mode = 0;
    outputIsConsole = GetConsoleMode(output, &mode) != FALSE;
}

Written writeOutput(String text) {
    return outputIsConsole ? writeConsole(text) : writeFile(text);
}

void writeError(String text) {
    DWORD count = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), text.size(), &count, nullptr);
}

std::size_t captureStack(std::span<void*> frames) {
    return CaptureStackBackTrace(0, frames.size(), frames.data(), nullptr);
}

} // namespace platform::os
