#include "widgets/memo_lines.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <stdexcept>
#include <vector>

namespace kobalnch {

namespace {

// One line as the user sees it: a block of the box's document, or the part of a block between
// two line separators (Shift+Enter puts a U+2028 inside the block instead of a new block).
struct Segment {
  int start = 0;   // document position of its first character
  int length = 0;  // in UTF-16 units, as the document counts positions
  QString text;
};

// Every line of the box, the uncounted empty last one too.
std::vector<Segment> AllSegments(const QTextDocument& document) {
  std::vector<Segment> segments;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QString text = block.text();
    qsizetype from = 0;
    for (;;) {
      const qsizetype separator = text.indexOf(QChar::LineSeparator, from);
      const qsizetype end = separator < 0 ? text.size() : separator;
      segments.push_back({block.position() + static_cast<int>(from), static_cast<int>(end - from),
                          text.mid(from, end - from)});
      if (separator < 0) break;
      from = separator + 1;
    }
  }
  return segments;
}

// The counted lines: an empty line at the very end is not counted.
std::vector<Segment> CountedSegments(const QTextDocument& document) {
  std::vector<Segment> segments = AllSegments(document);
  if (!segments.empty() && segments.back().text.isEmpty()) segments.pop_back();
  return segments;
}

Segment SegmentAt(const QPlainTextEdit& memo, int index) {
  const std::vector<Segment> segments = CountedSegments(*memo.document());
  if (index < 0 || index >= static_cast<int>(segments.size())) {
    throw std::out_of_range("no line " + std::to_string(index));
  }
  return segments[static_cast<std::size_t>(index)];
}

// Puts `text` in the place of `segment`, as one step the user can undo, so that line `line` of
// `lineCount` lines reads `lineText`. A segment that already holds `text` is left alone, so
// repeated launches of the same command do not pile up undo steps. Should the box not keep `text`
// as that one line (a character it takes as a line or block break), the old text is put back: the
// box never shows a line that differs from what is asked of it.
void ReplaceSegment(QPlainTextEdit& memo, const Segment& segment, const QString& text,
                    const QString& lineText, int line, int lineCount) {
  if (segment.text == text) return;
  QTextCursor cursor(memo.document());
  cursor.setPosition(segment.start);
  cursor.setPosition(segment.start + segment.length, QTextCursor::KeepAnchor);
  cursor.insertText(text);
  const int insertedEnd = cursor.position();
  const std::vector<Segment> after = CountedSegments(*memo.document());
  if (static_cast<int>(after.size()) == lineCount &&
      after[static_cast<std::size_t>(line)].text == lineText) {
    return;
  }
  cursor.setPosition(segment.start);
  cursor.setPosition(insertedEnd, QTextCursor::KeepAnchor);
  cursor.insertText(segment.text);
}

}  // namespace

int MemoLines::Count() const { return static_cast<int>(CountedSegments(*memo_.document()).size()); }

std::string MemoLines::Line(int index) const { return SegmentAt(memo_, index).text.toStdString(); }

void MemoLines::SetLine(int index, const std::string& text) {
  const QString lineText = QString::fromStdString(text);
  ReplaceSegment(memo_, SegmentAt(memo_, index), lineText, lineText, index, Count());
}

void MemoLines::Add(const std::string& text) {
  const std::vector<Segment> segments = AllSegments(*memo_.document());
  const Segment& last = segments.back();  // a document has at least one block
  const int count = Count();
  const QString lineText = QString::fromStdString(text);
  if (last.text.isEmpty()) {
    ReplaceSegment(memo_, last, lineText, lineText, count, count + 1);
    return;
  }
  // A new block after the last line, holding `text`.
  const Segment end{last.start + last.length, 0, QString()};
  ReplaceSegment(memo_, end, QLatin1Char('\n') + lineText, lineText, count, count + 1);
}

}  // namespace kobalnch
