/*
 * A host written in plain C against qrv.h: loads the library named on the command line, calls
 * the four functions once each with valid arguments, unloads it, and exits with 0 when every
 * result is the expected one.
 *   c_host <library file> <expected version text>
 */
#include <stdio.h>
#include <string.h>

#include "qrv/qrv.h"

#if defined(_WIN32)
#include <windows.h>
/* Both branches define the same four names, Library, OpenLibrary, Symbol and CloseLibrary, so main
   needs no platform test of its own. */
typedef HMODULE Library;
static Library OpenLibrary(const char* path) {
    return LoadLibraryA(path);
}
/* Gives a generic function pointer, or null when the export is missing. Cast it back to the
   export's real type before calling, because C leaves a call through a mismatched type undefined. */
static void (*Symbol(Library library, const char* name))(void) {
    return (void (*)(void))GetProcAddress(library, name);
}
static void CloseLibrary(Library library) {
    FreeLibrary(library);
}
#else
#include <dlfcn.h>
typedef void* Library;
static Library OpenLibrary(const char* path) {
    /* RTLD_NOW resolves every undefined symbol during the load, so a missing dependency fails here
       and not in the middle of a test call. RTLD_LOCAL keeps the library's symbols out of the
       lookup for libraries loaded later. */
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}
static void (*Symbol(Library library, const char* name))(void) {
    void (*function)(void) = NULL;
    void* address = dlsym(library, name);
    /* POSIX guarantees that a function's address survives the round trip through void*. */
    memcpy(&function, &address, sizeof function);
    return function;
}
static void CloseLibrary(Library library) {
    dlclose(library);
}
#endif

/* Every named code keeps the value that hosts have always compared with: a negative array size
 * stops the build of this file otherwise. */
#define EXPECT_CODE(name, value) typedef char name##_is_##value[(name) == (value) ? 1 : -1]
/* Expands to typedef char QRV_COMPRESSION_WITHIN_LIMITS_is_16[1]; the ## keeps the code's name in
   the typedef, so a compiler error shows which code changed. */
EXPECT_CODE(QRV_COMPRESSION_WITHIN_LIMITS, 16);
EXPECT_CODE(QRV_COMPRESSION_CYLINDER_1_OUT, 17);
EXPECT_CODE(QRV_COMPRESSION_CYLINDER_2_OUT, 18);
EXPECT_CODE(QRV_COMPRESSION_CYLINDER_3_OUT, 19);
EXPECT_CODE(QRV_COMPRESSION_CYLINDER_4_OUT, 20);
EXPECT_CODE(QRV_COMPRESSION_SEVERAL_OUT, 21);
/* The tests share the numbers from 16 up, so a code has a meaning only together with the test that
   returned it: 17 is cylinder 1 in one test and a high pressure in another. */
EXPECT_CODE(QRV_HIGH_PRESSURE_WITHIN_LIMITS, 16);
EXPECT_CODE(QRV_HIGH_PRESSURE_UP_ABOVE, 17);
EXPECT_CODE(QRV_HIGH_PRESSURE_UP4_SPECIAL_DOWN_BELOW, 18);
EXPECT_CODE(QRV_HIGH_PRESSURE_DOWN_BELOW, 19);
EXPECT_CODE(QRV_HIGH_PRESSURE_STATE_UP_WITHIN, 20);
EXPECT_CODE(QRV_HIGH_PRESSURE_STATE_UP_ABOVE, 21);
EXPECT_CODE(QRV_HIGH_PRESSURE_DOWN_ABOVE, 22);
EXPECT_CODE(QRV_RUN_UP_WITHIN_LIMITS, 16);
EXPECT_CODE(QRV_RUN_UP_CYLINDER_1_LARGEST, 17);
EXPECT_CODE(QRV_RUN_UP_CYLINDER_2_LARGEST, 18);
EXPECT_CODE(QRV_RUN_UP_CYLINDER_3_LARGEST, 19);
EXPECT_CODE(QRV_RUN_UP_CYLINDER_4_LARGEST, 20);
EXPECT_CODE(QRV_RUN_UP_NO_SINGLE_LARGEST, 21);
EXPECT_CODE(QRV_NO_VERDICT, 255);

static int failures = 0;

/* Counts a failure and goes on, so one run reports each check that it reaches. */
static void Expect(int condition, const char* what) {
    printf("%s: %s\n", condition ? "ok" : "FAILED", what);
    if (!condition) {
        ++failures;
    }
}

int main(int argc, char** argv) {
    unsigned char compression[QRV_COMPRESSION_FRAME_SIZE];
    unsigned char highPressure[QRV_HIGH_PRESSURE_FRAME_SIZE];
    unsigned char runUp[QRV_RUN_UP_FRAME_SIZE];
    char version[32];
    int reserved = 0;
    int field;
    Library library;
    QrvTestFunction compressionTest, highPressureTest, runUpTest;
    QrvVersionFunction versionFunction;

    /* Exit code 2 marks a wrong command line, while 1 stands for a failed load or a failed check. */
    if (argc != 3) {
        fprintf(stderr, "usage: c_host <library file> <expected version text>\n");
        return 2;
    }
    library = OpenLibrary(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    compressionTest = (QrvTestFunction)Symbol(library, "fnGetCodeForQRVCompTestII");
    highPressureTest = (QrvTestFunction)Symbol(library, "fnGetCodeForQRVHighPressureTest");
    runUpTest = (QrvTestFunction)Symbol(library, "fnGetCodeForQRVRunUpTest");
    versionFunction = (QrvVersionFunction)Symbol(library, "fnGetVersion");
    Expect(compressionTest && highPressureTest && runUpTest && versionFunction, "four exports resolved");
    /* Nothing has been counted before the export check, so zero failures here means that no
       pointer is null and the calls below can be made. */
    if (failures == 0) {
        /* Each reading takes four bytes, high byte first: 0x03 * 256 + 0xe8 = 768 + 232 = 1000. */
        for (field = 0; field < QRV_COMPRESSION_FRAME_SIZE / 4; ++field) {
            compression[4 * field] = 0x00; /* every reading 1000 */
            compression[4 * field + 1] = 0x00;
            compression[4 * field + 2] = 0x03;
            compression[4 * field + 3] = 0xe8;
        }
        memset(highPressure, 0, sizeof highPressure);
        highPressure[28] = 4; /* state 4, every value 0 */
        memset(runUp, 0, sizeof runUp);

        Expect(compressionTest(compression, QRV_COMPRESSION_FRAME_SIZE, &reserved, "01", "P12", "KR5M") ==
                   QRV_COMPRESSION_WITHIN_LIMITS,
               "compression test gives 16");
        Expect(highPressureTest(highPressure, QRV_HIGH_PRESSURE_FRAME_SIZE, &reserved, "01", "P12", "KR5M") ==
                   QRV_HIGH_PRESSURE_STATE_UP_WITHIN,
               "high-pressure test gives 20");
        Expect(runUpTest(runUp, QRV_RUN_UP_FRAME_SIZE, &reserved, "01", "P12", "KR5M") ==
                   QRV_RUN_UP_WITHIN_LIMITS,
               "run-up test gives 16");
        /* The size is one byte short of the frame, while the buffer itself stays complete. */
        Expect(compressionTest(compression, 43, &reserved, "01", "P12", "KR5M") == QRV_NO_VERDICT,
               "a wrong size gives no verdict");
        /* The && keeps strcmp away from the uninitialised buffer when the call reports a failure. */
        Expect(versionFunction(version, sizeof version) == 1 && strcmp(version, argv[2]) == 0,
               "version text as expected");
    }
    /* The four function pointers are invalid from here on. This also runs when an export was
       missing. */
    CloseLibrary(library);
    return failures == 0 ? 0 : 1;
}
