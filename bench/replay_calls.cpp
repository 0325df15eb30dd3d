// The calls behind the replay ratio of scripts/bench: a fixed mix of calls of the three tests
// (most with a verdict, some refused, some of an unsupported configuration), made through a copy
// of the library either to write a field log or to time the calls alone.
//   qrv_replay_calls make-log LIBRARY COUNT [THREADS]   makes the calls (the library's ini sets its
//                                                       log), from THREADS host threads at once (1)
//   qrv_replay_calls time LIBRARY COUNT                 makes the same calls and prints their seconds
//   qrv_replay_calls open-at-once LOG OUT K             writes the calls of LOG again into OUT, K open
//                                                       at once: the names of K calls, then their
//                                                       frames, and so on, K by K (a hostile log)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "library_copy.h"

namespace {

struct Call {
    QrvTestFunction qrv::test::Exports::*function;
    std::vector<std::uint8_t> frame;
    std::int32_t size;
    const char* vehicle;
};

void PutBigEndian(std::vector<std::uint8_t>& frame, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        frame[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

Call CallNumber(int index) {
    const auto n = static_cast<std::uint32_t>(index);
    Call call{};
    switch (index % 3) {
        case 0: {
            call.function = &qrv::test::Exports::compression;
            call.frame.assign(QRV_COMPRESSION_FRAME_SIZE, 0);
            const std::size_t offsets[] = {0, 4, 8, 12, 16, 24, 32, 40};
            for (const std::size_t offset : offsets) {
                PutBigEndian(call.frame, offset, 1000 + n % 7, 4);
            }
            if (n % 4 == 0) {
                PutBigEndian(call.frame, offsets[n / 4 % 4], 900, 4);  // one cylinder low
            }
            break;
        }
        case 1:
            call.function = &qrv::test::Exports::highPressure;
            call.frame.assign(QRV_HIGH_PRESSURE_FRAME_SIZE, 0);
            PutBigEndian(call.frame, 1, 20 + n % 15, 2);
            PutBigEndian(call.frame, 7, 20, 2);
            PutBigEndian(call.frame, 13, 20, 2);
            PutBigEndian(call.frame, 19, 20, 2);
            PutBigEndian(call.frame, 24, 11 + n % 60, 2);
            PutBigEndian(call.frame, 26, 100, 2);
            PutBigEndian(call.frame, 29, 200, 2);
            call.frame[28] = n % 10 == 0 ? 4 : 0;
            break;
        default:
            call.function = &qrv::test::Exports::runUp;
            call.frame.assign(QRV_RUN_UP_FRAME_SIZE, 0);
            for (std::uint32_t cylinder = 0; cylinder < 4; ++cylinder) {
                PutBigEndian(call.frame, 26 + 16 * cylinder, 800 + (cylinder == n % 4 ? (n % 11) * 40 : 0),
                             2);
            }
            break;
    }
    call.size = static_cast<std::int32_t>(call.frame.size()) - (index % 50 == 7 ? 1 : 0);
    call.vehicle = index % 73 == 5 ? "Q9" : "P12";
    return call;
}

// The calls first, thread, thread + threads, ... of calls, made in turn.
void MakeCalls(const qrv::test::Exports& exports, const std::vector<Call>& calls, std::size_t first,
               std::size_t threads) {
    int reserved = 0;
    for (std::size_t i = first; i < calls.size(); i += threads) {
        const Call& call = calls[i];
        (exports.*call.function)(call.frame.data(), call.size, &reserved, "01", call.vehicle, "KR5M");
    }
}

// Whether the entry line opens a call: the name of a test export.
bool IsCallName(const std::string& line) {
    const std::size_t text = line.find(" - ", line.find(" - ") + 3);
    return text != std::string::npos && line.compare(text + 3, 9, "fnGetCode") == 0 &&
           line.find("Param Error", text) == std::string::npos;
}

// The lines of each call (and of what comes between calls), K calls dealt out position by
// position: the same lines and bytes, read as K calls open at once.
int OpenAtOnce(const char* in, const char* out, std::size_t open) {
    std::ifstream log(in, std::ios::binary);
    if (!log) {
        std::fprintf(stderr, "qrv_replay_calls: %s cannot be read\n", in);
        return 1;
    }
    std::vector<std::vector<std::string>> calls(1);
    std::string line;
    while (std::getline(log, line)) {
        if (IsCallName(line)) {
            calls.emplace_back();
        }
        calls.back().push_back(line + "\n");
    }
    std::ofstream hostile(out, std::ios::binary | std::ios::trunc);
    for (std::size_t first = 0; first < calls.size(); first += open) {
        const std::size_t last = std::min(calls.size(), first + open);
        for (std::size_t position = 0, written = 1; written > 0; ++position) {
            written = 0;
            for (std::size_t call = first; call < last; ++call) {
                if (position < calls[call].size()) {
                    hostile << calls[call][position];
                    ++written;
                }
            }
        }
    }
    return hostile ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "open-at-once") {
        return OpenAtOnce(argv[2], argv[3], static_cast<std::size_t>(std::max(1, std::atoi(argv[4]))));
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr,
                     "usage: qrv_replay_calls make-log|time LIBRARY COUNT [THREADS]\n"
                     "       qrv_replay_calls open-at-once LOG OUT K\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int count = std::atoi(argv[3]);
    const auto threads = static_cast<std::size_t>(argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
    std::vector<Call> calls;
    calls.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        calls.push_back(CallNumber(i));
    }
    qrv::test::LoadedLibrary library(argv[2]);
    if (!library.Complete()) {
        std::fprintf(stderr, "qrv_replay_calls: %s\n", library.error().c_str());
        return 1;
    }
    char version[32];
    library.exports().version(version, sizeof version);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> hosts;
    for (std::size_t thread = 1; thread < threads; ++thread) {
        hosts.emplace_back(MakeCalls, std::cref(library.exports()), std::cref(calls), thread, threads);
    }
    MakeCalls(library.exports(), calls, 0, threads);
    for (std::thread& host : hosts) {
        host.join();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (mode == "time") {
        std::printf("%.6f\n", elapsed.count());
    }
    return 0;
}
