// Tells a screen reader that a list has nothing selected, which its lines alone cannot say: while
// none of them is selected, the list's accessible description begins with a note (the reader
// speaks it as the list takes the focus); otherwise it is the description the list had when the
// note was installed, the form definition's.
#pragma once

class QAbstractItemView;
class QString;

namespace kobalnch {

void NoteEmptySelection(QAbstractItemView& list, const QString& note);

}  // namespace kobalnch
