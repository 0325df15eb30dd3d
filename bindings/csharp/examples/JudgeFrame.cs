// A .NET host: judges one compression frame through the C# binding and prints the library's
// version, the code and its meaning:
//   v2.2.0.0: code 17, cylinder 1 alone out of limits
// Build and run with QrvNative.cs, QRV_vc80.dll (Windows) or QRV_vc80.so (Linux) beside the program:
//   csc JudgeFrame.cs ..\QrvNative.cs          (.NET Framework; or add both files to a project)
//   mcs JudgeFrame.cs ../QrvNative.cs && mono JudgeFrame.exe          (Mono)
using System;
using Qrv;

static class JudgeFrame
{
    static int Main()
    {
        // As read from the control unit: eight readings of 4 bytes, big-endian (900, then 1000).
        byte[] frame = {
            0x00, 0x00, 0x03, 0x84, 0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x03, 0xe8,
            0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x00, 0x00,
            0x00, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xe8,
        };
        byte code = QrvLibrary.Judge(QrvTest.Compression, frame, "KR5M", "P12", "01");
        Console.WriteLine("{0}: code {1}, {2}", QrvLibrary.Version(), code, QrvLibrary.Meaning(QrvTest.Compression, code));
        return code == (byte)CompressionCode.Cylinder1Out ? 0 : 1;
    }
}
