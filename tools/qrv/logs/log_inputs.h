// The log files a replay reads: a file named on the command line, or the log of a directory,
// "log.txt" and its copies "log2.txt" ... "log99.txt", oldest first (from the highest number down
// to "log.txt"), so that a call that rotation split over two files is read in one piece.
#pragma once

#include <string>
#include <vector>

namespace qrv::tool {

struct LogFile {
    std::string path;
    // The file follows the one before it in the log it belongs to: calls may go on from there.
    bool continuesPrevious = false;
};

// The files of the inputs in the order to read them. False, with the reason in error, when an
// input does not exist or a directory holds no log file.
bool ListLogFiles(const std::vector<std::string>& inputs, std::vector<LogFile>& files, std::string& error);

// Reads the file from start to end and hands each line, without its line end ("\r\n" or "\n"),
// to take with its number (from 1). A last line without a line end is handed over as it is, with
// terminated false; a line longer than any entry could be (16 MiB) is handed over empty. False
// when the file cannot be opened or read.
template <typename LineTaker>
bool ReadLogLines(const std::string& path, LineTaker take);

}  // namespace qrv::tool

#include "logs/log_inputs_read.h"
