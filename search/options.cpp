#include "search/options.h"

SearchOptions gSearchOptions;
