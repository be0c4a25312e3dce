#include "forms/memo_lines.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <stdexcept>

namespace kobalnch {

namespace {

QTextBlock BlockAt(const QPlainTextEdit& memo, int index, int count) {
  if (index < 0 || index >= count) throw std::out_of_range("no line " + std::to_string(index));
  return memo.document()->findBlockByNumber(index);
}

// Puts `text` in the place of the block's text, as one step the user can undo.
// A line that already holds `text` is left alone, so repeated launches of the same command do
// not pile up undo steps.
void ReplaceBlockText(const QTextBlock& block, const std::string& text) {
  const QString newText = QString::fromStdString(text);
  if (block.text() == newText) return;
  QTextCursor cursor(block);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(newText);
}

}  // namespace

int MemoLines::Count() const {
  const QTextDocument& document = *memo_.document();
  const int blocks = document.blockCount();
  return document.lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

std::string MemoLines::Line(int index) const {
  return BlockAt(memo_, index, Count()).text().toStdString();
}

void MemoLines::SetLine(int index, const std::string& text) {
  ReplaceBlockText(BlockAt(memo_, index, Count()), text);
}

void MemoLines::Add(const std::string& text) {
  const QTextBlock last = memo_.document()->lastBlock();
  if (last.text().isEmpty()) {
    ReplaceBlockText(last, text);
    return;
  }
  QTextCursor cursor(last);
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(QLatin1Char('\n') + QString::fromStdString(text));
}

}  // namespace kobalnch
