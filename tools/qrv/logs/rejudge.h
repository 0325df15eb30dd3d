// Making a logged call again through the loaded library, with the arguments its entries show: the
// frame bytes, the size, the texts (null where the log shows none), and, for a call refused with
// every argument in order, a null Reserved, the only argument the log does not show.
#pragma once

#include <optional>
#include <string>

#include "library/library.h"
#include "logs/logged_call.h"

namespace qrv::tool {

// Why a call was not made again.
enum class NotRejudged {
    None,
    Interleaved,
    CutOff,
    BelowInfo,
    Refused,  // refused for a size too large to hand over again
};

struct Rejudgement {
    NotRejudged reason = NotRejudged::None;
    std::optional<Code> codeNow;
    bool refusal = false;  // made again as a refusal: the export's parameter error was logged
    std::string meaning;   // of the code now
};

// How the code now compares with the code then.
enum class Agreement {
    NotRejudged,
    Same,
    Different,      // the code then, or every code it may have been, is another
    ThenUncertain,  // the code then is uncertain, and may have been the code now
};

// The largest size a refused call is made again with: its frame is handed over in a buffer of
// that many bytes, the listed bytes followed by zeros.
inline constexpr std::int32_t kLargestReplayedSize = 1 << 20;

Rejudgement Rejudge(const LoggedCall& call, const QrvLibrary& library);

Agreement AgreementOf(const LoggedCall& call, const Rejudgement& rejudgement);

// The meaning of the code then, as the meaning of the code now is written; empty when the test or
// the code then is uncertain.
std::string MeaningThen(const LoggedCall& call);

// "interleaved", "cut off", "below INFO", "refused"; empty for None.
std::string_view ReasonWord(NotRejudged reason);

// The configuration as the log writes it, for messages; a missing or uncertain text is empty.
Configuration LoggedConfiguration(const LoggedCall& call);

}  // namespace qrv::tool
