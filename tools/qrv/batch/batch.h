// batch/: the frames of a CSV file judged one row at a time.
//
// qrv batch: judges one frame per CSV row (test,ecu,vehicle,cal,frame) through the library and
// writes the rows again with the code and its meaning. A header line is optional; blank lines and
// lines starting with "#" are skipped. A row that cannot be judged is reported on stderr with its
// line number, and the others go on. The texts of the rows are written so that a spreadsheet shows
// them as texts (CsvText), and reach the terminal escaped.
#pragma once

#include <istream>
#include <ostream>

#include "library/library.h"
#include "outputs/output_format.h"
#include "outputs/row_filter.h"

namespace qrv::tool {

struct BatchStreams {
    std::istream& input;
    std::ostream& output;    // the CSV result
    std::ostream& messages;  // bad rows, progress
    bool showProgress;       // messages go to a terminal
};

struct BatchOptions {
    OutputFormat format = OutputFormat::Usual;  // Json: one JSON object per row instead of CSV
    std::ostream* html = nullptr;               // --html: where the page goes
    std::string inputName;                      // how the page names the input ("frames.csv")
    RowFilter filter;                           // the rows written (every row is judged)
};

// How a batch ended, for the command's exit status.
enum class BatchOutcome {
    EveryRowJudged,
    SomeRowsNotJudged,  // each is reported on the messages stream
};

BatchOutcome RunBatch(const QrvLibrary& library, BatchStreams streams, const BatchOptions& options = {});

}  // namespace qrv::tool
