#include "app/display_guard.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace kobalnch {

namespace {

struct HeldMessage {
  QtMsgType type;
  QString category;
  QString text;
};

// One guard at a time: the messages it holds back.
std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> messages;
  return messages;
}

// Why no window can be opened: the first warning of the toolkit's platform layer on the way
// (such as "could not connect to display :1"), else the fatal message's first line.
QString Reason(const QString& fatalText) {
  for (const HeldMessage& message : Held()) {
    if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
      if (message.category.startsWith(QLatin1String("qt.qpa."))) return message.text;
    }
  }
  return fatalText.section(QLatin1Char('\n'), 0, 0);
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    Held().push_back({type, QString::fromLatin1(context.category), text});
    return;
  }
  const QString line = QStringLiteral(
                           "kobalnch: no window can be opened (%1); it needs a graphical session, "
                           "or to try it headless: xvfb-run kobalnch")
                           .arg(Reason(text).simplified());
  std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
  std::fflush(nullptr);
  // Not exit(): the half-made application object must not be torn down.
  std::_Exit(kNoDisplayExitCode);
}

}  // namespace

DisplayGuard::DisplayGuard() : previous_(qInstallMessageHandler(&HoldOrEnd)) {}

DisplayGuard::~DisplayGuard() {
  qInstallMessageHandler(previous_);
  for (const HeldMessage& message : std::exchange(Held(), {})) {
    const QByteArray category = message.category.toLatin1();
    const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace kobalnch
