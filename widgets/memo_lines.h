// The lines of the Command box as the launcher sees them: the box itself stands behind them, so
// a new command shows in the box at once and stays there when saving the batch file fails.
#pragma once

#include <string>

#include "launch/text_lines.h"

class QPlainTextEdit;

namespace kobalnch {

class MemoLines : public TextLines {
 public:
  explicit MemoLines(QPlainTextEdit& memo) : memo_(memo) {}

  // The box's lines as the user sees them: a line separator (Shift+Enter) inside a paragraph
  // ends a line too. One empty line at the very end (the text ends in a line break) is not
  // counted, so an empty box has none.
  int Count() const override;
  // The line's text as UTF-8 bytes. Throws std::out_of_range for an index outside the lines.
  std::string Line(int index) const override;
  // Replaces the text of one line in the box; its line break and the other lines stay. Text
  // that the box would not keep as that one line leaves the line as it was.
  void SetLine(int index, const std::string& text) override;
  // Adds a line after the last one (into the uncounted empty line, where there is one).
  void Add(const std::string& text) override;

 private:
  QPlainTextEdit& memo_;
};

}  // namespace kobalnch
