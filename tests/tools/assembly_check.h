// The calls that the replay puts together from a log, and what is wrong with them against the
// calls that wrote the log (interleaved_log.h): for the soundness tests and the fuzzer of the
// call assembler.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "interleaved_log.h"
#include "logs/logged_call.h"

namespace qrv::test {

// The lines to the assembler, as the replay hands them over; work: the readings it followed.
std::vector<tool::LoggedCall> Assemble(const std::vector<std::string>& lines, std::size_t* work = nullptr);

// The fields that the assembler gives as known but are not the call's own; empty when none is.
std::string Mistakes(const tool::LoggedCall& found, const WrittenCall& written);

// For every call of the log, found by the line of its name: what is wrong with it, or that it
// was not found; empty when all is right.
std::string LogMistakes(const InterleavedLog& log, const std::vector<tool::LoggedCall>& found);

}  // namespace qrv::test
