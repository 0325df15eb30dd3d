// JSON objects for scripts (--format json): one object per call, written on one line, with the
// same fields as the CSV and numbers as numbers. Texts are written as valid UTF-8: a byte that is
// not part of a UTF-8 sequence is written as \xNN, as the log writes control bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::tool {

class JsonObject {
  public:
    JsonObject();
    ~JsonObject();
    JsonObject(JsonObject&& other) noexcept;
    JsonObject& operator=(JsonObject&& other) noexcept;
    JsonObject(const JsonObject& other);
    JsonObject& operator=(const JsonObject& other);

    // Each adds a field, in the order of the calls; none gives null.
    JsonObject& Text(std::string_view key, const std::optional<std::string>& value);
    JsonObject& Integer(std::string_view key, std::optional<std::int64_t> value);
    // A number that is not finite is written as null.
    JsonObject& Real(std::string_view key, std::optional<double> value);
    JsonObject& Boolean(std::string_view key, bool value);
    JsonObject& Object(std::string_view key, const JsonObject& value);
    JsonObject& Objects(std::string_view key, const std::vector<JsonObject>& values);
    JsonObject& Texts(std::string_view key, const std::vector<std::string>& values);

    // The object on one line, without line end.
    std::string Line() const;

  private:
    struct Value;
    std::unique_ptr<Value> value_;
};

}  // namespace qrv::tool
