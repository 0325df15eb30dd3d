"""Loading the QRV library with ctypes, and judging frames through it."""

import ctypes
import os
import sys

from .codes import FRAME_SIZES, NO_VERDICT, TITLES, Test, code_of

LIBRARY_FILE_NAME = "QRV_vc80.dll" if sys.platform == "win32" else "QRV_vc80.so"
"""The library's file name on this system."""

_TEST_EXPORTS = {
    Test.COMPRESSION: "fnGetCodeForQRVCompTestII",
    Test.HIGH_PRESSURE: "fnGetCodeForQRVHighPressureTest",
    Test.RUN_UP: "fnGetCodeForQRVRunUpTest",
}


def _text(name, value):
    """A text argument as the library reads it: NUL-terminated narrow bytes; None stays a null pointer."""
    if value is None:
        return None
    data = value.encode("ascii") if isinstance(value, str) else bytes(value)
    if b"\0" in data:
        # The library would read only the part before the NUL, and judge another configuration.
        raise ValueError("{} holds a NUL character: {!r}".format(name, value))
    return data


class Library:
    """The QRV library, loaded from a given path or from beside this package.

    path: the library file, or the directory that holds it; by default the package's own
    directory. The ini file QRV_vc80.ini and the log log.txt are those beside the library file.
    On Windows the DLL's bitness must be the Python's: a 32-bit Python takes the DLL of the win32
    package, a 64-bit one that of the win64 package. Every method may be called from any thread.
    """

    def __init__(self, path=None):
        if path is None:
            path = os.path.dirname(os.path.abspath(__file__))
        path = os.fspath(path)
        if os.path.isdir(path):
            path = os.path.join(path, LIBRARY_FILE_NAME)
        self.path = os.path.abspath(path)
        try:
            # The C calling convention on every system (ctypes.CDLL), also for 32-bit Windows.
            self._library = ctypes.CDLL(self.path)
        except OSError as error:
            raise OSError("cannot load the library {}: {}{}".format(self.path, error, _bitness_hint(error))) from error
        self._exports = {}
        for test, name in _TEST_EXPORTS.items():
            function = getattr(self._library, name)
            function.argtypes = [ctypes.c_char_p, ctypes.c_int32, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p,
                                 ctypes.c_char_p]
            function.restype = ctypes.c_uint8
            self._exports[test] = function
        self._version = self._library.fnGetVersion
        self._version.argtypes = [ctypes.c_char_p, ctypes.c_uint32]
        self._version.restype = ctypes.c_int32
        # Any non-null pointer serves as Reserved: the library never reads through it.
        self._reserved = ctypes.c_char(0)

    def call(self, test, frame, size, reserved, cal, vehicle, ecu):
        """The test's export as it is: every argument handed over unchecked (None for a null pointer;
        reserved True for a valid pointer). The raw code, 255 when the library refuses the call."""
        return self._exports[Test(test)](frame, size, ctypes.byref(self._reserved) if reserved else None,
                                         _text("cal", cal), _text("vehicle", vehicle), _text("ecu", ecu))

    def judge(self, test, frame, ecu, vehicle, cal):
        """Judges one frame: the test's code (a member of its code type, 16 upwards), or 255 when the
        library gives no verdict (an unsupported configuration, a frame it cannot decode, a None text).
        A frame of the wrong length never reaches the library: ValueError. The texts are compared
        exactly: ecu "KR5M", vehicle "P12", cal with its leading zero, "01"."""
        test = Test(test)
        data = bytes(frame)
        expected = FRAME_SIZES[test]
        if len(data) != expected:
            raise ValueError("{} bytes given, the {} frame has {}".format(len(data), TITLES[test], expected))
        code = self._exports[test](data, len(data), ctypes.byref(self._reserved), _text("cal", cal),
                                   _text("vehicle", vehicle), _text("ecu", ecu))
        return code_of(test, code)

    def version(self):
        """The library's version, "v2.2.0.0"; RuntimeError when it reports none."""
        buffer = ctypes.create_string_buffer(32)
        if self._version(buffer, len(buffer)) != 1:
            raise RuntimeError("{} reports no version".format(self.path))
        return buffer.value.decode("ascii")


def _bitness_hint(error):
    # Windows refuses a DLL of the other bitness with ERROR_BAD_EXE_FORMAT (193).
    if getattr(error, "winerror", None) != 193:
        return ""
    bits = ctypes.sizeof(ctypes.c_void_p) * 8
    return " (not a library for this {}-bit Python: take the one of the win{} package)".format(bits, bits)


__all__ = ["LIBRARY_FILE_NAME", "Library", "NO_VERDICT"]
