// The log files a replay reads: a file named on the command line, or the log of a directory,
// "log.txt" and its copies "log2.txt" ... "log99.txt", oldest first (from the highest number down
// to "log.txt"), so that a call that rotation split over two files is read in one piece.
#pragma once

#include <string>
#include <vector>

#include "logs/log_decoder.h"

namespace qrv::tool {

struct LogFile {
    std::string path;
    // The file follows the one before it in the log it belongs to: calls may go on from there.
    bool continuesPrevious = false;
};

struct LogFiles {
    std::vector<LogFile> files;
    // The copies missing between those that exist, one message each: "DIR/log5.txt missing: calls
    // between log6.txt and log4.txt are not in this replay".
    std::vector<std::string> missing;
};

// The files of the inputs in the order to read them. False, with the reason in error, when an
// input does not exist or a directory holds no log file.
bool ListLogFiles(const std::vector<std::string>& inputs, LogFiles& files, std::string& error);

// The form in which a file was found.
struct LogFileForm {
    LogEncoding encoding = LogEncoding::Narrow;
    bool doubledLineEnds = false;  // some line ended with more than one carriage return
};

// Reads the file from start to end, decoded as LogDecoder does, and hands each line, without its
// line end (a line feed and the carriage returns before it), to take with its number (from 1). A
// last line without a line end is handed over as it is, with terminated false; a line longer than
// any entry could be (16 MiB) is handed over empty. False when the file cannot be opened or read.
template <typename LineTaker>
bool ReadLogLines(const std::string& path, LineTaker take, LogFileForm& form);

}  // namespace qrv::tool

#include "logs/log_inputs_read.h"
