// The screensaver builder's web site, named by the "Powered by" links of the
// preview and the settings dialog.
#pragma once

inline constexpr const char kBuilderWebAddress[] = "http://www.vantomi.com/";
inline constexpr const char kBuilderWebHost[] = "www.vantomi.com";
