// QRV for .NET hosts (.NET Framework 4.0 and later, Mono, .NET): the library's functions as
// P/Invoke declarations, the result codes of each test with their meanings, the frame sizes, and
// QrvLibrary.Judge, which checks a frame before it calls the library. One source file: add it to
// the host's project.
//
// The library is found beside the program: QRV_vc80.dll on Windows, QRV_vc80.so elsewhere. On
// Windows its bitness must be the process's: a 32-bit process (platform target x86, or AnyCPU with
// "Prefer 32-bit") takes the DLL of the win32 package, a 64-bit one that of the win64 package.
// Every function may be called from any thread, also from several at once.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Qrv
{
    /// <summary>The engine tests; the value is the ordinal of the test's export.</summary>
    public enum QrvTest
    {
        Compression = 1,
        HighPressure = 2,
        RunUp = 3,
    }

    /// <summary>Codes of the compression test: the cylinder named is the only one out of limits.</summary>
    public enum CompressionCode : byte
    {
        /// <summary>Every cylinder within its limits.</summary>
        WithinLimits = 16,
        /// <summary>Cylinder 1 alone out of limits.</summary>
        Cylinder1Out = 17,
        /// <summary>Cylinder 2 alone out of limits.</summary>
        Cylinder2Out = 18,
        /// <summary>Cylinder 3 alone out of limits.</summary>
        Cylinder3Out = 19,
        /// <summary>Cylinder 4 alone out of limits.</summary>
        Cylinder4Out = 20,
        /// <summary>Two or more cylinders out of limits.</summary>
        SeveralOut = 21,
        /// <summary>No verdict: bad arguments, an unsupported configuration or a failure inside.</summary>
        NoVerdict = 255,
    }

    /// <summary>Codes of the high-pressure test, in the order in which its rules are tried.</summary>
    public enum HighPressureCode : byte
    {
        /// <summary>State byte 4 and every Up value within its limit.</summary>
        StateUpWithin = 20,
        /// <summary>State byte 4 and some Up value above its limit.</summary>
        StateUpAbove = 21,
        /// <summary>All values within their limits.</summary>
        WithinLimits = 16,
        /// <summary>Down values within their windows, some Up value above its limit.</summary>
        UpAbove = 17,
        /// <summary>Some down value above its window, none below.</summary>
        DownAbove = 22,
        /// <summary>Some down value below its window.</summary>
        DownBelow = 19,
        /// <summary>The fourth Up value at its special value 5000, with Down values below their windows.</summary>
        Up4SpecialDownBelow = 18,
        /// <summary>No verdict: bad arguments, an unsupported configuration or a failure inside.</summary>
        NoVerdict = 255,
    }

    /// <summary>Codes of the run-up test: the cylinder named has the largest deviation and is out of limits.</summary>
    public enum RunUpCode : byte
    {
        /// <summary>All four deviations within their limits.</summary>
        WithinLimits = 16,
        /// <summary>Cylinder 1 has the largest deviation and is out of limits.</summary>
        Cylinder1Largest = 17,
        /// <summary>Cylinder 2 has the largest deviation and is out of limits.</summary>
        Cylinder2Largest = 18,
        /// <summary>Cylinder 3 has the largest deviation and is out of limits.</summary>
        Cylinder3Largest = 19,
        /// <summary>Cylinder 4 has the largest deviation and is out of limits.</summary>
        Cylinder4Largest = 20,
        /// <summary>No single cylinder stands out: a tie for the largest deviation, or cylinders out of
        /// limits none of which has the largest deviation.</summary>
        NoSingleLargest = 21,
        /// <summary>No verdict: bad arguments, an unsupported configuration or a failure inside.</summary>
        NoVerdict = 255,
    }

    /// <summary>The frame sizes, in bytes, that the test functions accept; any other size gives 255.</summary>
    public static class QrvFrameSize
    {
        public const int Compression = 44;
        public const int HighPressure = 31;
        public const int RunUp = 80;
    }

    /// <summary>
    /// The library's functions as it exports them: the C calling convention, texts as
    /// NUL-terminated narrow (ANSI) strings, the result code as one byte. A null text is passed as a
    /// null pointer, which the library refuses with 255. Prefer QrvLibrary.Judge.
    /// </summary>
    public static class QrvNative
    {
        /// <summary>The code that means no verdict.</summary>
        public const byte NoVerdict = 255;

        /// <summary>The library's file name on this system.</summary>
        public static string LibraryFileName
        {
            get { return OnWindows ? WindowsLibrary.FileName : PosixLibrary.FileName; }
        }

        public static byte fnGetCodeForQRVCompTestII(byte[] frame, int size, IntPtr Reserved, string RefCalibration,
                                                     string Vehicule, string ECU)
        {
            return OnWindows ? WindowsLibrary.fnGetCodeForQRVCompTestII(frame, size, Reserved, RefCalibration, Vehicule, ECU)
                             : PosixLibrary.fnGetCodeForQRVCompTestII(frame, size, Reserved, RefCalibration, Vehicule, ECU);
        }

        public static byte fnGetCodeForQRVHighPressureTest(byte[] frame, int size, IntPtr Reserved, string RefCalibration,
                                                           string Vehicule, string ECU)
        {
            return OnWindows
                       ? WindowsLibrary.fnGetCodeForQRVHighPressureTest(frame, size, Reserved, RefCalibration, Vehicule, ECU)
                       : PosixLibrary.fnGetCodeForQRVHighPressureTest(frame, size, Reserved, RefCalibration, Vehicule, ECU);
        }

        public static byte fnGetCodeForQRVRunUpTest(byte[] frame, int size, IntPtr Reserved, string RefCalibration,
                                                    string Vehicule, string ECU)
        {
            return OnWindows ? WindowsLibrary.fnGetCodeForQRVRunUpTest(frame, size, Reserved, RefCalibration, Vehicule, ECU)
                             : PosixLibrary.fnGetCodeForQRVRunUpTest(frame, size, Reserved, RefCalibration, Vehicule, ECU);
        }

        /// <summary>Copies "v2.2.0.0" and its terminator into buffer (size bytes); 1, or -1 when the
        /// buffer is too small or the version is not known.</summary>
        public static int fnGetVersion(byte[] buffer, uint size)
        {
            return OnWindows ? WindowsLibrary.fnGetVersion(buffer, size) : PosixLibrary.fnGetVersion(buffer, size);
        }

        // The name that the P/Invoke declarations give is the file's own on each system, so that no
        // runtime has to guess a prefix or an extension: Windows looks in the program's directory
        // first, Mono and .NET in the directory of the assembly.
        private static readonly bool OnWindows = Environment.OSVersion.Platform == PlatformID.Win32NT;

        private static class WindowsLibrary
        {
            internal const string FileName = "QRV_vc80.dll";

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern byte fnGetCodeForQRVCompTestII(byte[] frame, int size, IntPtr Reserved,
                                                                  string RefCalibration, string Vehicule, string ECU);

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern byte fnGetCodeForQRVHighPressureTest(byte[] frame, int size, IntPtr Reserved,
                                                                        string RefCalibration, string Vehicule, string ECU);

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern byte fnGetCodeForQRVRunUpTest(byte[] frame, int size, IntPtr Reserved,
                                                                 string RefCalibration, string Vehicule, string ECU);

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
            internal static extern int fnGetVersion([Out] byte[] buffer, uint size);
        }

        private static class PosixLibrary
        {
            internal const string FileName = "QRV_vc80.so";

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern byte fnGetCodeForQRVCompTestII(byte[] frame, int size, IntPtr Reserved,
                                                                  string RefCalibration, string Vehicule, string ECU);

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern byte fnGetCodeForQRVHighPressureTest(byte[] frame, int size, IntPtr Reserved,
                                                                        string RefCalibration, string Vehicule, string ECU);

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, CharSet = CharSet.Ansi, ExactSpelling = true)]
            internal static extern byte fnGetCodeForQRVRunUpTest(byte[] frame, int size, IntPtr Reserved,
                                                                 string RefCalibration, string Vehicule, string ECU);

            [DllImport(FileName, CallingConvention = CallingConvention.Cdecl, ExactSpelling = true)]
            internal static extern int fnGetVersion([Out] byte[] buffer, uint size);
        }
    }

    /// <summary>The library's functions made safe to call: frames checked before the call, the
    /// Reserved pointer supplied, the version as a string, the meaning of a code.</summary>
    public static class QrvLibrary
    {
        /// <summary>The frame size of a test, in bytes.</summary>
        public static int FrameSize(QrvTest test)
        {
            switch (test)
            {
                case QrvTest.Compression: return QrvFrameSize.Compression;
                case QrvTest.HighPressure: return QrvFrameSize.HighPressure;
                case QrvTest.RunUp: return QrvFrameSize.RunUp;
                default: throw new ArgumentOutOfRangeException("test", test, "not a test of QRV");
            }
        }

        /// <summary>
        /// Judges one frame: the test's code (16 upwards), or 255 when the library gives no verdict (an
        /// unsupported configuration, a frame that cannot be decoded, a null text). A frame of the
        /// wrong length never reaches the library: ArgumentException. The texts are compared exactly:
        /// ecu "KR5M", vehicle "P12", cal with its leading zero, "01"; a text with a NUL character is
        /// refused (ArgumentException).
        /// </summary>
        public static byte Judge(QrvTest test, byte[] frame, string ecu, string vehicle, string cal)
        {
            if (frame == null)
            {
                throw new ArgumentNullException("frame");
            }
            int expected = FrameSize(test);
            if (frame.Length != expected)
            {
                throw new ArgumentException(string.Format("{0} bytes given, the {1} frame has {2}", frame.Length,
                                                          TestTitle(test), expected), "frame");
            }
            RefuseNul("ecu", ecu);
            RefuseNul("vehicle", vehicle);
            RefuseNul("cal", cal);
            try
            {
                switch (test)
                {
                    case QrvTest.Compression:
                        return QrvNative.fnGetCodeForQRVCompTestII(frame, frame.Length, Reserved, cal, vehicle, ecu);
                    case QrvTest.HighPressure:
                        return QrvNative.fnGetCodeForQRVHighPressureTest(frame, frame.Length, Reserved, cal, vehicle, ecu);
                    case QrvTest.RunUp:
                        return QrvNative.fnGetCodeForQRVRunUpTest(frame, frame.Length, Reserved, cal, vehicle, ecu);
                    default: throw new ArgumentOutOfRangeException("test", test, "not a test of QRV");
                }
            }
            catch (BadImageFormatException error)
            {
                throw WrongBitness(error);
            }
        }

        /// <summary>The library's version, "v2.2.0.0"; InvalidOperationException when it reports none.</summary>
        public static string Version()
        {
            byte[] buffer = new byte[32];
            int status;
            try
            {
                status = QrvNative.fnGetVersion(buffer, (uint)buffer.Length);
            }
            catch (BadImageFormatException error)
            {
                throw WrongBitness(error);
            }
            if (status != 1)
            {
                throw new InvalidOperationException(QrvNative.LibraryFileName + " reports no version");
            }
            int length = Array.IndexOf(buffer, (byte)0);
            return Encoding.ASCII.GetString(buffer, 0, length < 0 ? buffer.Length : length);
        }

        /// <summary>What a code of the test means, in the words of a diagnostic engineer.</summary>
        public static string Meaning(QrvTest test, byte code)
        {
            if (code == QrvNative.NoVerdict)
            {
                return "no verdict";
            }
            switch (test)
            {
                case QrvTest.Compression:
                    switch ((CompressionCode)code)
                    {
                        case CompressionCode.WithinLimits: return "every cylinder within its limits";
                        case CompressionCode.Cylinder1Out: return "cylinder 1 alone out of limits";
                        case CompressionCode.Cylinder2Out: return "cylinder 2 alone out of limits";
                        case CompressionCode.Cylinder3Out: return "cylinder 3 alone out of limits";
                        case CompressionCode.Cylinder4Out: return "cylinder 4 alone out of limits";
                        case CompressionCode.SeveralOut: return "two or more cylinders out of limits";
                    }
                    break;
                case QrvTest.HighPressure:
                    switch ((HighPressureCode)code)
                    {
                        case HighPressureCode.WithinLimits: return "all values within their limits";
                        case HighPressureCode.UpAbove:
                            return "Down values within their windows, some Up value above its limit";
                        case HighPressureCode.Up4SpecialDownBelow:
                            return "the fourth Up value at its special value 5000, with Down values below their windows";
                        case HighPressureCode.DownBelow:
                            return "some Down value below its window (and the fourth Up value not at 5000, or one of "
                                   + "the particular combinations of low Down values)";
                        case HighPressureCode.StateUpWithin: return "state byte 4 and every Up value within its limit";
                        case HighPressureCode.StateUpAbove: return "state byte 4 and some Up value above its limit";
                        case HighPressureCode.DownAbove: return "some Down value above its window, none below";
                    }
                    break;
                case QrvTest.RunUp:
                    switch ((RunUpCode)code)
                    {
                        case RunUpCode.WithinLimits: return "all four deviations within their limits";
                        case RunUpCode.Cylinder1Largest: return "cylinder 1 has the largest deviation and is out of limits";
                        case RunUpCode.Cylinder2Largest: return "cylinder 2 has the largest deviation and is out of limits";
                        case RunUpCode.Cylinder3Largest: return "cylinder 3 has the largest deviation and is out of limits";
                        case RunUpCode.Cylinder4Largest: return "cylinder 4 has the largest deviation and is out of limits";
                        case RunUpCode.NoSingleLargest:
                            return "any other case: a tie for the largest deviation, or cylinders out of limits none "
                                   + "of which has the largest deviation";
                    }
                    break;
            }
            return "not a code of this test";
        }

        // Any non-null pointer serves as Reserved: the library never reads through it. One byte of
        // the process's own, kept for its lifetime.
        private static readonly IntPtr Reserved = Marshal.AllocHGlobal(1);

        // The library would read only the part of a text before a NUL, and judge another configuration.
        private static void RefuseNul(string name, string text)
        {
            if (text != null && text.IndexOf('\0') >= 0)
            {
                throw new ArgumentException(name + " holds a NUL character", name);
            }
        }

        private static string TestTitle(QrvTest test)
        {
            switch (test)
            {
                case QrvTest.Compression: return "compression";
                case QrvTest.HighPressure: return "high-pressure";
                case QrvTest.RunUp: return "run-up";
                default: throw new ArgumentOutOfRangeException("test", test, "not a test of QRV");
            }
        }

        private static Exception WrongBitness(BadImageFormatException error)
        {
            string package = IntPtr.Size == 8 ? "win64" : "win32";
            return new BadImageFormatException(string.Format(
                "{0} is not a library for this {1}-bit process: take the one of the {2} package",
                QrvNative.LibraryFileName, IntPtr.Size * 8, package), error);
        }
    }
}
