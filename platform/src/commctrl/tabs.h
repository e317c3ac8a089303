// The row of tabs over a property sheet's pages. It draws the tabs and the
// top edge of the frame round the pages (open under the chosen tab); a click
// or an arrow key asks the parent to change pages (WM_COMMAND with kAsk),
// and the parent answers with TabsSelect.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace plat::commctrl {

inline constexpr char kTabsClass[] = "PlatformPropertyTabs";
constexpr WORD kAsk = 1;

void TabsSet(HWND tabs, const std::vector<std::string>& titles);
void TabsSelect(HWND tabs, int index);
int TabsSelection(HWND tabs);
// The tab a click or key asked for.
int TabsAsked(HWND tabs);
// The height the row needs for its font.
int TabsHeight(HWND tabs);

}  // namespace plat::commctrl
