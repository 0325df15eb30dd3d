/*
 * QRV: verdicts for the result frames of engine tests.
 *
 * A diagnostic application reads the result frame of an engine test (a compression test, for
 * instance) from the engine control unit, hands the raw bytes to the library, and receives a
 * one-byte verdict code. Every call is traced in "log.txt" beside the library; "QRV_vc80.ini"
 * beside it sets the log level and the rotation of the log. A library whose path gives no
 * directory (loaded from a network path or through a long-path prefix) logs nothing and reads no
 * ini file, and its version is not known.
 *
 * The library is QRV_vc80.dll (32-bit or 64-bit Windows) or QRV_vc80.so (Linux). Hosts usually
 * load it at run time and resolve the functions by name (on Windows also by the ordinal that each
 * function's comment below gives).
 *
 * Texts are NUL-terminated narrow strings owned by the caller; the library keeps no reference to
 * any argument after a call returns. Every function may be called from any thread, also one with
 * a small stack (64 KiB is enough), and in a child made by fork() (Linux), at once, whatever the
 * parent's other threads were doing at the fork. A call is no cancellation point (Linux): a thread
 * cancelled with pthread_cancel() while inside a call ends at its next cancellation point after
 * the call has returned. The library may be loaded and unloaded any number of times; it must not
 * be unloaded while a call is under way.
 * A call that a thread starts while the process ends, after the library's unload step has run
 * (Linux: exit() with other threads still calling), returns its failure code (255, or -1 from
 * fnGetVersion) and logs nothing.
 */
#ifndef QRV_QRV_H
#define QRV_QRV_H

/* Exact-width integer types of the interface. Visual C++ before 2010 (_MSC_VER below 1600) has no
 * <stdint.h>; there the compiler's own sized types name the same types (__int32 is int, __int8 is
 * char), so the functions are the same on every compiler. The header defines no int32_t of its
 * own, which an older project may already have. */
#if defined(_MSC_VER) && _MSC_VER < 1600
typedef unsigned __int8 QrvUint8;
typedef __int32 QrvInt32;
typedef unsigned __int32 QrvUint32;
#else
#include <stdint.h>
typedef uint8_t QrvUint8;
typedef int32_t QrvInt32;
typedef uint32_t QrvUint32;
#endif

/* Calling convention of every export: the platform's default C convention. On 32-bit Windows that
 * is cdecl (the caller removes the arguments), which QRV_CALL names, so that a host compiled with
 * another default (/Gz, /Gr) still calls the library correctly. On 64-bit Windows there is one
 * calling convention only: compilers accept and ignore __cdecl there, so QRV_CALL means nothing,
 * and the same header serves 32-bit and 64-bit hosts. Elsewhere it is empty. */
#if defined(_WIN32)
#define QRV_CALL __cdecl
#else
#define QRV_CALL
#endif

/* Declaration of an export: imported by hosts, exported by the library's own build. */
#if defined(QRV_BUILDING_LIBRARY)
#if defined(_WIN32)
#define QRV_API __declspec(dllexport)
#else
#define QRV_API __attribute__((visibility("default")))
#endif
#elif defined(_WIN32) && !defined(QRV_STATIC_DECLARATIONS)
#define QRV_API __declspec(dllimport)
#else
#define QRV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result code of the test functions. 16 and upwards: the test's verdict. */
typedef QrvUint8 QrvResultCode;

/* No verdict was produced: bad arguments, a frame the test cannot decode, an unsupported
 * configuration (engine type, vehicle, calibration reference), or an internal failure. */
#define QRV_NO_VERDICT 255

/* Frame sizes, in bytes, that the test functions accept (any other size gives QRV_NO_VERDICT). */
#define QRV_COMPRESSION_FRAME_SIZE 44
#define QRV_HIGH_PRESSURE_FRAME_SIZE 31
#define QRV_RUN_UP_FRAME_SIZE 80

/* Codes of the compression test: the cylinder named is the only one out of limits. */
#define QRV_COMPRESSION_WITHIN_LIMITS 16  /* every cylinder within its limits */
#define QRV_COMPRESSION_CYLINDER_1_OUT 17 /* cylinder 1 alone out of limits */
#define QRV_COMPRESSION_CYLINDER_2_OUT 18 /* cylinder 2 alone out of limits */
#define QRV_COMPRESSION_CYLINDER_3_OUT 19 /* cylinder 3 alone out of limits */
#define QRV_COMPRESSION_CYLINDER_4_OUT 20 /* cylinder 4 alone out of limits */
#define QRV_COMPRESSION_SEVERAL_OUT 21    /* two or more cylinders out of limits */

/* Codes of the high-pressure test, in the order in which its rules are tried: the first rule that
 * holds gives the code. */
#define QRV_HIGH_PRESSURE_STATE_UP_WITHIN 20 /* state byte 4 and every Up value within its limit */
#define QRV_HIGH_PRESSURE_STATE_UP_ABOVE 21  /* state byte 4 and some Up value above its limit */
#define QRV_HIGH_PRESSURE_WITHIN_LIMITS 16   /* all values within their limits */
/* Down values within their windows, some Up value above its limit */
#define QRV_HIGH_PRESSURE_UP_ABOVE 17
#define QRV_HIGH_PRESSURE_DOWN_ABOVE 22 /* some Down value above its window, none below */
/* some Down value below its window (and the fourth Up value not at 5000, or one of the particular
 * combinations of low Down values) */
#define QRV_HIGH_PRESSURE_DOWN_BELOW 19
/* the fourth Up value at its special value 5000, with Down values below their windows */
#define QRV_HIGH_PRESSURE_UP4_SPECIAL_DOWN_BELOW 18

/* Codes of the run-up test: the cylinder named has the largest deviation and is out of limits. */
#define QRV_RUN_UP_WITHIN_LIMITS 16      /* all four deviations within their limits */
#define QRV_RUN_UP_CYLINDER_1_LARGEST 17 /* cylinder 1 has the largest deviation and is out of limits */
#define QRV_RUN_UP_CYLINDER_2_LARGEST 18 /* cylinder 2 has the largest deviation and is out of limits */
#define QRV_RUN_UP_CYLINDER_3_LARGEST 19 /* cylinder 3 has the largest deviation and is out of limits */
#define QRV_RUN_UP_CYLINDER_4_LARGEST 20 /* cylinder 4 has the largest deviation and is out of limits */
/* Any other case: a tie for the largest deviation, or cylinders out of limits none of which has
 * the largest deviation. */
#define QRV_RUN_UP_NO_SINGLE_LARGEST 21

/*
 * The test functions share their arguments and their behaviour:
 *   frame           the result frame as read from the engine control unit: size bytes, read only
 *                   during the call. Multi-byte fields are big-endian.
 *   size            number of bytes in frame; must equal the test's frame size exactly (a longer
 *                   frame is refused like a shorter one).
 *   Reserved        any non-null pointer; never read through. Null gives QRV_NO_VERDICT.
 *   RefCalibration  calibration reference, two digits with a leading zero ("01").
 *   Vehicule        vehicle code ("P12").
 *   ECU             engine control unit type ("KR5M").
 * All arguments stay owned by the caller; nothing of them is kept after the call returns.
 *
 * Result: the test's verdict code (16 upwards, named above for each test), or QRV_NO_VERDICT when
 * size is wrong or a pointer is null, when the frame cannot be decoded or the configuration
 * (ECU, Vehicule, RefCalibration) is not supported, or when the call fails inside (for instance
 * for lack of memory). A host must read only the 8 bits of the result.
 *
 * Log (at log_level INFO or above): the function's name, the frame bytes (at most the test's
 * frame size of them), the size, the three texts, then "ReturnValue : 0x.." or the function's
 * parameter error. At ERROR or WARN only errors are written.
 */

/* Compression test (ordinal 1), frames of QRV_COMPRESSION_FRAME_SIZE bytes: two series of four
 * readings, one per cylinder, each judged by its deviation from the other three.
 * Codes: QRV_COMPRESSION_WITHIN_LIMITS ... QRV_COMPRESSION_SEVERAL_OUT (16 to 21), above.
 * Parameter error: "fnGetCodeForQRVCompTestII:Param Error" at ERROR level. */
QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVCompTestII(const unsigned char* frame, QrvInt32 size,
                                                         void* Reserved, const char* RefCalibration,
                                                         const char* Vehicule, const char* ECU);

/* High-pressure test (ordinal 2), frames of QRV_HIGH_PRESSURE_FRAME_SIZE bytes: four Up values,
 * each against an upper limit, three Down values, each against a window, and a state byte.
 * Codes: the QRV_HIGH_PRESSURE_ codes (16 to 22), above.
 * Calibration references "01" to "03" only.
 * Parameter error: "fnGetCodeForQRVHighPressureTest: Param Error" at INFO level, so it is not
 * written at ERROR or WARN. */
QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVHighPressureTest(const unsigned char* frame, QrvInt32 size,
                                                               void* Reserved, const char* RefCalibration,
                                                               const char* Vehicule, const char* ECU);

/* Run-up test (ordinal 3), frames of QRV_RUN_UP_FRAME_SIZE bytes: four values, one per cylinder,
 * each judged by its deviation from the mean of the other three.
 * Codes: QRV_RUN_UP_WITHIN_LIMITS ... QRV_RUN_UP_NO_SINGLE_LARGEST (16 to 21), above.
 * Parameter error: "fnGetCodeForQRVRunUpTest:Param Error" at ERROR level. */
QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVRunUpTest(const unsigned char* frame, QrvInt32 size,
                                                        void* Reserved, const char* RefCalibration,
                                                        const char* Vehicule, const char* ECU);

/*
 * Version (ordinal 4): copies "v" and the file version of the library file ("v2.2.0.0"), with
 * its terminator, into buffer, which the caller owns and which holds size bytes. The text is read
 * from the library file when the library is loaded and is the same at every call; it has at most
 * 24 characters ("v65535.65535.65535.65535"), so 25 bytes always suffice.
 * Returns 1 on success. Returns -1, leaving buffer untouched, when the version is not known
 * ("Version Error" in the log) or when buffer is null or too small for the text and its
 * terminator ("Buffer Size Version Error"). On success at INFO level the log shows
 * "fnGetVersion" and "Version : v2.2.0.0".
 */
QRV_API QrvInt32 QRV_CALL fnGetVersion(char* buffer, QrvUint32 size);

/* Function pointer types for hosts that resolve the exports at run time. */
typedef QrvResultCode(QRV_CALL* QrvTestFunction)(const unsigned char*, QrvInt32, void*, const char*,
                                                 const char*, const char*);
typedef QrvInt32(QRV_CALL* QrvVersionFunction)(char*, QrvUint32);

#ifdef __cplusplus
}
#endif

#endif /* QRV_QRV_H */
