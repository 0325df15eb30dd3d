// A stand-in for the library that answers 21 to every test call and has no version: a library
// that disagrees with the engine, so that the checks of qrv explain and qrv version can be seen
// to work. It has the exports of the engine's list of tests.
#define QRV_BUILDING_LIBRARY
#include "engine_tests/engine_test_list.h"
#include "qrv/qrv.h"

extern "C" {

#define QRV_CONSTANT_VERDICT_EXPORT(Class, Export, Ordinal)                                               \
    QRV_API QrvResultCode QRV_CALL Export(const unsigned char*, int32_t, void*, const char*, const char*, \
                                          const char*) {                                                  \
        return 21;                                                                                        \
    }
QRV_ENGINE_TESTS(QRV_CONSTANT_VERDICT_EXPORT)

QRV_API int32_t QRV_CALL fnGetVersion(char*, uint32_t) {
    return -1;
}
}
