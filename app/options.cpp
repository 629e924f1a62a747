/*
 * Defines the one SearchOptions object, gSearchOptions, that the other parts read.
 */
#include "app/options.h"

SearchOptions gSearchOptions;
