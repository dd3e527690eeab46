// A registry key that is closed when its owner goes, and the few reads and
// writes the saver and the control make: text, a number, and the file a COM
// class is served from.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <optional>
#include <string>
#include <utility>

namespace win {

class RegistryKey {
 public:
  // Text values longer than this are not what any caller here looks for, and
  // are not read into memory.
  static constexpr DWORD kLongestText = 64 * 1024;

  RegistryKey() = default;
  ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  RegistryKey(RegistryKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  RegistryKey& operator=(RegistryKey&& other) noexcept {
    if (this != &other) {
      Close();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }

  // ERROR_SUCCESS, or why the key could not be opened or made.
  LONG Open(HKEY root, const char* path, REGSAM access = KEY_QUERY_VALUE) {
    Close();
    return RegOpenKeyExA(root, path, 0, access, &key_);
  }
  LONG Open(HKEY root, const wchar_t* path, REGSAM access = KEY_QUERY_VALUE) {
    Close();
    return RegOpenKeyExW(root, path, 0, access, &key_);
  }
  LONG Create(HKEY root, const char* path, REGSAM access = KEY_WRITE) {
    Close();
    return RegCreateKeyExA(root, path, 0, nullptr, 0, access, nullptr, &key_, nullptr);
  }
  LONG Create(HKEY root, const wchar_t* path, REGSAM access = KEY_WRITE) {
    Close();
    return RegCreateKeyExW(root, path, 0, nullptr, 0, access, nullptr, &key_, nullptr);
  }
  void Close() {
    if (key_) RegCloseKey(std::exchange(key_, nullptr));
  }
  bool IsOpen() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }

  // The text of a REG_SZ or REG_EXPAND_SZ value (name nullptr: the key's
  // default value), cut at its first NUL and not expanded; nothing when the
  // value is missing, of another type or longer than kLongestText.
  std::optional<std::string> ReadText(const char* name) const {
    std::string text;
    if (!ReadTextInto(name, text, &RegQueryValueExA)) return std::nullopt;
    return text;
  }
  std::optional<std::wstring> ReadText(const wchar_t* name) const {
    std::wstring text;
    if (!ReadTextInto(name, text, &RegQueryValueExW)) return std::nullopt;
    return text;
  }
  // Whether the value is a REG_EXPAND_SZ, for callers that expand.
  bool IsExpandable(const wchar_t* name) const {
    DWORD type = 0;
    return key_ && RegQueryValueExW(key_, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_EXPAND_SZ;
  }

  // A REG_DWORD value; nothing when it is missing or of another type.
  std::optional<DWORD> ReadNumber(const char* name) const { return ReadNumberWith(name, &RegQueryValueExA); }
  std::optional<DWORD> ReadNumber(const wchar_t* name) const { return ReadNumberWith(name, &RegQueryValueExW); }

  // ERROR_SUCCESS, or why the value could not be written.
  LONG WriteText(const char* name, const std::string& value) const {
    if (!key_) return ERROR_INVALID_HANDLE;
    return RegSetValueExA(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
  }
  LONG WriteText(const wchar_t* name, const std::wstring& value) const {
    if (!key_) return ERROR_INVALID_HANDLE;
    return RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  LONG WriteNumber(const char* name, DWORD value) const {
    if (!key_) return ERROR_INVALID_HANDLE;
    return RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  LONG WriteNumber(const wchar_t* name, DWORD value) const {
    if (!key_) return ERROR_INVALID_HANDLE;
    return RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }

 private:
  template <typename Char, typename Query>
  std::optional<DWORD> ReadNumberWith(const Char* name, Query query) const {
    DWORD type = 0, value = 0, size = sizeof value;
    if (!key_ || query(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
      return std::nullopt;
    }
    return value;
  }

  template <typename Text, typename Char, typename Query>
  bool ReadTextInto(const Char* name, Text& text, Query query) const {
    if (!key_) return false;
    // The value may change between asking its size and reading it: ask again.
    for (int attempt = 0; attempt < 3; ++attempt) {
      DWORD type = 0, size = 0;
      if (query(key_, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
      if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
      if (size > kLongestText * sizeof(Char)) return false;
      // One more character than asked: the stored text need not end in NUL.
      text.assign(size / sizeof(Char) + 1, Char());
      DWORD got = size;
      const LONG result =
          query(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &got);
      if (result == ERROR_MORE_DATA) continue;
      if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
      text.resize(got / sizeof(Char));
      const size_t end = text.find(Char());
      if (end != Text::npos) text.resize(end);
      return true;
    }
    return false;
  }

  HKEY key_ = nullptr;
};

// The file an in-process COM class is served from, as HKEY_CLASSES_ROOT
// names it (environment references expanded); empty when the class is not
// registered. Only reads.
inline std::wstring RegisteredInprocServer(REFCLSID clsid) {
  wchar_t clsidText[40] = {};
  if (StringFromGUID2(clsid, clsidText, ARRAYSIZE(clsidText)) == 0) return {};
  const std::wstring path = std::wstring(L"CLSID\\") + clsidText + L"\\InprocServer32";
  RegistryKey key;
  if (key.Open(HKEY_CLASSES_ROOT, path.c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  std::optional<std::wstring> server = key.ReadText(static_cast<const wchar_t*>(nullptr));
  if (!server || server->empty()) return {};
  if (!key.IsExpandable(nullptr)) return *server;
  const DWORD length = ExpandEnvironmentStringsW(server->c_str(), nullptr, 0);
  if (length == 0 || length > RegistryKey::kLongestText) return {};
  std::wstring expanded(length, L'\0');
  const DWORD written = ExpandEnvironmentStringsW(server->c_str(), &expanded[0], length);
  if (written == 0 || written > length) return {};
  expanded.resize(written - 1);
  return expanded;
}

}  // namespace win
