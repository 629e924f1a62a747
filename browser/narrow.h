// The Browser's narrowed list (F3): the list shows only the entries whose full form
// holds every blank-separated word of the filter text, case-blind, and every command
// works on them as if they were all that was found (the table's stored count is theirs,
// search/tables.h NarrowTable). The whole list's order is kept aside and comes back on
// widening; tags and the deleted and moved marks live on the entries, so they survive
// narrowing and widening alike. The tagged totals count the entries shown.
#pragma once

#include <string>

// Narrows the whole list by text; a text without words widens it.
void NarrowList(const std::string& text);
// The whole list back, in its order.
void WidenList();
bool ListNarrowed();
// The text the list is narrowed by; empty when it is whole.
const std::string& NarrowText();

// F9's sort: the whole list is sorted, and a narrowed list stays narrowed (its entries in
// their new order), so that widening shows the whole list sorted.
void SortWholeList();

// The position of an entry number in the list shown, or -1.
int PositionOfEntry(int entry);
