// The fuzzers call the library linked into them, which keeps its ini and log files beside its own
// file. Everything is traced there, so that every input also goes through the log's formatting,
// with rotation keeping the disk use small.
#pragma once

namespace qrv::fuzz {

void WriteIniBesideLibrary();

}  // namespace qrv::fuzz
