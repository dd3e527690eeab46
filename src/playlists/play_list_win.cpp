#include "playlists/play_list_win.h"

void BuildPlayList(const std::string&, std::vector<std::string>& list) { list.clear(); }
void ApplyStartOrder() {}
