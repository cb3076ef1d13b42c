// Starts a program with a standard output that only a Windows parent can give; returns its status.
//   launcher missing COMMAND   no handle at all, as in a detached start
//   launcher broken COMMAND    a Windows pipe whose reader has gone
#include <cstdlib>
#include <string_view>

#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        return EXIT_FAILURE;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    if (std::string_view(argv[1]) == "broken") {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE reader = nullptr;
        if (CreatePipe(&reader, &startup.hStdOutput, &inherited, 0) == FALSE) {
            return EXIT_FAILURE;
        }
        CloseHandle(reader);
    }

    PROCESS_INFORMATION child{};
    if (CreateProcessA(nullptr, argv[2], nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                       &startup, &child) == FALSE) {
        return EXIT_FAILURE;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = EXIT_FAILURE;
    GetExitCodeProcess(child.hProcess, &status);
    return static_cast<int>(status);
}
