// The log file opened for appending one entry: opened, written once and closed for every entry,
// so each entry is complete on disk when the call returns.
#pragma once

#include <cstdio>
#include <string>

namespace qrv {

class AppendedLogFile {
  public:
    // Opens the file for appending in binary mode, creating it if absent.
    explicit AppendedLogFile(const std::string& path);
    ~AppendedLogFile();
    AppendedLogFile(const AppendedLogFile&) = delete;
    AppendedLogFile& operator=(const AppendedLogFile&) = delete;

    // False when the file could not be opened (directory missing or not writable, file locked).
    bool IsOpen() const { return file_ != nullptr; }

    // Writes the line with one unbuffered write, so "\r\n" reaches the file unchanged and no
    // other writer can split it. Write errors are ignored.
    void Write(const std::string& line);

  private:
    std::FILE* file_;
};

}  // namespace qrv
