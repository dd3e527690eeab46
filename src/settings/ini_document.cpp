#include "settings/ini_document.h"

#include "settings/int_syntax.h"

struct IniDocument::Impl {
  std::string bytes;
};

IniDocument::IniDocument() : impl_(std::make_unique<Impl>()) {}
IniDocument::IniDocument(std::string_view bytes) : impl_(std::make_unique<Impl>()) {
  impl_->bytes.assign(bytes);
}
IniDocument::IniDocument(const IniDocument& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
IniDocument& IniDocument::operator=(const IniDocument& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;
IniDocument::~IniDocument() = default;

std::optional<std::string> IniDocument::Read(std::string_view, std::string_view) const {
  return std::nullopt;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  std::optional<std::string> value = Read(section, key);
  return value ? *value : std::string(fallback);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t fallback) const {
  std::optional<std::string> value = Read(section, key);
  return value ? ParseSettingsIntOr(*value, fallback) : fallback;
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniDocument::SectionKeys(std::string_view) const { return {}; }
bool IniDocument::HasSection(std::string_view) const { return false; }
void IniDocument::Write(std::string_view, std::string_view, std::string_view) {}
void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  Write(section, key, std::to_string(value));
}
void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  Write(section, key, value ? "1" : "0");
}
std::string IniDocument::Serialize() const { return impl_->bytes; }
