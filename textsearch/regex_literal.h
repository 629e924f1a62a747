// What the text of a regular expression tells before it runs, read conservatively: a
// "no" or an empty literal is always safe, a "yes" must hold for every subject.
#pragma once

#include <string>
#include <vector>

// True when no match can hold a line end or look past one: no construct that matches
// '\n' (negated classes, \s and its kin, escapes that name bytes, (?s), verbs that change
// what a line end is) and no control byte in the expression. Anchors (^ $ \b \A) are
// allowed; \z, \Z and \G are not, since their answers depend on where the subject ends
// and where the search started.
bool StaysWithinLine(const std::string& expression);

// Texts of which every match holds at least one, read from the expression's top level
// (groups, classes and escapes that name kinds of bytes are passed over): per
// alternative, its longest run of plain characters that no quantifier makes optional.
// Empty when some alternative has none. Case as written; see MayIgnoreCase.
std::vector<std::string> RequiredLiterals(const std::string& expression);

// True when a part of the expression may match without regard to case: an inline (?i).
bool MayIgnoreCase(const std::string& expression);
