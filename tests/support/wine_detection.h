// Whether a test program of the Windows build runs under Wine rather than on Windows itself, for
// the tables whose expected values differ between the two (Wine's reading of some ini files).
#pragma once

namespace qrv::test {

// True for a Windows program under Wine; false on Windows and for a native program.
bool RunsUnderWine();

}  // namespace qrv::test
