// QTEST_MAIN with the program's application object (error report, controls' measures, icon and
// font stand-ins) in the place of a plain QApplication.
#pragma once

#include <QTest>

#include "app/application.h"

#define KOBALNCH_APP_TEST_MAIN(TestObject)   \
  int main(int argc, char** argv) {          \
    kobalnch::TApplication app(argc, argv);  \
    app.setAttribute(Qt::AA_Use96Dpi, true); \
    TestObject test;                         \
    QTEST_SET_MAIN_SOURCE_PATH               \
    return QTest::qExec(&test, argc, argv);  \
  }
