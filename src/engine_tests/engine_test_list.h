/* The engine tests, one line each: the test's class, its export and the export's ordinal in the
 * Windows export table, in the order of the ordinals. The class's description gives the same
 * export and ordinal (engine_tests.h checks it). Everything that covers each test takes the list
 * from here: the exports and the library's export tables (src/api, made with the preprocessor),
 * the tool, the tests, the benchmarks and the fuzz targets. A test is added with its header below
 * and its line in QRV_ENGINE_TESTS. */
#ifndef QRV_ENGINE_TEST_LIST_H
#define QRV_ENGINE_TEST_LIST_H

#ifdef __cplusplus
#include "engine_tests/compression.h"
#include "engine_tests/high_pressure.h"
#include "engine_tests/run_up.h"
#endif

#define QRV_ENGINE_TESTS(X)                                      \
    X(C_QRVCompTestII, fnGetCodeForQRVCompTestII, 1)             \
    X(C_QRVHighPressureTest, fnGetCodeForQRVHighPressureTest, 2) \
    X(C_QRVRunUpTest, fnGetCodeForQRVRunUpTest, 3)

/* The ordinal of fnGetVersion, which no test's export takes. */
#define QRV_VERSION_EXPORT_ORDINAL 4

#endif /* QRV_ENGINE_TEST_LIST_H */
