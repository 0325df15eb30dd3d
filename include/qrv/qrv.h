/*
 * QRV: verdicts for the result frames of engine tests.
 *
 * A diagnostic application reads the result frame of an engine test (compression, high-pressure,
 * run-up) from the engine control unit, hands the raw bytes to the library, and receives a
 * one-byte verdict code. Every call is traced in "log.txt" beside the library; "QRV_vc80.ini"
 * beside it sets the log level and the rotation of the log.
 *
 * The library is QRV_vc80.dll (32-bit Windows) or QRV_vc80.so (Linux). Hosts usually load it at
 * run time and resolve the four functions by name (on Windows also by ordinal, 1 to 4).
 *
 * Texts are NUL-terminated narrow strings owned by the caller; the library keeps no reference to
 * any argument after a call returns. Every function may be called from any thread.
 */
#ifndef QRV_QRV_H
#define QRV_QRV_H

#include <stdint.h>

/* Calling convention of every export: the platform's default C convention (cdecl). */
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

/* Result code of the three test functions. 16 and upwards: the test's verdict. */
typedef uint8_t QrvResultCode;

/* No verdict was produced: bad arguments, a frame the test cannot decode, an unsupported
 * configuration (engine type, vehicle, calibration reference), or an internal failure. */
#define QRV_NO_VERDICT 255

/* Frame sizes, in bytes, that the test functions accept (any other size gives QRV_NO_VERDICT). */
#define QRV_COMPRESSION_FRAME_SIZE 44
#define QRV_HIGH_PRESSURE_FRAME_SIZE 31
#define QRV_RUN_UP_FRAME_SIZE 80

/*
 * The three test functions share their arguments:
 *   frame           the result frame as read from the engine control unit, size bytes.
 *   size            number of bytes in frame; must equal the test's frame size exactly.
 *   Reserved        any non-null pointer; never read through. Null gives QRV_NO_VERDICT.
 *   RefCalibration  calibration reference, two digits with a leading zero ("01").
 *   Vehicule        vehicle code ("P12").
 *   ECU             engine control unit type ("KR5M").
 * A host must read only the 8 bits of the result.
 */

/* Compression test (ordinal 1). Codes: 16 every cylinder within its limits; 17, 18, 19, 20:
 * cylinder 1, 2, 3 or 4 alone out of limits; 21 two or more cylinders out of limits. */
QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVCompTestII(const unsigned char* frame, int32_t size, void* Reserved,
                                                          const char* RefCalibration, const char* Vehicule,
                                                          const char* ECU);

/* High-pressure test (ordinal 2). Codes 16 to 22:
 * 16 all values within their limits; 17 the down values within, some up value out of limits;
 * 18 the fourth up value at its special value 5000 with down values below their windows;
 * 19 some down value below its window; 20 state 4 and every up value within its limit;
 * 21 state 4 and some up value out of limits; 22 some down value above its window, none below. */
QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVHighPressureTest(const unsigned char* frame, int32_t size,
                                                                void* Reserved, const char* RefCalibration,
                                                                const char* Vehicule, const char* ECU);

/* Run-up test (ordinal 3). Codes: 16 all four deviations within their limits; 17, 18, 19, 20:
 * cylinder 1, 2, 3 or 4 has the largest deviation and is out of limits; 21 any other case
 * (a tie for the largest, or out-of-limit cylinders none of which has the largest deviation). */
QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVRunUpTest(const unsigned char* frame, int32_t size, void* Reserved,
                                                         const char* RefCalibration, const char* Vehicule,
                                                         const char* ECU);

/*
 * Version (ordinal 4): copies "v" and the library's file version ("v2.2.0.0") with its
 * terminator into buffer, which holds size bytes. Returns 1 on success; -1 when the version is
 * not known ("Version Error" in the log) or when buffer is null or too small for the text and
 * its terminator ("Buffer Size Version Error"), leaving buffer untouched.
 */
QRV_API int32_t QRV_CALL fnGetVersion(char* buffer, uint32_t size);

/* Function pointer types for hosts that resolve the exports at run time. */
typedef QrvResultCode(QRV_CALL* QrvTestFunction)(const unsigned char*, int32_t, void*, const char*, const char*,
                                                  const char*);
typedef int32_t(QRV_CALL* QrvVersionFunction)(char*, uint32_t);

#ifdef __cplusplus
}
#endif

#endif /* QRV_QRV_H */
