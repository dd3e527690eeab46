#include "common/links.h"

#include "common/text.h"

bool IsOpenableLink(std::string_view link) {
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (link.size() > scheme.size() && EqualsNoCase(link.substr(0, scheme.size()), scheme)) {
      return true;
    }
  }
  return false;
}
