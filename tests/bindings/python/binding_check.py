"""Drives the library through the Python binding (bindings/python), as a Python host does, and checks:
 - the binding's tests, codes and frame sizes are the header's (qrv.h), its version the project's;
 - every example frame gives the code its file name announces, through judge and the raw export;
 - a frame of the wrong length is refused by judge before the call, and by the library with 255;
 - a None text, or a null Reserved pointer, is refused with 255, as the library refuses it;
 - a text with a NUL character is refused before the call;
 - thousands of calls from several threads give the same codes as one thread;
 - the library's version.
    python3 binding_check.py <qrv.h> <frames directory> <expected version> <tests> [library file or directory]
<tests>: the library's tests, "<qrv's name> <ordinal> <export>" a line.
Without a library the one beside the package is loaded. Prints one line per failure and a last line
"python binding: N checks, N failed".
"""

import pathlib
import re
import sys
import threading

import qrv
from qrv import library as qrv_library

checks = 0
failures = 0
count_lock = threading.Lock()


def check(condition, what):
    global checks, failures
    with count_lock:
        checks += 1
        if not condition:
            failures += 1
            print("FAILED: " + what)


# What a test of the library that the binding lacks takes.
ADD_A_TEST = "add the test to bindings/python/qrv (codes.py, library.py, __init__.py)"
# Each test's constants in qrv.h are named by its member of Test: QRV_RUN_UP_... for RUN_UP.
HEADER_PREFIXES = {test: test.name for test in qrv.Test}


def read_tests(path):
    """The binding's test of each of the library's tests, by qrv's name of the test (the example
    frames' names start with it); the binding's test is the one at the export's ordinal."""
    tests = {}
    for line in pathlib.Path(path).read_text().splitlines():
        name, ordinal, export = line.split()
        try:
            tests[name] = qrv.Test(int(ordinal))
        except ValueError:
            check(False, "the library's {} test ({} at ordinal {}) is no member of qrv.Test: {}".format(
                name, export, ordinal, ADD_A_TEST))
            continue
        check(qrv_library._TEST_EXPORTS.get(tests[name]) == export, "{}: {} is the export of {}: {}".format(
            name, export, tests[name].name, ADD_A_TEST))
    return tests


def check_meanings(tests):
    """Each code's meaning in the binding is the library's own, word for word."""
    for line in pathlib.Path(tests + ".meanings").read_text().splitlines():
        ordinal, code, meaning = line.split(" ", 2)
        if int(ordinal) in {int(test) for test in qrv.Test}:
            test = qrv.Test(int(ordinal))
            check(qrv.meaning(test, int(code)) == meaning, "{} code {} means \"{}\" in the library, \"{}\" in "
                  "bindings/python/qrv/codes.py".format(test.name, code, meaning, qrv.meaning(test, int(code))))


def read_frames(directory, tests_by_prefix):
    frames = []
    for path in sorted(pathlib.Path(directory).glob("*.hex")):
        match = re.match(r"^([a-z0-9]+)-([0-9]+)-", path.name)
        if match and match.group(1) not in tests_by_prefix:
            check(False, "{}: the binding has no test called {}: {}".format(path.name, match.group(1), ADD_A_TEST))
        elif match:
            text = " ".join(line for line in path.read_text().splitlines() if not line.startswith("#"))
            frames.append((path.name, tests_by_prefix[match.group(1)], bytes.fromhex(text), int(match.group(2))))
    return frames


def check_header(header, version):
    text = pathlib.Path(header).read_text()
    for prefix in re.findall(r"^#define QRV_([A-Z0-9_]+)_FRAME_SIZE [0-9]+", text, re.M):
        check(prefix in HEADER_PREFIXES.values(),
              "qrv.h has a test QRV_{}_ that the binding lacks: {}".format(prefix, ADD_A_TEST))
    for test, prefix in HEADER_PREFIXES.items():
        from_header = {qrv.NO_VERDICT}
        for name, value in re.findall(r"#define QRV_" + prefix + r"_([A-Z0-9_]+) ([0-9]+)", text):
            if name == "FRAME_SIZE":
                check(qrv.FRAME_SIZES[test] == int(value), "{} frame size is the header's {}".format(test.name, value))
            else:
                from_header.add(int(value))
        code_type = qrv.CODES[test]
        check({int(code) for code in code_type} == from_header, code_type.__name__ + " holds the header's codes")
        for code in code_type:
            check(qrv.meaning(test, code) != "not a code of this test", "{} has a meaning".format(code))
    check(qrv.__version__ == version, "package version " + qrv.__version__)


def check_frames(library, frames):
    for name, test, frame, expected in frames:
        size = len(frame)
        if size != qrv.FRAME_SIZES[test]:
            try:
                library.judge(test, frame, "KR5M", "P12", "01")
                refused = False
            except ValueError as error:
                refused = "{} bytes given".format(size) in str(error)
            check(refused, "{}: judge refuses a frame of {} bytes".format(name, size))
            check(library.call(test, frame, size, True, "01", "P12", "KR5M") == qrv.NO_VERDICT,
                  "{}: the library refuses a frame of {} bytes".format(name, size))
            continue
        judged = library.judge(test, frame, "KR5M", "P12", "01")
        check(judged == expected and isinstance(judged, qrv.CODES[test]), "{}: judge gives {!r}".format(name, judged))
        check(library.judge(test, bytearray(frame), "KR5M", "P12", "01") == expected, name + ": from a bytearray")
        raw = library.call(test, frame, size, True, "01", "P12", "KR5M")
        check(raw == expected, "{}: the export gives {}".format(name, raw))
        check(library.call(test, frame, size, False, "01", "P12", "KR5M") == qrv.NO_VERDICT,
              name + ": a null Reserved pointer gives 255")
        check(library.call(test, None, size, True, "01", "P12", "KR5M") == qrv.NO_VERDICT,
              name + ": a null frame gives 255")
        for ecu, vehicle, cal in (("KR5M", "P12", None), ("KR5M", None, "01"), (None, "P12", "01")):
            check(library.judge(test, frame, ecu, vehicle, cal) == qrv.NO_VERDICT, name + ": judge with a None text")
            check(library.call(test, frame, size, True, cal, vehicle, ecu) == qrv.NO_VERDICT,
                  name + ": the export with a null text")
        try:
            library.judge(test, frame, "KR5M\0X", "P12", "01")
            check(False, name + ": an ECU with a NUL character is refused")
        except ValueError:
            check(True, "")
        check(library.judge(test, frame, "KR5M", "P12", "1") == qrv.NO_VERDICT, name + ': calibration "1" is not "01"')


def check_threads(library, frames, thread_count, rounds):
    judged = [frame for frame in frames if len(frame[2]) == qrv.FRAME_SIZES[frame[1]]]
    results = [0] * thread_count

    def caller(index):
        agreed = 0
        for round_ in range(rounds):
            _, test, frame, expected = judged[(round_ + index) % len(judged)]
            agreed += library.judge(test, frame, "KR5M", "P12", "01") == expected
        results[index] = agreed

    threads = [threading.Thread(target=caller, args=(index,)) for index in range(thread_count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    check(sum(results) == thread_count * rounds,
          "{} of {} calls from {} threads agree".format(sum(results), thread_count * rounds, thread_count))


def main(arguments):
    if len(arguments) not in (4, 5):
        print(__doc__)
        return 2
    header, frames_directory, version, tests = arguments[:4]
    library = qrv.Library(arguments[4] if len(arguments) == 5 else None)
    check_header(header, version)
    check_meanings(tests)
    frames = read_frames(frames_directory, read_tests(tests))
    check(len(frames) >= 20, "{} example frames found".format(len(frames)))
    check_frames(library, frames)
    check_threads(library, frames, 8, 1000)
    check(library.version() == "v" + version, "version " + library.version())
    print("python binding: {} checks, {} failed".format(checks, failures))
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
