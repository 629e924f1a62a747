/*
 * Switches only the calling thread to a C.UTF-8 character locale and back, using POSIX per-thread
 * locales.
 */
#include "platform/text_locale.h"

#include <locale.h>
#include <clocale>

TextLocale EnterUtf8Text() {
  TextLocale scope;
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) return scope;  // the thread keeps its own
  scope.utf8 = utf8;
  scope.previous = uselocale(utf8);
  return scope;
}

void LeaveUtf8Text(const TextLocale& scope) {
  // After a failed Enter nothing was changed or made, so nothing is undone.
  if (scope.utf8 == nullptr) return;
  uselocale(static_cast<locale_t>(scope.previous));
  freelocale(static_cast<locale_t>(scope.utf8));
}
