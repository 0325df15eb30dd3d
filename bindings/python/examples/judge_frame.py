"""A Python host: judges one compression frame and prints the library's version, the code and its
meaning:
    v2.2.0.0: code 17, cylinder 1 alone out of limits
    python3 judge_frame.py [library file or directory]     (default: the library beside the package)
"""

import sys

import qrv

library = qrv.Library(sys.argv[1] if len(sys.argv) > 1 else None)
# As read from the control unit: eight readings of 4 bytes, big-endian (900, then 1000).
frame = bytes.fromhex("00000384 000003e8 000003e8 000003e8 000003e8 00000000 000003e8 00000000"
                      "000003e8 00000000 000003e8")
code = library.judge(qrv.Test.COMPRESSION, frame, "KR5M", "P12", "01")
print("{}: code {}, {}".format(library.version(), int(code), qrv.meaning(qrv.Test.COMPRESSION, code)))
sys.exit(0 if code == qrv.CompressionCode.CYLINDER_1_OUT else 1)
