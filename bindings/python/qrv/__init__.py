"""QRV for Python hosts: the verdict library loaded with ctypes, nothing to compile.

    import qrv
    library = qrv.Library()                    # beside this package, or Library("/path/to/QRV_vc80.so")
    code = library.judge(qrv.Test.COMPRESSION, frame, "KR5M", "P12", "01")
    print(code, qrv.meaning(qrv.Test.COMPRESSION, code), library.version())
"""

from .codes import (CODES, FRAME_SIZES, NO_VERDICT, CompressionCode, HighPressureCode, RunUpCode, Test, code_of,
                    meaning)
from .library import LIBRARY_FILE_NAME, Library

__version__ = "2.2.0.0"

__all__ = ["CODES", "FRAME_SIZES", "LIBRARY_FILE_NAME", "NO_VERDICT", "CompressionCode", "HighPressureCode",
           "Library", "RunUpCode", "Test", "code_of", "meaning", "__version__"]
