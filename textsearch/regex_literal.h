// What the text of a regular expression tells before it runs, read conservatively: a
// "no" or an empty literal is always safe, a "yes" must hold for every subject.
#pragma once

#include <string>

// True when no match can hold a line end or look past one: no construct that matches
// '\n' (negated classes, \s and its kin, escapes that name bytes, (?s), verbs that change
// what a line end is) and no control byte in the expression. Anchors (^ $ \b \A) are
// allowed; \z, \Z and \G are not, since their answers depend on where the subject ends
// and where the search started.
bool StaysWithinLine(const std::string& expression);

// The plain text every match begins with (after ^, \A or \b), without regard to case;
// empty when the expression has an alternative (|) anywhere or begins with no literal.
std::string LeadingLiteral(const std::string& expression);

// True when a part of the expression may match without regard to case: an inline (?i).
bool MayIgnoreCase(const std::string& expression);
