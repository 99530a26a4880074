// The yardstick of the start-up figure: the least a Qt program does to show a main window. It
// shows a QMainWindow with a status line, prints "painted" at the window's first paint and
// exits (with --stay it stays open, for bench/xclock.py, which watches the screen); nothing of
// the program is linked in.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <cstdio>

namespace {

// Prints the line once the first paint is done, then ends the program unless it stays.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(bool stay) : m_stay(stay) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [stay = m_stay] {
                    std::printf("painted\n");
                    std::fflush(stdout);
                    if (!stay) {
                        QApplication::quit();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool m_stay;
    bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare_qt_window"));  // found by it under X
    window.setCentralWidget(new QLabel(QStringLiteral("Tarvo02")));
    window.statusBar()->showMessage(QStringLiteral("Harnwick D:\\"));
    FirstPaint watch(QApplication::arguments().contains(QStringLiteral("--stay")));
    window.installEventFilter(&watch);
    window.resize(1000, 700);
    window.show();
    return QApplication::exec();
}
