/*
 * A host as an MSVC project builds it: compiled for the MSVC target and linked with an MSVC-format
 * linker against QRV_vc80.lib, so the four functions are bound by the import library, not looked
 * up at run time. It needs no C runtime: the three Windows functions it uses are declared here,
 * and its entry point is HostMain. On x86 it is compiled with stdcall as its default convention
 * (as with MSVC's /Gz), so that only the header's QRV_CALL makes the calls to the library cdecl.
 * It calls each export once and writes one line:
 *   v2.2.0.0 comp 17 hp 22 runup 20 short 255
 * It exits with 0 when every code is the expected one and the version was reported.
 */
#include "qrv/qrv.h"

#if defined(_M_IX86)
#define HOST_WINAPI __stdcall
#define HOST_CDECL __cdecl
#else
#define HOST_WINAPI
#define HOST_CDECL
#endif

typedef void* HostHandle;
__declspec(dllimport) HostHandle HOST_WINAPI GetStdHandle(unsigned long which);
__declspec(dllimport) int HOST_WINAPI WriteFile(HostHandle file, const void* bytes, unsigned long count,
                                                unsigned long* written, void* overlapped);
__declspec(dllimport) void HOST_WINAPI ExitProcess(unsigned int status);

#define HOST_STANDARD_OUTPUT ((unsigned long)-11)

/* The example frames comp-17-cylinder1-low, hp-22-down5a-high and runup-20-cylinder4-high; the
 * bytes not listed are 0. */
static const unsigned char kCompression[QRV_COMPRESSION_FRAME_SIZE] = {
    [2] = 0x03,  [3] = 0x84,  [6] = 0x03,  [7] = 0xe8,  [10] = 0x03, [11] = 0xe8, [14] = 0x03, [15] = 0xe8,
    [18] = 0x03, [19] = 0xe8, [26] = 0x03, [27] = 0xe8, [34] = 0x03, [35] = 0xe8, [42] = 0x03, [43] = 0xe8};
static const unsigned char kHighPressure[QRV_HIGH_PRESSURE_FRAME_SIZE] = {
    [2] = 0x1e, [8] = 0x1a, [14] = 0x18, [20] = 0x17, [25] = 0x3d, [27] = 0xba, [30] = 0x2b};
static const unsigned char kRunUp[QRV_RUN_UP_FRAME_SIZE] = {
    [26] = 0x03, [27] = 0x20, [42] = 0x03, [43] = 0x20, [58] = 0x03, [59] = 0x20, [74] = 0x06, [75] = 0x40};

typedef struct {
    char text[128];
    unsigned long length;
} Line;

static void HOST_CDECL Append(Line* line, const char* text) {
    while (*text != '\0' && line->length < sizeof line->text) {
        line->text[line->length++] = *text++;
    }
}

static void HOST_CDECL AppendCode(Line* line, const char* name, unsigned int code) {
    char digits[4];
    int count = 0;
    Append(line, " ");
    Append(line, name);
    Append(line, " ");
    do {
        digits[count++] = (char)('0' + code % 10);
        code /= 10;
    } while (code != 0 && count < 3);
    while (count > 0 && line->length < sizeof line->text) {
        line->text[line->length++] = digits[--count];
    }
}

void HOST_CDECL HostMain(void) {
    static Line line;
    char version[32] = "no version";
    int reserved = 0;
    unsigned long written = 0;
    const QrvResultCode compression =
        fnGetCodeForQRVCompTestII(kCompression, QRV_COMPRESSION_FRAME_SIZE, &reserved, "01", "P12", "KR5M");
    const QrvResultCode highPressure = fnGetCodeForQRVHighPressureTest(
        kHighPressure, QRV_HIGH_PRESSURE_FRAME_SIZE, &reserved, "01", "P12", "KR5M");
    const QrvResultCode runUp =
        fnGetCodeForQRVRunUpTest(kRunUp, QRV_RUN_UP_FRAME_SIZE, &reserved, "01", "P12", "KR5M");
    const QrvResultCode tooShort =
        fnGetCodeForQRVRunUpTest(kRunUp, QRV_RUN_UP_FRAME_SIZE - 1, &reserved, "01", "P12", "KR5M");
    const int32_t versionStatus = fnGetVersion(version, sizeof version);

    Append(&line, version);
    AppendCode(&line, "comp", compression);
    AppendCode(&line, "hp", highPressure);
    AppendCode(&line, "runup", runUp);
    AppendCode(&line, "short", tooShort);
    Append(&line, "\n");
    WriteFile(GetStdHandle(HOST_STANDARD_OUTPUT), line.text, line.length, &written, 0);
    ExitProcess(versionStatus == 1 && compression == 17 && highPressure == 22 && runUp == 20 &&
                        tooShort == QRV_NO_VERDICT
                    ? 0
                    : 1);
}
