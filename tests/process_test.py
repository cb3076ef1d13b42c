"""Watches the built program from outside. A Windows executable is run under Wine.

Usage: process_test.py PROGRAM FIXTURE ADDR2LINE [unittest arguments]
"""

import contextlib
import fcntl
import os
import re
import resource
import subprocess
import sys
import tempfile
import termios
import time
import unittest
from pathlib import Path
from subprocess import DEVNULL, PIPE

PROGRAM, FIXTURE, ADDR2LINE = sys.argv[1:4]
WINDOWS = PROGRAM.endswith(".exe")
LAUNCHER = Path(FIXTURE).with_name("launcher.exe")
PATIENCE = 60  # seconds; only a failing test waits that long

# Spelt in code points, so that no Latin look-alike can hide here too.
REPORT = (
    "\u0418\u0441\u0445\u043e\u0434\u043d\u0430\u044f \u0441\u0442\u0440\u043e\u043a\u0430: "
    "[\u041f \u0420 \u0418 \u0412 \u0415 \u0422]\n"
    "\u0420\u0435\u0437\u0443\u043b\u044c\u0442\u0430\u0442:\n"
    "[\u0432 \u0441 \u0435 \u041f \u0420 \u0418 \u0412 \u0415 \u0422]\n"
    "[\u041f \u0420 \u0418 - \u0412 \u0415 \u0422]\n"
    "[\u041f \u0420 \u0418 \u0412 \u0415 \u0422 \u0438\u043a]\n"
).encode()


def setUpModule():
    if not WINDOWS:
        return
    prefix = tempfile.TemporaryDirectory()
    unittest.addModuleCleanup(prefix.cleanup)
    os.environ.update(WINEPREFIX=prefix.name, WINEARCH="win32", WINEDEBUG="-all",
                      WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8",
                      WINEPATH=f"Z:{Path(PROGRAM).resolve().parent}")
    # Started here and kept alive, Wine's own processes inherit no test's pipes or limits.
    subprocess.run(["wineserver", "--persistent"], check=True)
    unittest.addModuleCleanup(subprocess.run, ["wineserver", "--kill"])
    subprocess.run(["wine", "wineboot", "--init"], stdin=DEVNULL, check=True)


@contextlib.contextmanager
def started(*command, stdin=DEVNULL, stdout=PIPE, **options):
    with subprocess.Popen(["wine", *command] if WINDOWS else command, stdin=stdin, stdout=stdout,
                          stderr=PIPE, start_new_session=True, **options) as process:
        try:
            yield process
        finally:
            process.kill()


def outcome(process):
    """Returns the status, standard output (None if it went elsewhere) and standard error."""
    output, errors = process.communicate(timeout=PATIENCE)
    return process.returncode, output, errors


def run(*command, **options):
    with started(*command, **options) as process:
        return outcome(process)


@contextlib.contextmanager
def both_ends(descriptors):
    with open(descriptors[0], "rb", 0) as ours, open(descriptors[1], "wb", 0) as theirs:
        yield ours, theirs


@contextlib.contextmanager
def console():
    """Yields the user's end of a terminal, and the options that start a process on it."""
    with both_ends(os.openpty()) as (user, terminal):
        termios.tcsetwinsize(terminal, (25, 80))
        yield user, {"stdin": terminal, "stdout": terminal,
                     "preexec_fn": lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0)}


def run_on_console(*command):
    """Like `run`, but the output is the text that the console shows."""
    with console() as (user, options), started(*command, **options) as process:
        options["stdout"].close()
        status, _, errors = outcome(process)
        shown = b""
        with contextlib.suppress(OSError):  # how a terminal says that its last writer has gone
            while chunk := user.read(4096):
                shown += chunk
    # Wine draws a space by moving the cursor; its other escape sequences show nothing.
    shown = re.sub(rb"\x1b\[(\d*)C", lambda move: b" " * int(move[1] or 1), shown)
    return status, re.sub(rb"\x1b\[[?\d;]*[A-Za-z]|\r", b"", shown), errors


def file_size_limit(size):
    return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))


class Report(unittest.TestCase):
    def test_pipe_gets_the_exact_bytes_in_one_write(self):
        # In packet mode, each read returns what one write sent.
        with both_ends(os.pipe2(os.O_DIRECT)) as (reader, writer):
            self.assertEqual(run(PROGRAM, stdout=writer), (0, None, b""))
            writer.close()
            self.assertEqual(list(iter(lambda: reader.read(4096), b"")), [REPORT])

    def test_file_gets_the_exact_bytes_whatever_the_arguments(self):
        with tempfile.TemporaryFile() as file:
            self.assertEqual(run(PROGRAM, "--help", stdout=file), (0, None, b""))
            file.seek(0)
            self.assertEqual(file.read(), REPORT)

    def test_console_shows_the_same_characters(self):
        self.assertEqual(run_on_console(PROGRAM), (0, REPORT, b""))

    @unittest.skipUnless(WINDOWS, "only Windows has code pages")
    def test_code_page_neither_matters_nor_changes(self):
        self.assertEqual(run_on_console(LAUNCHER, "cp437", "list-insert.exe"), (0, REPORT, b""))


class NobodyReads(unittest.TestCase):
    def test_null_device(self):
        self.assertEqual(run(PROGRAM, stdout=DEVNULL), (0, None, b""))

    @unittest.skipIf(WINDOWS, "Wine would reuse the closed descriptor for a file of its own")
    def test_closed_output(self):
        self.assertEqual(run(PROGRAM, stdout=None, preexec_fn=lambda: os.close(1)), (0, None, b""))

    def test_reader_has_gone(self):
        with both_ends(os.pipe()) as (reader, writer):
            reader.close()
            self.assertEqual(run(PROGRAM, stdout=writer), (0, None, b""))

    @unittest.skipUnless(WINDOWS, "these outputs are Windows' own")
    def test_nul_missing_handle_and_broken_pipe(self):
        for command in (("cmd", "/c", "list-insert.exe >NUL"),
                        (LAUNCHER, "missing", "list-insert.exe"),
                        (LAUNCHER, "broken", "list-insert.exe")):
            with self.subTest(command):
                self.assertEqual(run(*command), (0, b"", b""))


class Failure(unittest.TestCase):
    def assert_report_lost(self, reason, **options):
        status, _, errors = run(PROGRAM, **options)
        self.assertEqual(status, 2)
        self.assertRegex(errors.decode(), rf"\Athe report could not be written: {reason}\n\Z")

    def test_full_device(self):
        with open("/dev/full", "wb") as full:
            self.assert_report_lost("(No space left|Disk full).*", stdout=full)

    def test_read_only_output(self):
        with open(__file__, "rb") as file:
            self.assert_report_lost(".+", stdout=file)

    def test_short_write(self):
        # Wine retries by itself, and survives that only while SIGXFSZ stays ignored.
        reason = ".+" if WINDOWS else "only part of the text was taken"
        with tempfile.TemporaryFile() as file:
            self.assert_report_lost(reason, stdout=file, restore_signals=False,
                                    preexec_fn=file_size_limit(len(REPORT) - 1))
            file.seek(0)
            self.assertEqual(file.read(), REPORT[:-1])

    @unittest.skipIf(WINDOWS, "only POSIX signals a file size limit")
    def test_file_size_limit(self):
        with tempfile.TemporaryFile() as file:
            self.assert_report_lost("File too large", stdout=file, preexec_fn=file_size_limit(0))

    def test_bad_position(self):
        for position in "-1", "3":
            with self.subTest(position):
                status, output, errors = run(FIXTURE, "position", position)
                self.assertEqual((status, output), (2, b""))
                heading, _, trace = errors.decode().partition("\n\n")
                self.assertEqual(heading, "panic: runtime error: slice bounds out of range")
                calls = subprocess.check_output(
                    [ADDR2LINE, "-Cfipe", FIXTURE, *re.findall(r"0x\w+", trace)],
                    stdin=DEVNULL, text=True)
                self.assertRegex(calls, r"insertAt.* at .*main\.cpp.*\nmain at .*fixture\.cpp")

    def test_no_memory_at_each_allocation(self):
        for allowed in range(100):
            result = run(FIXTURE, "allocations", str(allowed))
            if result != (2, b"", b"fatal error: out of memory\n"):
                break
        self.assertGreater(allowed, 0)
        self.assertEqual(result, (0, REPORT, b""))


class Interrupt(unittest.TestCase):
    def assert_stops_a_blocked_write(self, key):
        with console() as (user, options), both_ends(os.pipe()) as (_, writer):
            writer.write(bytes(fcntl.fcntl(writer, fcntl.F_GETPIPE_SZ)))
            with started(PROGRAM, **options | {"stdout": writer}) as process:
                deadline = time.monotonic() + PATIENCE
                while "pipe_w" not in Path(f"/proc/{process.pid}/wchan").read_text():
                    self.assertIsNone(process.poll(), "ended before its write blocked")
                    self.assertLess(time.monotonic(), deadline, "its write never blocked")
                    time.sleep(0.01)
                os.write(user.fileno(), key)
                self.assertEqual(outcome(process), (2, None, b""))

    def test_ctrl_c(self):
        self.assert_stops_a_blocked_write(b"\x03")

    @unittest.skipIf(WINDOWS, "Wine takes SIGQUIT for itself; it does not arrive as Ctrl+Break")
    def test_ctrl_backslash(self):
        self.assert_stops_a_blocked_write(b"\x1c")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
