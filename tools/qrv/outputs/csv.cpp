#include "outputs/csv.h"

namespace qrv::tool {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

bool CsvReader::ReadLine(std::string& line) {
    if (!std::getline(input_, line)) {
        return false;
    }
    // Spreadsheets may start a UTF-8 file with a byte order mark.
    if (++line_ == 1 && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
        line.erase(0, kByteOrderMark.size());
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

bool CsvReader::Next(CsvRecord& record, std::string& error) {
    error.clear();
    std::string line;
    if (!ReadLine(line)) {
        return false;
    }
    record.line = line_;
    record.fields.clear();
    std::string field;
    bool quoted = false;      // the current field was opened by a quote
    bool inQuotes = false;    // between its quotes
    bool afterQuote = false;  // its closing quote has been read
    std::size_t i = 0;
    while (true) {
        if (i == line.size()) {
            if (!inQuotes) {
                break;
            }
            // A quoted field goes on over the line break.
            if (!ReadLine(line)) {
                error = "a quote opened on this line is never closed";
                record.fields.push_back(field);
                return true;
            }
            field += '\n';
            i = 0;
            continue;
        }
        const char c = line[i++];
        if (inQuotes) {
            if (c != '"') {
                field += c;
            } else if (i < line.size() && line[i] == '"') {
                field += '"';
                ++i;
            } else {
                inQuotes = false;
                afterQuote = true;
            }
        } else if (c == ',') {
            record.fields.push_back(quoted ? field : Trimmed(field));
            field.clear();
            quoted = afterQuote = false;
        } else if (afterQuote) {
            if (!IsBlank(c) && error.empty()) {
                error = "text after the closing quote of field " + std::to_string(record.fields.size() + 1);
            }
        } else if (c == '"' && Trimmed(field).empty()) {
            field.clear();
            quoted = inQuotes = true;
        } else {
            field += c;
        }
    }
    record.fields.push_back(quoted ? field : Trimmed(field));
    return true;
}

std::string CsvField(std::string_view text) {
    const bool needsQuotes = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                             (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
    if (!needsQuotes) {
        return std::string(text);
    }
    std::string field = "\"";
    for (const char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + "\"";
}

std::string CsvText(std::string_view text) {
    std::string safe;
    safe.reserve(text.size() + 1);
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        safe += '\'';
    }
    constexpr char kHexDigits[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
            safe += "\\x";
            safe += kHexDigits[byte >> 4];
            safe += kHexDigits[byte & 0xF];
        } else {
            safe += c;
        }
    }
    return CsvField(safe);
}

void AppendCsvText(std::string& line, std::string_view text) {
    bool plain = text.empty() || (std::string_view("=+-@").find(text.front()) == std::string_view::npos &&
                                  !IsBlank(text.front()) && !IsBlank(text.back()));
    for (std::size_t i = 0; plain && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        plain = byte >= 0x20 && byte != 0x7F && byte != ',' && byte != '"';
    }
    if (plain) {
        line.append(text);
    } else {
        line += CsvText(text);
    }
}

std::string CsvTextLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += CsvText(fields[i]);
    }
    return line;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += CsvField(fields[i]);
    }
    return line;
}

}  // namespace qrv::tool
