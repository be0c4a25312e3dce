// The browser's lists place their lines by arithmetic: in a list of millions of lines the caret
// keys land on the right line and show it, the scroll range ends at the last line and a click
// selects the line under it; in a short list every line lies where QListView puts it. The line's
// size, measured once, is measured afresh the moment the lines or the font change.
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include "controls/list_box_caret.h"
#include "controls/list_item_delegate.h"
#include "controls/uniform_list_view.h"

using namespace kobalnch;

namespace {

constexpr int kHugeRows = 3'000'000;

// The lines "0", "1", ... (after `prefix`), none of them stored.
class CountingModel : public QAbstractListModel {
 public:
  explicit CountingModel(int rows, QString prefix = QString())
      : rows_(rows), prefix_(std::move(prefix)) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? QVariant(prefix_ + QString::number(index.row())) : QVariant();
  }

 private:
  int rows_;
  QString prefix_;
};

// A view of `model` at the file list's size and line height, in a window of its own, shown and
// focused, with the list boxes' caret.
template <typename View>
struct ShownView {
  explicit ShownView(QAbstractItemModel& model) : view(&window) {
    auto* delegate = new ListItemDelegate(&view);
    delegate->setItemHeight(16);
    view.setItemDelegate(delegate);
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setGeometry(6, 150, 187, 163);
    ListBoxCaret::Install(view);
    window.resize(220, 340);
    window.show();
    view.setFocus();
  }
  bool ready() { return QTest::qWaitForWindowExposed(&window); }
  int wholeLines() const { return view.viewport()->height() / 16; }
  QWidget window;
  View view;
};

void Press(QWidget& widget, const QString& keys) {
  for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    QTest::keyClick(&widget, QKeySequence(name)[0].key());
  }
}

int SelectedRow(const QAbstractItemView& list) {
  const QModelIndexList rows = list.selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

class TestUniformListView : public QObject {
  Q_OBJECT

 private slots:
  void keysInAHugeList_data();
  void keysInAHugeList();
  void clickAtTheEndOfAHugeList();
  void linesLieWhereQListViewPutsThem_data();
  void linesLieWhereQListViewPutsThem();
  void theLineFollowsItsChanges_data();
  void theLineFollowsItsChanges();
  void aFixedLineHeightHolds();
};

void TestUniformListView::keysInAHugeList_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("row");  // selected afterwards; negative: counted from the end (-1 last)
  // 10 whole lines are shown, so a page moves by 9.
  QTest::newRow("End") << "End" << -1;
  QTest::newRow("End Up") << "End Up" << -2;
  QTest::newRow("End Down stays") << "End Down" << -1;
  QTest::newRow("End Page Up") << "End PgUp" << -10;
  QTest::newRow("End Page Up twice") << "End PgUp PgUp" << -19;
  QTest::newRow("Page Down") << "PgDown" << 9;
  QTest::newRow("Page Down twice") << "PgDown PgDown" << 18;
  QTest::newRow("End Home") << "End Home" << 0;
}

void TestUniformListView::keysInAHugeList() {
  QFETCH(QString, keys);
  QFETCH(int, row);
  CountingModel model(kHugeRows);
  ShownView<UniformListView> shown(model);
  QVERIFY(shown.ready());
  QCOMPARE(shown.wholeLines(), 10);
  UniformListView& view = shown.view;
  // The scroll range ends where the last line is the bottom one.
  QCOMPARE(view.verticalScrollBar()->maximum(), kHugeRows - shown.wholeLines());

  Press(view, keys);
  const int expected = row >= 0 ? row : kHugeRows + row;
  QCOMPARE(SelectedRow(view), expected);
  QCOMPARE(view.currentIndex().row(), expected);
  const QRect line = view.visualRect(model.index(expected, 0));
  QVERIFY2(view.viewport()->rect().contains(line), "the selected line is shown whole");
  QCOMPARE(view.indexAt(line.center()).row(), expected);
  QCOMPARE(line.height(), 16);
}

void TestUniformListView::clickAtTheEndOfAHugeList() {
  CountingModel model(kHugeRows);
  ShownView<UniformListView> shown(model);
  QVERIFY(shown.ready());
  UniformListView& view = shown.view;
  Press(view, QStringLiteral("End"));
  // The fourth line from the top of the last page.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 3 * 16 + 8));
  QCOMPARE(SelectedRow(view), kHugeRows - shown.wholeLines() + 3);
  // Below the last line there is none.
  QCOMPARE(view.indexAt(QPoint(20, shown.wholeLines() * 16 + 1)), QModelIndex());
}

void TestUniformListView::linesLieWhereQListViewPutsThem_data() {
  QTest::addColumn<int>("rows");
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QString>("keys");
  const QString wide(60, QLatin1Char('w'));  // wider than the list
  QTest::newRow("fewer lines than fit") << 4 << QString() << "End";
  QTest::newRow("as many lines as fit") << 10 << QString() << "End";
  QTest::newRow("more lines than fit, at the top") << 40 << QString() << "Down";
  QTest::newRow("more lines than fit, in the middle") << 40 << QString() << "PgDown PgDown Down";
  QTest::newRow("more lines than fit, at the end") << 40 << QString() << "End";
  QTest::newRow("an empty list") << 0 << QString() << "End";
  QTest::newRow("lines wider than the list, few") << 4 << wide << "End";
  QTest::newRow("lines wider than the list, many") << 40 << wide << "PgDown";
}

void TestUniformListView::linesLieWhereQListViewPutsThem() {
  QFETCH(int, rows);
  QFETCH(QString, prefix);
  QFETCH(QString, keys);
  CountingModel model(rows, prefix);
  ShownView<UniformListView> uniform(model);
  ShownView<QListView> plain(model);
  QVERIFY(uniform.ready());
  QVERIFY(plain.ready());
  Press(uniform.view, keys);
  Press(plain.view, keys);

  QCOMPARE(uniform.view.verticalScrollBar()->maximum(), plain.view.verticalScrollBar()->maximum());
  QCOMPARE(uniform.view.verticalScrollBar()->value(), plain.view.verticalScrollBar()->value());
  QCOMPARE(uniform.view.viewport()->size(), plain.view.viewport()->size());
  QCOMPARE(uniform.view.horizontalScrollBar()->maximum(),
           plain.view.horizontalScrollBar()->maximum());
  for (int row = 0; row < rows; ++row) {
    QCOMPARE(uniform.view.visualRect(model.index(row, 0)),
             plain.view.visualRect(model.index(row, 0)));
  }
  for (int y = -8; y < uniform.view.viewport()->height() + 16; y += 5) {
    const QPoint point(30, y);
    QCOMPARE(uniform.view.indexAt(point), plain.view.indexAt(point));
  }
}

void TestUniformListView::theLineFollowsItsChanges_data() {
  QTest::addColumn<QString>("change");
  QTest::newRow("a wider line added at the end") << "append";
  QTest::newRow("the last line renamed wider") << "rename";
  QTest::newRow("the lines replaced by wider ones") << "replace";
  QTest::newRow("a larger font") << "font";
}

// Every line is as wide as the last one where that is wider than the list: after each change
// the lines are at once as wide as a view made afresh shows them, with no event processed.
void TestUniformListView::theLineFollowsItsChanges() {
  QFETCH(QString, change);
  const QString wide(40, QLatin1Char('w')), wider(70, QLatin1Char('w'));
  QStringListModel model({QStringLiteral("a"), wide});
  ShownView<UniformListView> shown(model);
  QVERIFY(shown.ready());
  UniformListView& view = shown.view;
  const int before = view.visualRect(model.index(0, 0)).width();
  QFont font = view.font();
  if (change == "append") {
    model.insertRows(2, 1);
    model.setData(model.index(2, 0), wider);
  } else if (change == "rename") {
    model.setData(model.index(1, 0), wider);
  } else if (change == "replace") {
    model.setStringList({QStringLiteral("b"), wider});
  } else {
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : 30);
    view.setFont(font);
  }
  const int after = view.visualRect(model.index(0, 0)).width();
  QVERIFY2(after > before, qPrintable(QStringLiteral("%1 to %2").arg(before).arg(after)));

  QStringListModel same(model.stringList());
  ShownView<UniformListView> fresh(same);
  fresh.view.setFont(font);
  QVERIFY(fresh.ready());
  QCOMPARE(after, fresh.view.visualRect(same.index(0, 0)).width());
}

// A fixed line height is every line's, whatever the font, with no delegate asked.
void TestUniformListView::aFixedLineHeightHolds() {
  CountingModel model(40);
  ShownView<UniformListView> shown(model);
  UniformListView& view = shown.view;
  view.setItemDelegate(new QStyledItemDelegate(&view));  // its own height follows the font
  view.setLineHeight(16);
  QFont font = view.font();
  font.setPixelSize(30);
  view.setFont(font);
  QVERIFY(shown.ready());
  QCOMPARE(view.visualRect(model.index(3, 0)), QRect(0, 48, view.viewport()->width(), 16));
  QCOMPARE(view.indexAt(QPoint(20, 16 * 5 + 3)), model.index(5, 0));
  QCOMPARE(view.verticalScrollBar()->maximum(), 40 - shown.wholeLines());
}

QTEST_MAIN(TestUniformListView)
#include "tst_uniform_list_view.moc"
