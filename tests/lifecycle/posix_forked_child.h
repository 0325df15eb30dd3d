// A piece of a test run in a forked child of the test process, so that what it does to the process
// (its descriptors closed, its threads cancelled, an abort) stays there, and a hang is told apart
// from a failure.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace qrv::test {

// Runs body in a forked child, which ends with body's result as its exit status and runs nothing
// of the parent's clean-up. The exit status, -1 when the child did not exit normally (a signal
// ended it), or nothing when it had not ended within bound (it is then killed): only a hang
// reaches the bound, which is far above what the body needs.
std::optional<int> RunInForkedChild(const std::function<int()>& body, std::chrono::seconds bound);

}  // namespace qrv::test
