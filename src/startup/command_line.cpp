#include "startup/command_line.h"

#include "settings/int_syntax.h"

namespace {

// Reads one parameter starting at pos; returns false when none is left.
bool NextParam(std::string_view line, size_t& pos, std::string& param) {
  while (pos < line.size() && static_cast<unsigned char>(line[pos]) <= ' ') ++pos;
  if (pos >= line.size()) return false;
  param.clear();
  bool quoted = false;
  while (pos < line.size()) {
    const char c = line[pos];
    if (!quoted && static_cast<unsigned char>(c) <= ' ') break;
    if (c == '"') {
      quoted = !quoted;
    } else {
      param += c;
    }
    ++pos;
  }
  return true;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> params;
  size_t pos = 0;
  std::string param;
  if (!NextParam(commandLine, pos, param)) return params;  // the program name
  while (NextParam(commandLine, pos, param)) params.push_back(param);
  return params;
}

TSaverRunState ParseCommandLine(const std::vector<std::string>& params,
                                const std::function<uintptr_t()>& foregroundWindow) {
  TSaverRunState state;
  if (params.empty()) return state;

  // "/" and "-" are alike: whatever the first character is, the letter after it
  // decides. A one-character switch has no letter and counts as any other.
  const std::string& first = params[0];
  const char letter = first.size() >= 2 ? UpperAscii(first[1]) : '\0';
  const bool hasHandle = params.size() >= 2;
  const auto readHandle = [&] { return ParseSettingsIntOr(params[1], 0); };

  switch (letter) {
    case 'A':
      if (hasHandle) {
        state.RunMode = rmChangePassword;
        state.ParentWindow = readHandle();
      }
      break;
    case 'C':
      state.RunMode = rmConfigure;
      break;
    case 'P':
      if (hasHandle) {
        state.RunMode = rmPreview;
        state.ParentWindow = readHandle();
      }
      break;
    default:
      state.RunMode = rmShow;
      if (foregroundWindow) state.PreviousForegroundWindow = foregroundWindow();
      break;
  }
  return state;
}
