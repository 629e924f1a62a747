// The two small modal dialogs many commands share: the yes/no question and the message
// box. Each saves exactly the cells it covers and puts them back before it returns.
#pragma once

// Shows the question as the title of a box on rows 5 to 7 with "Enter Y or N==>" and
// reads keys until one is y, Y, n or N (Enter, Esc and every other key are ignored).
// Returns 0 for yes, 1 for no. A question of 74 characters or more does not fit the
// title and is not shown; only the prompt line is. When the keyboard has no more input
// at all the answer is no, so that nothing is done unasked.
int AskYesNo(const char* question);

// A box on rows 10 to 13 with up to two lines (either may be null), each cut to 60
// characters, and "PRESS ANY KEY TO CONTIUNE" on its frame; returns after one key.
void ShowMessage(const char* line1, const char* line2);
