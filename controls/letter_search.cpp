#include "controls/letter_search.h"

#include <algorithm>

namespace kobalnch {

int FirstNameStartingWith(const NameList& names, const QString& letter, std::size_t from) {
  // The case-blind order of the names folds ASCII letters only: a letter of another script
  // stands in the order once per case.
  std::size_t found = names.Size();
  for (const QString& form : {letter, letter.toLower(), letter.toUpper(), letter.toCaseFolded()}) {
    const QByteArray bytes = form.toUtf8();
    found = std::min(
        found, names.FirstStartingWith(std::string_view(bytes.constData(), bytes.size()), from));
  }
  return found < names.Size() ? static_cast<int>(found) : -1;
}

}  // namespace kobalnch
