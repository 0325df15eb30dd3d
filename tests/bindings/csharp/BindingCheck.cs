// Drives the library through the C# binding (QrvNative.cs), as a .NET host does, and checks:
//  - the binding's codes and frame sizes are the header's (qrv.h);
//  - every example frame gives the code its file name announces, through Judge and the raw export;
//  - a frame of the wrong length is refused by Judge before the call, and by the library with 255;
//  - a null text, or a null Reserved pointer, is refused with 255, as the library refuses it;
//  - a text with a NUL character is refused before the call;
//  - thousands of calls from several threads give the same codes as one thread;
//  - the version.
//   mono BindingCheck.exe <qrv.h> <directory of example frames> <expected version>
// Prints one line per failure and a last line "csharp binding: N checks, N failed".
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Text.RegularExpressions;
using System.Threading;
using Qrv;

static class BindingCheck
{
    private static int checks;
    private static int failures;

    private static void Check(bool condition, string what)
    {
        Interlocked.Increment(ref checks);
        if (!condition)
        {
            Interlocked.Increment(ref failures);
            Console.WriteLine("FAILED: " + what);
        }
    }

    private sealed class TestCodes
    {
        public string Prefix;
        public Type Enum;
        public QrvTest Test;
    }

    private sealed class Frame
    {
        public string Name;
        public QrvTest Test;
        public byte[] Bytes;
        public int Expected;
    }

    // What a test of the library that the binding lacks takes.
    private const string AddATest = "add the test to bindings/csharp/QrvNative.cs";

    // The binding's test of each of the library's tests, by qrv's name of the test (the example
    // frames' names start with it): the one at the export's ordinal; and the export of each.
    private static readonly Dictionary<string, QrvTest> TestsByPrefix = new Dictionary<string, QrvTest>();
    private static readonly Dictionary<QrvTest, MethodInfo> Exports = new Dictionary<QrvTest, MethodInfo>();

    private static void ReadTests(string path)
    {
        foreach (string line in File.ReadAllLines(path))
        {
            string[] fields = line.Split(' ');
            var test = (QrvTest)int.Parse(fields[1]);
            MethodInfo export = typeof(QrvNative).GetMethod(fields[2]);
            if (!Enum.IsDefined(typeof(QrvTest), test) || export == null)
            {
                Check(false, "the library's " + fields[0] + " test (" + fields[2] + " at ordinal " + fields[1] +
                                 ") is no QrvTest with its export in QrvNative: " + AddATest);
                continue;
            }
            TestsByPrefix[fields[0]] = test;
            Exports[test] = export;
        }
    }

    // Each code's meaning in the binding is the library's own, word for word.
    private static void CheckMeanings(string tests)
    {
        foreach (string line in File.ReadAllLines(tests + ".meanings"))
        {
            string[] fields = line.Split(new[] {' '}, 3);
            var test = (QrvTest)int.Parse(fields[0]);
            if (!Enum.IsDefined(typeof(QrvTest), test))
            {
                continue;
            }
            string ours = QrvLibrary.Meaning(test, byte.Parse(fields[1]));
            Check(ours == fields[2], test + " code " + fields[1] + " means \"" + fields[2] + "\" in the library, \"" +
                                         ours + "\" in bindings/csharp/QrvNative.cs");
        }
    }

    // Each test's constants in qrv.h are named by its QrvTest: QRV_RUN_UP_... for RunUp.
    private static string HeaderPrefix(QrvTest test)
    {
        return Regex.Replace(test.ToString(), "([a-z0-9])([A-Z])", "$1_$2").ToUpperInvariant();
    }

    private static byte[] ReadHex(string path)
    {
        var bytes = new List<byte>();
        foreach (string line in File.ReadAllLines(path))
        {
            if (line.StartsWith("#"))
            {
                continue;
            }
            foreach (string pair in line.Split(new[] { ' ', '\t' }, StringSplitOptions.RemoveEmptyEntries))
            {
                bytes.Add(byte.Parse(pair, NumberStyles.HexNumber));
            }
        }
        return bytes.ToArray();
    }

    private static List<Frame> ReadFrames(string directory)
    {
        var frames = new List<Frame>();
        var name = new Regex("^([a-z0-9]+)-([0-9]+)-");
        foreach (string path in Directory.GetFiles(directory, "*.hex"))
        {
            Match match = name.Match(Path.GetFileName(path));
            if (match.Success && !TestsByPrefix.ContainsKey(match.Groups[1].Value))
            {
                Check(false, Path.GetFileName(path) + ": the binding has no test called " + match.Groups[1].Value + ": " +
                             AddATest);
            }
            else if (match.Success)
            {
                frames.Add(new Frame { Name = Path.GetFileName(path), Test = TestsByPrefix[match.Groups[1].Value],
                                       Bytes = ReadHex(path), Expected = int.Parse(match.Groups[2].Value) });
            }
        }
        return frames;
    }

    private static byte CallExport(QrvTest test, byte[] frame, int size, IntPtr reserved, string cal, string vehicle,
                                   string ecu)
    {
        return (byte)Exports[test].Invoke(null, new object[] { frame, size, reserved, cal, vehicle, ecu });
    }

    // The header's codes of a test (QRV_<PREFIX>_<NAME> values) against the binding's enum.
    private static void CheckHeader(string header)
    {
        string text = File.ReadAllText(header);
        // Each test's codes are the enum named after it: RunUpCode for RunUp.
        var tests = new List<TestCodes>();
        foreach (QrvTest test in Enum.GetValues(typeof(QrvTest)))
        {
            Type codes = typeof(QrvNative).Assembly.GetType("Qrv." + test + "Code");
            Check(codes != null, test + " has no enum Qrv." + test + "Code: " + AddATest);
            if (codes != null)
            {
                tests.Add(new TestCodes { Prefix = HeaderPrefix(test), Enum = codes, Test = test });
            }
        }
        foreach (Match size in Regex.Matches(text, "^#define QRV_([A-Z0-9_]+)_FRAME_SIZE [0-9]+", RegexOptions.Multiline))
        {
            Check(tests.Exists(test => test.Prefix == size.Groups[1].Value),
                  "qrv.h has a test QRV_" + size.Groups[1].Value + "_ that the binding lacks: " + AddATest);
        }
        foreach (var test in tests)
        {
            var fromHeader = new SortedSet<int>();
            foreach (Match define in Regex.Matches(text, "#define QRV_" + test.Prefix + "_([A-Z0-9_]+) ([0-9]+)"))
            {
                if (define.Groups[1].Value == "FRAME_SIZE")
                {
                    Check(QrvLibrary.FrameSize(test.Test) == int.Parse(define.Groups[2].Value),
                          test.Test + " frame size is the header's " + define.Groups[2].Value);
                }
                else
                {
                    fromHeader.Add(int.Parse(define.Groups[2].Value));
                }
            }
            fromHeader.Add(QrvNative.NoVerdict);
            var fromBinding = new SortedSet<int>();
            foreach (object value in Enum.GetValues(test.Enum))
            {
                fromBinding.Add(Convert.ToInt32(value));
                Check(QrvLibrary.Meaning(test.Test, Convert.ToByte(value)) != "not a code of this test",
                      test.Test + " code " + value + " has a meaning");
            }
            Check(fromHeader.SetEquals(fromBinding), test.Enum.Name + " holds the header's codes of the test");
        }
    }

    private static void CheckFrames(List<Frame> frames)
    {
        IntPtr reserved = new IntPtr(1);
        foreach (Frame frame in frames)
        {
            int size = frame.Bytes.Length;
            if (size != QrvLibrary.FrameSize(frame.Test))
            {
                bool refused = false;
                try
                {
                    QrvLibrary.Judge(frame.Test, frame.Bytes, "KR5M", "P12", "01");
                }
                catch (ArgumentException error)
                {
                    refused = error.Message.Contains(size + " bytes given");
                }
                Check(refused, frame.Name + ": Judge refuses a frame of " + size + " bytes");
                Check(CallExport(frame.Test, frame.Bytes, size, reserved, "01", "P12", "KR5M") == QrvNative.NoVerdict,
                      frame.Name + ": the library refuses a frame of " + size + " bytes");
                continue;
            }
            byte judged = QrvLibrary.Judge(frame.Test, frame.Bytes, "KR5M", "P12", "01");
            Check(judged == frame.Expected, frame.Name + ": Judge gives " + judged);
            byte raw = CallExport(frame.Test, frame.Bytes, size, reserved, "01", "P12", "KR5M");
            Check(raw == frame.Expected, frame.Name + ": the export gives " + raw);
            Check(CallExport(frame.Test, frame.Bytes, size, IntPtr.Zero, "01", "P12", "KR5M") == QrvNative.NoVerdict,
                  frame.Name + ": a null Reserved pointer gives 255");
            string[][] nullTexts = { new[] { "KR5M", "P12", null }, new[] { "KR5M", null, "01" }, new[] { null, "P12", "01" } };
            foreach (string[] texts in nullTexts)
            {
                Check(QrvLibrary.Judge(frame.Test, frame.Bytes, texts[0], texts[1], texts[2]) == QrvNative.NoVerdict,
                      frame.Name + ": Judge with a null text gives 255");
                Check(CallExport(frame.Test, frame.Bytes, size, reserved, texts[2], texts[1], texts[0]) == QrvNative.NoVerdict,
                      frame.Name + ": the export with a null text gives 255");
            }
            bool nulRefused = false;
            try
            {
                QrvLibrary.Judge(frame.Test, frame.Bytes, "KR5M\0X", "P12", "01");
            }
            catch (ArgumentException)
            {
                nulRefused = true;
            }
            Check(nulRefused, frame.Name + ": an ECU with a NUL character is refused");
            Check(QrvLibrary.Judge(frame.Test, frame.Bytes, "KR5M", "P12", "1") == QrvNative.NoVerdict,
                  frame.Name + ": calibration \"1\" is not \"01\"");
        }
    }

    private static void CheckThreads(List<Frame> frames, int threadCount, int rounds)
    {
        var judged = new List<Frame>();
        foreach (Frame frame in frames)
        {
            if (frame.Bytes.Length == QrvLibrary.FrameSize(frame.Test))
            {
                judged.Add(frame);
            }
        }
        int disagreements = 0;
        int calls = 0;
        var threads = new List<Thread>();
        for (int t = 0; t < threadCount; ++t)
        {
            int offset = t;
            var thread = new Thread(() => {
                for (int round = 0; round < rounds; ++round)
                {
                    Frame frame = judged[(round + offset) % judged.Count];
                    if (QrvLibrary.Judge(frame.Test, frame.Bytes, "KR5M", "P12", "01") != frame.Expected)
                    {
                        Interlocked.Increment(ref disagreements);
                    }
                    Interlocked.Increment(ref calls);
                }
            });
            threads.Add(thread);
            thread.Start();
        }
        foreach (Thread thread in threads)
        {
            thread.Join();
        }
        Check(calls == threadCount * rounds && disagreements == 0,
              calls + " calls from " + threadCount + " threads, " + disagreements + " with another code");
    }

    private static int Main(string[] arguments)
    {
        if (arguments.Length != 4)
        {
            Console.WriteLine("usage: BindingCheck.exe <qrv.h> <frames directory> <expected version> <tests>");
            Console.WriteLine("<tests>: the library's tests, \"<qrv's name> <ordinal> <export>\" a line");
            return 2;
        }
        ReadTests(arguments[3]);
        CheckHeader(arguments[0]);
        CheckMeanings(arguments[3]);
        List<Frame> frames = ReadFrames(arguments[1]);
        Check(frames.Count >= 20, frames.Count + " example frames found");
        CheckFrames(frames);
        CheckThreads(frames, 8, 1000);
        Check(QrvLibrary.Version() == "v" + arguments[2], "version " + QrvLibrary.Version());
        byte[] small = new byte[4];
        Check(QrvNative.fnGetVersion(small, (uint)small.Length) == -1, "fnGetVersion refuses a buffer of 4 bytes");
        Console.WriteLine("csharp binding: " + checks + " checks, " + failures + " failed");
        return failures == 0 ? 0 : 1;
    }
}
