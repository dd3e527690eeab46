#include "settings/ini_document.h"

#include <cstdint>
#include <unordered_map>

#include "settings/int_syntax.h"

namespace {

// The characters the profile functions trim: the C blanks and the old
// end-of-file mark, which editors of the time left at the end of files.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Names and values end at a NUL byte, as C strings do.
std::string_view UpToNul(std::string_view text) {
  const size_t nul = text.find('\0');
  return nul == std::string_view::npos ? text : text.substr(0, nul);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = LowerAscii(c);
  return folded;
}

// A name as a query gives it: trimmed, up to a NUL, case folded.
std::string QueryName(std::string_view name) { return FoldName(Trim(UpToNul(name))); }

// A query name as the file would spell it: trimmed, up to a NUL.
std::string_view QueryView(std::string_view name) { return Trim(UpToNul(name)); }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// FNV-1a of the case-folded name.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 16777619u;
  return hash;
}

enum class LineKind { kBlank, kSection, kKey };

struct Line {
  std::string text;  // without its line break
  std::string eol;   // "\r\n", "\n", "\r", or "" for an unterminated last line
  LineKind kind = LineKind::kBlank;
  // kSection: the name. kKey: the name, and the value's span in text.
  size_t nameBegin = 0, nameEnd = 0;
  bool hasValue = false;
  size_t valueBegin = 0, valueEnd = 0;

  std::string_view Name() const {
    return UpToNul(std::string_view(text).substr(nameBegin, nameEnd - nameBegin));
  }
  std::string_view RawValue() const {
    return std::string_view(text).substr(valueBegin, valueEnd - valueBegin);
  }
};

void ClassifyLine(Line& line) {
  const std::string_view text = line.text;
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  line.hasValue = false;
  if (begin == end) {
    line.kind = LineKind::kBlank;
    return;
  }
  if (text[begin] == '[') {
    // The name runs to the last "]"; "[name" without one is read as a key.
    size_t close = end - 1;
    while (close > begin && text[close] != ']') --close;
    if (close > begin) {
      line.kind = LineKind::kSection;
      size_t nameBegin = begin + 1, nameEnd = close;
      while (nameBegin < nameEnd && IsBlank(text[nameBegin])) ++nameBegin;
      while (nameEnd > nameBegin && IsBlank(text[nameEnd - 1])) --nameEnd;
      line.nameBegin = nameBegin;
      line.nameEnd = nameEnd;
      return;
    }
  }
  line.kind = LineKind::kKey;
  const size_t equals = text.find('=', begin);
  if (equals == std::string_view::npos || equals >= end) {
    line.nameBegin = begin;
    line.nameEnd = end;
    line.valueBegin = line.valueEnd = end;
    return;
  }
  size_t nameEnd = equals;
  while (nameEnd > begin && IsBlank(text[nameEnd - 1])) --nameEnd;
  size_t valueBegin = equals + 1;
  while (valueBegin < end && IsBlank(text[valueBegin])) ++valueBegin;
  line.nameBegin = begin;
  line.nameEnd = nameEnd;
  line.hasValue = true;
  line.valueBegin = valueBegin;
  line.valueEnd = end;
}

std::string ValueOf(const Line& line) {
  std::string_view value = UpToNul(line.RawValue());
  if (value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// The form in which a value reads back as given.
std::string StoredForm(std::string_view value) {
  std::string stored(value);
  for (char& c : stored) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  const bool needsQuotes =
      !stored.empty() &&
      (IsBlank(stored.front()) || IsBlank(stored.back()) ||
       (stored.size() >= 2 && IsQuote(stored.front()) && stored.back() == stored.front()));
  return needsQuotes ? '"' + stored + '"' : stored;
}

const char kUtf8Bom[] = "\xEF\xBB\xBF";

}  // namespace

struct IniDocument::Impl {
  std::string bom;  // a UTF-8 byte-order mark, kept for writing
  std::vector<Line> lines;
  std::string eol = "\r\n";  // for lines this document adds

  // One slot of a section's key table: open addressing, the hash kept beside
  // the line so that most probes never touch the line itself.
  struct Slot {
    uint32_t hash;
    uint32_t line;  // kEmpty: a free slot
  };
  static constexpr uint32_t kEmpty = UINT32_MAX;

  struct Section {
    size_t header;  // index of its "[name]" line
    size_t end;     // one past its last line
    // First line of each key name, built when the section is first read.
    mutable std::vector<Slot> keys;
    mutable bool keysBuilt = false;
  };
  std::vector<Section> sections;
  std::unordered_map<std::string, size_t> sectionByName;  // first of each name

  void Parse(std::string_view bytes) {
    if (bytes.substr(0, 3) == kUtf8Bom) {
      bom = kUtf8Bom;
      bytes.remove_prefix(3);
    }
    bool eolChosen = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
      size_t stop = pos;
      while (stop < bytes.size() && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
      Line line;
      line.text.assign(bytes.substr(pos, stop - pos));
      size_t next = stop;
      if (next < bytes.size()) {
        if (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') {
          next += 2;
        } else {
          ++next;
        }
      }
      line.eol.assign(bytes.substr(stop, next - stop));
      if (!eolChosen && !line.eol.empty()) {
        eol = line.eol;
        eolChosen = true;
      }
      ClassifyLine(line);
      lines.push_back(std::move(line));
      pos = next;
    }
    Index();
  }

  void Index() {
    sections.clear();
    sectionByName.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind != LineKind::kSection) continue;
      if (!sections.empty()) sections.back().end = i;
      sections.push_back(Section{i, lines.size(), {}, false});
      sectionByName.emplace(FoldName(lines[i].Name()), sections.size() - 1);
    }
  }

  const Section* FindSection(std::string_view name) const {
    const auto found = sectionByName.find(QueryName(name));
    return found == sectionByName.end() ? nullptr : &sections[found->second];
  }

  // The slot of name in the table: the one holding it, or the free one where
  // it belongs.
  const Slot& Probe(const std::vector<Slot>& table, std::string_view name, uint32_t hash) const {
    const size_t mask = table.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = table[at];
      if (slot.line == kEmpty || (slot.hash == hash && SameName(lines[slot.line].Name(), name))) {
        return slot;
      }
    }
  }

  void BuildKeys(const Section& section) const {
    size_t size = 16;
    while (size < 2 * (section.end - section.header)) size *= 2;
    section.keys.assign(size, Slot{0, kEmpty});
    for (size_t i = section.header + 1; i < section.end; ++i) {
      if (lines[i].kind != LineKind::kKey) continue;
      const std::string_view name = lines[i].Name();
      const uint32_t hash = NameHash(name);
      Slot& slot = const_cast<Slot&>(Probe(section.keys, name, hash));
      if (slot.line == kEmpty) slot = Slot{hash, static_cast<uint32_t>(i)};  // the first one wins
    }
    section.keysBuilt = true;
  }

  // The line of the first key of that name in the section, or npos.
  size_t FindKey(const Section& section, std::string_view key) const {
    if (!section.keysBuilt) BuildKeys(section);
    const std::string_view name = QueryView(key);
    const Slot& slot = Probe(section.keys, name, NameHash(name));
    return slot.line == kEmpty ? std::string::npos : slot.line;
  }

  void Insert(size_t at, std::string text) {
    if (at > 0 && lines[at - 1].eol.empty()) lines[at - 1].eol = eol;
    Line line;
    line.text = std::move(text);
    line.eol = eol;
    ClassifyLine(line);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    Index();
  }
};

IniDocument::IniDocument() : impl_(std::make_unique<Impl>()) {}
IniDocument::IniDocument(std::string_view bytes) : impl_(std::make_unique<Impl>()) {
  impl_->Parse(bytes);
}
IniDocument::IniDocument(const IniDocument& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
IniDocument& IniDocument::operator=(const IniDocument& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
IniDocument::IniDocument(IniDocument&&) noexcept = default;
IniDocument& IniDocument::operator=(IniDocument&&) noexcept = default;
IniDocument::~IniDocument() = default;

std::optional<std::string> IniDocument::Read(std::string_view section, std::string_view key) const {
  const Impl::Section* found = impl_->FindSection(section);
  if (!found) return std::nullopt;
  const size_t line = impl_->FindKey(*found, key);
  if (line == std::string::npos || !impl_->lines[line].hasValue) return std::nullopt;
  return ValueOf(impl_->lines[line]);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
  std::optional<std::string> value = Read(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                 int32_t fallback) const {
  const std::optional<std::string> value = Read(section, key);
  return value ? ParseSettingsIntOr(*value, fallback) : fallback;
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniDocument::SectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  const Impl::Section* found = impl_->FindSection(section);
  if (!found) return keys;
  for (size_t i = found->header + 1; i < found->end; ++i) {
    const Line& line = impl_->lines[i];
    if (line.kind != LineKind::kKey || !line.hasValue) continue;
    const std::string_view name = line.Name();
    // An empty name cannot be listed (it would end the list), nor can a comment.
    if (name.empty() || name.front() == ';') continue;
    keys.emplace_back(name);
  }
  return keys;
}

bool IniDocument::HasSection(std::string_view section) const {
  return impl_->FindSection(section) != nullptr;
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  const std::string stored = StoredForm(value);
  Impl& d = *impl_;
  const Impl::Section* found = d.FindSection(section);
  if (!found) {
    // A new section at the end, after a blank line.
    size_t at = d.lines.size();
    if (at > 0 && d.lines[at - 1].kind != LineKind::kBlank) {
      d.Insert(at, std::string());
      ++at;
    }
    d.Insert(at, "[" + std::string(Trim(UpToNul(section))) + "]");
    d.Insert(at + 1, std::string(Trim(UpToNul(key))) + "=" + stored);
    return;
  }
  const size_t line = d.FindKey(*found, key);
  if (line == std::string::npos) {
    // After the section's last non-blank line: blank lines stay between sections.
    size_t at = found->end;
    while (at > found->header + 1 && d.lines[at - 1].kind == LineKind::kBlank) --at;
    d.Insert(at, std::string(Trim(UpToNul(key))) + "=" + stored);
    return;
  }
  Line& target = d.lines[line];
  if (target.hasValue) {
    target.text.replace(target.valueBegin, target.valueEnd - target.valueBegin, stored);
  } else {
    target.text.insert(target.valueEnd, "=" + stored);
  }
  ClassifyLine(target);
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  Write(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  Write(section, key, value ? "1" : "0");
}

std::string IniDocument::Serialize() const {
  size_t size = impl_->bom.size();
  for (const Line& line : impl_->lines) size += line.text.size() + line.eol.size();
  std::string bytes;
  bytes.reserve(size);
  bytes += impl_->bom;
  for (const Line& line : impl_->lines) {
    bytes += line.text;
    bytes += line.eol;
  }
  return bytes;
}
