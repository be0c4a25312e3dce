// The lines of the Command box, as the launcher sees them. The box itself stands behind this
// interface, so that a change of line 0 shows in the box at once.
#pragma once

#include <string>
#include <vector>

namespace kobalnch {

class TextLines {
 public:
  virtual ~TextLines() = default;

  // The number of lines; an empty line at the very end (text ending in a line break) is not
  // counted.
  virtual int Count() const = 0;
  virtual std::string Line(int index) const = 0;
  // Replaces the text of line `index` (< Count()); its line break and the other lines stay.
  // Lines that cannot hold `text` as that one line keep their old text instead, so a caller
  // that must be sure reads the line back.
  virtual void SetLine(int index, const std::string& text) = 0;
  // Adds a line after the last one; like SetLine, nothing changes if it cannot be held.
  virtual void Add(const std::string& text) = 0;
};

// Lines held in memory.
class StringLines : public TextLines {
 public:
  StringLines() = default;
  StringLines(std::initializer_list<std::string> lines) : lines_(lines) {}

  // The lines of a UTF-8 text as the Command box shows them: split at each "\n" and at each
  // line or paragraph separator (U+2028, U+2029); a final empty line (the text ends in a line
  // break) is not counted, so "" has no lines and "A\n" has one.
  static StringLines FromText(const std::string& text) {
    StringLines lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
      std::string::size_type end = start;
      std::string::size_type breakLength = 0;
      for (; end < text.size(); ++end) {
        if (text[end] == '\n') {
          breakLength = 1;
          break;
        }
        if (text.compare(end, 3, "\xE2\x80\xA8") == 0 ||
            text.compare(end, 3, "\xE2\x80\xA9") == 0) {
          breakLength = 3;
          break;
        }
      }
      lines.Add(text.substr(start, end - start));
      if (breakLength == 0) break;
      start = end + breakLength;
    }
    return lines;
  }

  int Count() const override { return static_cast<int>(lines_.size()); }
  std::string Line(int index) const override { return lines_.at(index); }
  void SetLine(int index, const std::string& text) override { lines_.at(index) = text; }
  void Add(const std::string& text) override { lines_.push_back(text); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace kobalnch
