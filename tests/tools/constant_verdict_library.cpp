// A stand-in for the library that answers 21 to every test call and has no version: a library
// that disagrees with the engine, so that the checks of qrv explain and qrv version can be seen
// to work.
#define QRV_BUILDING_LIBRARY
#include "qrv/qrv.h"

extern "C" {

QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVCompTestII(const unsigned char*, int32_t, void*, const char*,
                                                         const char*, const char*) {
    return 21;
}

QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVHighPressureTest(const unsigned char*, int32_t, void*,
                                                               const char*, const char*, const char*) {
    return 21;
}

QRV_API QrvResultCode QRV_CALL fnGetCodeForQRVRunUpTest(const unsigned char*, int32_t, void*, const char*,
                                                        const char*, const char*) {
    return 21;
}

QRV_API int32_t QRV_CALL fnGetVersion(char*, uint32_t) {
    return -1;
}
}
