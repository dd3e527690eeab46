#include "settings/ini_document.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

enum class LineKind : uint8_t { kBlank, kSection, kKey };

// Where the name and value of a line lie in its text.
struct LineParts {
  LineKind kind = LineKind::kBlank;
  // kSection: the name. kKey: the name, and the value's span in text.
  size_t nameBegin = 0, nameEnd = 0;
  bool hasValue = false;
  size_t valueBegin = 0, valueEnd = 0;
  std::string_view text;

  std::string_view Name() const { return UpToNul(text.substr(nameBegin, nameEnd - nameBegin)); }
  std::string_view RawValue() const { return text.substr(valueBegin, valueEnd - valueBegin); }
};

LineParts ClassifyLine(std::string_view text) {
  LineParts line;
  line.text = text;
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == end) return line;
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
      return line;
    }
  }
  line.kind = LineKind::kKey;
  const size_t equals = text.find('=', begin);
  if (equals == std::string_view::npos || equals >= end) {
    line.nameBegin = begin;
    line.nameEnd = end;
    line.valueBegin = line.valueEnd = end;
    return line;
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
  return line;
}

std::string ValueOf(const LineParts& line) {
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

// The document keeps the file's bytes as they are and an index of the lines
// that matter to reads: section headers and keys. Blank lines cost nothing,
// and an indexed line costs a few bytes, so that a damaged file of millions
// of lines is read in bounded memory; what lies beyond the index's limits is
// absent to reads, and such a document refuses edits (Complete()).
struct IniDocument::Impl {
  static constexpr uint32_t kNone = UINT32_MAX;

  std::string bom;    // a UTF-8 byte-order mark, kept for writing
  std::string bytes;  // the file after the mark, never changed
  std::string eol = "\r\n";  // for lines this document adds
  bool complete = true;

  // A section header or key line. Its text is bytes[begin, end) unless an
  // edit gave it a text of its own (owned); a line this document added covers
  // no bytes (begin == end) and goes in before bytes[begin].
  struct Line {
    uint32_t begin;
    uint32_t end;
    uint32_t owned;
    LineKind kind;
    bool added;
  };
  std::vector<Line> lines;
  std::vector<std::string> ownedTexts;

  // One slot of a key table: open addressing, the hash kept beside the line
  // so that most probes never touch the line itself.
  struct Slot {
    uint32_t hash;
    uint32_t line;  // kNone: a free slot
  };

  struct Section {
    uint32_t header;  // index of its "[name]" line
    uint32_t end;     // one past its last line
    // First line of each key name, built when the section is first read.
    mutable std::vector<Slot> keys;
    mutable bool keysBuilt = false;
  };
  std::vector<Section> sections;
  std::vector<Slot> sectionTable;  // the first section of each name

  std::string_view Text(const Line& line) const {
    if (line.owned != kNone) return ownedTexts[line.owned];
    return std::string_view(bytes).substr(line.begin, line.end - line.begin);
  }
  LineParts Parts(size_t index) const { return ClassifyLine(Text(lines[index])); }
  std::string_view NameOf(size_t index) const { return Parts(index).Name(); }

  void Parse(std::string_view input) {
    if (input.substr(0, 3) == kUtf8Bom) {
      bom = kUtf8Bom;
      input.remove_prefix(3);
    }
    bytes.assign(input);
    IndexBytes();
  }

  void Adopt(std::string&& input) {
    if (std::string_view(input).substr(0, 3) == kUtf8Bom) {
      bom = kUtf8Bom;
      input.erase(0, 3);
    }
    bytes = std::move(input);
    IndexBytes();
  }

  void IndexBytes() {
    const std::string_view all = bytes;
    // Offsets are 32-bit: a larger text is held only as far as they reach.
    const size_t size = std::min<size_t>(all.size(), kNone - 1);
    complete = size == all.size();
    bool eolChosen = false;
    size_t pos = 0;
    while (pos < size) {
      size_t stop = pos;
      while (stop < size && all[stop] != '\r' && all[stop] != '\n') ++stop;
      size_t next = stop;
      if (next < size) next += all[next] == '\r' && next + 1 < size && all[next + 1] == '\n' ? 2 : 1;
      if (!eolChosen && next > stop) {
        eol.assign(all.substr(stop, next - stop));
        eolChosen = true;
      }
      const LineKind kind = ClassifyLine(all.substr(pos, stop - pos)).kind;
      if (kind != LineKind::kBlank) {
        if (lines.size() >= kMaxIndexedLines) {
          complete = false;
          break;
        }
        lines.push_back(Line{static_cast<uint32_t>(pos), static_cast<uint32_t>(stop), kNone, kind, false});
      }
      pos = next;
    }
    lines.shrink_to_fit();
    Index();
  }

  void Index() {
    sections.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind != LineKind::kSection) continue;
      if (sections.size() >= kMaxSections) {
        // The rest cannot be told apart from the last section held.
        complete = false;
        lines.resize(i);
        break;
      }
      if (!sections.empty()) sections.back().end = static_cast<uint32_t>(i);
      sections.push_back(Section{static_cast<uint32_t>(i), static_cast<uint32_t>(lines.size()), {}, false});
    }
    if (!sections.empty()) sections.back().end = static_cast<uint32_t>(lines.size());
    size_t size = 16;
    while (size < 2 * sections.size()) size *= 2;
    sectionTable.assign(size, Slot{0, kNone});
    for (size_t s = 0; s < sections.size(); ++s) {
      const std::string_view name = NameOf(sections[s].header);
      const uint32_t hash = NameHash(name);
      Slot& slot = ProbeSections(name, hash);
      if (slot.line == kNone) slot = Slot{hash, static_cast<uint32_t>(s)};  // the first one wins
    }
  }

  Slot& ProbeSections(std::string_view name, uint32_t hash) {
    return const_cast<Slot&>(std::as_const(*this).ProbeSections(name, hash));
  }
  const Slot& ProbeSections(std::string_view name, uint32_t hash) const {
    const size_t mask = sectionTable.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = sectionTable[at];
      if (slot.line == kNone ||
          (slot.hash == hash && SameName(NameOf(sections[slot.line].header), name))) {
        return slot;
      }
    }
  }

  const Section* FindSection(std::string_view name) const {
    if (sectionTable.empty()) return nullptr;  // nothing indexed yet
    const std::string_view query = QueryView(name);
    const Slot& slot = ProbeSections(query, NameHash(query));
    return slot.line == kNone ? nullptr : &sections[slot.line];
  }

  // The slot of name in the table: the one holding it, or the free one where
  // it belongs.
  const Slot& Probe(const std::vector<Slot>& table, std::string_view name, uint32_t hash) const {
    const size_t mask = table.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = table[at];
      if (slot.line == kNone || (slot.hash == hash && SameName(NameOf(slot.line), name))) {
        return slot;
      }
    }
  }

  void BuildKeys(const Section& section) const {
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(section.end - section.header)) size *= 2;
    section.keys.assign(size, Slot{0, kNone});
    for (size_t i = section.header + 1; i < section.end; ++i) {
      if (lines[i].kind != LineKind::kKey) continue;
      const std::string_view name = NameOf(i);
      const uint32_t hash = NameHash(name);
      Slot& slot = const_cast<Slot&>(Probe(section.keys, name, hash));
      if (slot.line == kNone) slot = Slot{hash, static_cast<uint32_t>(i)};  // the first one wins
    }
    section.keysBuilt = true;
  }

  // The line of the first key of that name in the section, or npos.
  size_t FindKey(const Section& section, std::string_view key) const {
    if (!section.keysBuilt) BuildKeys(section);
    const std::string_view name = QueryView(key);
    const Slot& slot = Probe(section.keys, name, NameHash(name));
    return slot.line == kNone ? std::string::npos : slot.line;
  }

  // The offset just past the line break that ends indexed line index.
  uint32_t AfterLine(size_t index) const {
    const Line& line = lines[index];
    const size_t n = bytes.size();
    size_t at = line.end;
    if (at < n && bytes[at] == '\r') {
      ++at;
      if (at < n && bytes[at] == '\n') ++at;
    } else if (at < n && bytes[at] == '\n') {
      ++at;
    }
    return static_cast<uint32_t>(at);
  }

  // Adds a line of its own text before lines[at], going in at offset where.
  void Insert(size_t at, uint32_t where, std::string text) {
    const LineKind kind = ClassifyLine(text).kind;
    ownedTexts.push_back(std::move(text));
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                 Line{where, where, static_cast<uint32_t>(ownedTexts.size() - 1), kind, true});
    Index();
  }

  void SetText(size_t index, std::string text) {
    Line& line = lines[index];
    if (line.owned == kNone) {
      ownedTexts.push_back(std::move(text));
      line.owned = static_cast<uint32_t>(ownedTexts.size() - 1);
    } else {
      ownedTexts[line.owned] = std::move(text);
    }
  }
};

IniDocument::IniDocument() : impl_(std::make_unique<Impl>()) {}
IniDocument::IniDocument(std::string_view bytes) : impl_(std::make_unique<Impl>()) {
  impl_->Parse(bytes);
}
IniDocument IniDocument::Adopt(std::string&& bytes) {
  IniDocument document;
  document.impl_->Adopt(std::move(bytes));
  return document;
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
  if (line == std::string::npos) return std::nullopt;
  const LineParts parts = impl_->Parts(line);
  if (!parts.hasValue) return std::nullopt;
  return ValueOf(parts);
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
    if (impl_->lines[i].kind != LineKind::kKey) continue;
    const LineParts line = impl_->Parts(i);
    if (!line.hasValue) continue;
    const std::string_view name = line.Name();
    // An empty name cannot be listed (it would end the list), nor can a comment.
    if (name.empty() || name.front() == ';') continue;
    keys.emplace_back(name);
  }
  return keys;
}

bool IniDocument::Complete() const { return impl_->complete; }

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  Impl& d = *impl_;
  // Keys beyond what is held may be the ones meant: edit nothing.
  if (!d.complete) return;
  const std::string stored = StoredForm(value);
  const Impl::Section* found = d.FindSection(section);
  const std::string keyLine = std::string(Trim(UpToNul(key))) + "=" + stored;
  if (!found) {
    // A new section at the end, after a blank line.
    const uint32_t end = static_cast<uint32_t>(d.bytes.size());
    size_t at = d.lines.size();
    if (at > 0) {
      const Impl::Line& last = d.lines.back();
      const bool lastLineOfFile = last.added ? last.begin == end : d.AfterLine(at - 1) == end;
      if (lastLineOfFile && last.kind != LineKind::kBlank) {
        d.Insert(at, end, std::string());
        ++at;
      }
    }
    d.Insert(at, end, "[" + std::string(Trim(UpToNul(section))) + "]");
    d.Insert(at + 1, end, keyLine);
    return;
  }
  const size_t line = d.FindKey(*found, key);
  if (line == std::string::npos) {
    // After the section's last non-blank line: blank lines stay between sections.
    size_t at = found->end;
    while (at > found->header + 1 && d.lines[at - 1].kind == LineKind::kBlank) --at;
    const Impl::Line& before = d.lines[at - 1];
    d.Insert(at, before.added ? before.begin : d.AfterLine(at - 1), keyLine);
    return;
  }
  const LineParts parts = d.Parts(line);
  std::string text(parts.text);
  if (parts.hasValue) {
    text.replace(parts.valueBegin, parts.valueEnd - parts.valueBegin, stored);
  } else {
    text.insert(parts.valueEnd, "=" + stored);
  }
  d.SetText(line, std::move(text));
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
  Write(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  Write(section, key, value ? "1" : "0");
}

std::string IniDocument::Serialize() const {
  const Impl& d = *impl_;
  std::string out;
  size_t extra = 0;
  for (const std::string& text : d.ownedTexts) extra += text.size() + 2 * d.eol.size();
  out.reserve(d.bom.size() + d.bytes.size() + extra);
  out += d.bom;
  const std::string_view bytes = d.bytes;
  size_t pos = 0;
  for (const Impl::Line& line : d.lines) {
    if (line.owned == Impl::kNone) continue;
    out.append(bytes.substr(pos, line.begin - pos));
    pos = line.end;
    if (line.added) {
      // Added after a last line that had no line break: it gets one.
      if (out.size() > d.bom.size() && out.back() != '\r' && out.back() != '\n') out += d.eol;
      out += d.ownedTexts[line.owned];
      out += d.eol;
    } else {
      out += d.ownedTexts[line.owned];
    }
  }
  out.append(bytes.substr(pos));
  return out;
}
