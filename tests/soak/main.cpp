// The soak runs of `make soak` (tools/soak.sh), under Wine beside
// flashsaver.scr:
//   soak.exe show [replacements] [--cover]   the show through movie replacements
//   soak.exe dialog [openings]               the settings dialog, saving in between
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialog_soak.h"
#include "show_soak.h"

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc >= 2 && std::strcmp(argv[1], "show") == 0) {
    soak::ShowSoakOptions options;
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--cover") == 0) options.cover = true;
      else options.replacements = std::strtoul(argv[i], nullptr, 10);
    }
    return soak::RunShowSoak(options);
  }
  if (argc >= 2 && std::strcmp(argv[1], "dialog") == 0) {
    return soak::RunDialogSoak(argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 200, 50);
  }
  std::fprintf(stderr, "usage: soak.exe show [replacements] [--cover] | soak.exe dialog [openings]\n");
  return 2;
}
