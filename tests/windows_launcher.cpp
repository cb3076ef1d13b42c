// Starts a program with a standard output that only a Windows parent can give; returns its status.
//   launcher missing COMMAND   no handle at all, as in a detached start
//   launcher broken COMMAND    a Windows pipe whose reader has gone
//   launcher cp437 COMMAND     this console under code page 437, which must stay in force
#include <cstdlib>
#include <string_view>

#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        return EXIT_FAILURE;
    }
    const std::string_view mode = argv[1];
    const bool onConsole = mode == "cp437";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    if (onConsole) {
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        SetConsoleOutputCP(437);
    } else if (mode == "broken") {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        HANDLE reader = nullptr;
        if (CreatePipe(&reader, &startup.hStdOutput, &inherited, 0) == FALSE) {
            return EXIT_FAILURE;
        }
        CloseHandle(reader);
    }

    PROCESS_INFORMATION child{};
    if (CreateProcessA(nullptr, argv[2], nullptr, nullptr, TRUE, onConsole ? 0 : DETACHED_PROCESS,
                       nullptr, nullptr, &startup, &child) == FALSE) {
        return EXIT_FAILURE;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = EXIT_FAILURE;
    GetExitCodeProcess(child.hProcess, &status);
    return onConsole && GetConsoleOutputCP() != 437 ? EXIT_FAILURE : static_cast<int>(status);
}
