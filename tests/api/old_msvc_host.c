/*
 * A host as Visual C++ 2005 compiles it, as C and as C++: the compiler has no <stdint.h>, and
 * this file includes nothing but the library's header. It declares a pointer of each of the
 * header's function types and sets it to the matching export, and checks the sizes of the
 * interface's types, so that the header's declarations are proven complete and consistent on
 * that compiler. Compiled only, never linked.
 */
#include "qrv/qrv.h"

#if !defined(_MSC_VER) || _MSC_VER != 1400
#error this host is compiled as Visual C++ 2005 (_MSC_VER 1400)
#endif

/* A size check that C89 and C++98 both take: an array of negative size fails the compile. */
#define OLD_HOST_CHECK(name, condition) typedef char name[(condition) ? 1 : -1]

OLD_HOST_CHECK(result_code_is_one_byte, sizeof(QrvResultCode) == 1);
OLD_HOST_CHECK(size_is_four_bytes, sizeof(QrvInt32) == 4);
OLD_HOST_CHECK(version_size_is_four_bytes, sizeof(QrvUint32) == 4);
OLD_HOST_CHECK(result_code_is_unsigned, (QrvResultCode)-1 == QRV_NO_VERDICT);
OLD_HOST_CHECK(size_is_signed, (QrvInt32)-1 < 0);
OLD_HOST_CHECK(version_size_is_unsigned, (QrvUint32)-1 > 0);

QrvTestFunction OldHostCompression(void) {
    return &fnGetCodeForQRVCompTestII;
}
QrvTestFunction OldHostHighPressure(void) {
    return &fnGetCodeForQRVHighPressureTest;
}
QrvTestFunction OldHostRunUp(void) {
    return &fnGetCodeForQRVRunUpTest;
}
QrvVersionFunction OldHostVersion(void) {
    return &fnGetVersion;
}
