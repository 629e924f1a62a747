// The Browser's menu bar, made from the command table: File, Print, Tagged, Misc, Exit
// and Help, each item standing for the key of its row.
#pragma once

#include "screen/menu_bar.h"

// The bar's titles with their pull-downs, made on the first call; MenuBar writes the
// columns and lengths into them.
MenuTitle* BrowserMenu();
