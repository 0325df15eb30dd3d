/* Judges one compression frame (every reading 1000) and prints the version and the code. */
#include <stdio.h>

#include "qrv/qrv.h"

int main(void) {
    /* Offsets of the eight readings; the fields at 20, 28 and 36 are not read. */
    static const int offsets[8] = {0, 4, 8, 12, 16, 24, 32, 40};
    unsigned char frame[QRV_COMPRESSION_FRAME_SIZE] = {0};
    char version[32] = {0};
    int reserved = 0;
    int i;
    QrvResultCode code;

    for (i = 0; i < 8; ++i) {
        frame[offsets[i] + 2] = 0x03; /* 1000 = 0x000003e8, big-endian */
        frame[offsets[i] + 3] = 0xe8;
    }
    code = fnGetCodeForQRVCompTestII(frame, QRV_COMPRESSION_FRAME_SIZE, &reserved, "01", "P12", "KR5M");
    if (fnGetVersion(version, sizeof version) != 1) {
        return 1;
    }
    printf("%s code %u\n", version, (unsigned)code);
    return code == 16 ? 0 : 1;
}
