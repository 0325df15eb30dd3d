// Comma-separated values as spreadsheets write them: fields in double quotes when they hold a
// comma, a quote or a line break, a quote inside written twice.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::tool {

struct CsvRecord {
    int line = 0;  // where the record starts, counted from 1
    std::vector<std::string> fields;
};

// Reads records one by one. Blanks around an unquoted field are dropped; a quoted field keeps
// everything between its quotes, line breaks included.
class CsvReader {
  public:
    explicit CsvReader(std::istream& input) : input_(input) {}

    // The next record; false at the end of the input. A malformed record (an unterminated quote,
    // text after a closing quote) sets error and is skipped: the reader goes on after it.
    bool Next(CsvRecord& record, std::string& error);

  private:
    bool ReadLine(std::string& line);

    std::istream& input_;
    int line_ = 0;
};

// A field as it must be written: quoted when it needs to be.
std::string CsvField(std::string_view text);

// A text from outside (a log, an input file) as a field that a spreadsheet shows as that text:
// one that would start with "=", "+", "-", "@", a tab or a carriage return, which a spreadsheet
// would take for a formula, gets a leading apostrophe ("'=HYPERLINK(...)"), and the control bytes
// other than tab, carriage return and line feed are written as \xNN, as the log writes them, so
// that none reaches a terminal. Numbers the tool writes (a size of -1) are written as they are,
// with CsvField.
std::string CsvText(std::string_view text);
// Appends CsvText(text) to line; most texts need nothing of it and are appended as they are.
void AppendCsvText(std::string& line, std::string_view text);

// The fields joined by commas, without line end.
std::string CsvLine(const std::vector<std::string>& fields);
// The same, every field a text (CsvText).
std::string CsvTextLine(const std::vector<std::string>& fields);

}  // namespace qrv::tool
