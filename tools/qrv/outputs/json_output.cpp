#include "outputs/json_output.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "outputs/text_forms.h"

namespace qrv::tool {

struct JsonObject::Value {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
};

JsonObject::JsonObject() : value_(std::make_unique<Value>()) {}
JsonObject::~JsonObject() = default;
JsonObject::JsonObject(JsonObject&& other) noexcept = default;
JsonObject& JsonObject::operator=(JsonObject&& other) noexcept = default;
JsonObject::JsonObject(const JsonObject& other) : value_(std::make_unique<Value>(*other.value_)) {}
JsonObject& JsonObject::operator=(const JsonObject& other) {
    if (this != &other) {
        value_ = std::make_unique<Value>(*other.value_);
    }
    return *this;
}

JsonObject& JsonObject::Text(std::string_view key, const std::optional<std::string>& value) {
    value_->json[std::string(key)] = value ? nlohmann::ordered_json(ValidUtf8(*value)) : nullptr;
    return *this;
}

JsonObject& JsonObject::Integer(std::string_view key, std::optional<std::int64_t> value) {
    value_->json[std::string(key)] = value ? nlohmann::ordered_json(*value) : nullptr;
    return *this;
}

JsonObject& JsonObject::Real(std::string_view key, std::optional<double> value) {
    value_->json[std::string(key)] =
        value && std::isfinite(*value) ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    return *this;
}

JsonObject& JsonObject::Boolean(std::string_view key, bool value) {
    value_->json[std::string(key)] = value;
    return *this;
}

JsonObject& JsonObject::Object(std::string_view key, const JsonObject& value) {
    value_->json[std::string(key)] = value.value_->json;
    return *this;
}

JsonObject& JsonObject::Objects(std::string_view key, const std::vector<JsonObject>& values) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const JsonObject& value : values) {
        array.push_back(value.value_->json);
    }
    value_->json[std::string(key)] = std::move(array);
    return *this;
}

JsonObject& JsonObject::Texts(std::string_view key, const std::vector<std::string>& values) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const std::string& value : values) {
        array.push_back(ValidUtf8(value));
    }
    value_->json[std::string(key)] = std::move(array);
    return *this;
}

std::string JsonObject::Line() const {
    return value_->json.dump();
}

}  // namespace qrv::tool
