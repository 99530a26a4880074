// The yardstick of the open figure: the least a Qt program does to open a table from File >
// Open and show its first rows and their count. A main window with a menu bar, a multiple
// document area and a status line; File > Open shows Qt's own file dialog (on the folder given
// by --folder), and on Enter the file's first table is read (the rows a screen shows) into a
// table widget in a maximised child window, while a count(*) runs on a thread; the status line
// says "1 of N" when the count arrives. Nothing of the program is linked in; bench/xclock.py times
// it beside the program.
#include <sqlite3.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <memory>

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

Db openReadOnly(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    return Db(db);
}

// A name as an SQL identifier: in double quotes, its own double quotes doubled.
QByteArray quoted(const QString& name) {
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

QString firstTable(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    QString name;
    if (sqlite3_prepare_v2(db, "select name from sqlite_master where type = 'table' limit 1", -1,
                           &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return name;
}

qint64 countRows(const QString& path, const QString& table) {
    const Db db = openReadOnly(path);
    sqlite3_stmt* st = nullptr;
    qint64 count = -1;
    const QByteArray sql = "select count(*) from " + quoted(table);
    if (sqlite3_prepare_v2(db.get(), sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        count = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return count;
}

// The first `rows` rows of the table into a new table widget.
QTableWidget* firstRows(sqlite3* db, const QString& table, int rows) {
    auto* grid = new QTableWidget;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "select * from " + quoted(table) + " limit " + QByteArray::number(rows);
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        return grid;
    }
    const int columns = sqlite3_column_count(st);
    grid->setColumnCount(columns);
    QStringList headings;
    for (int c = 0; c < columns; ++c) {
        headings << QString::fromUtf8(sqlite3_column_name(st, c));
    }
    grid->setHorizontalHeaderLabels(headings);
    grid->setRowCount(rows);
    int row = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            grid->setItem(row, c, new QTableWidgetItem(QString::fromUtf8(text ? text : "")));
        }
        ++row;
    }
    grid->setRowCount(row);
    sqlite3_finalize(st);
    return grid;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--folder"));
    const QString folder = at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare_qt_open"));  // found by it under X
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    auto* records = new QLabel(QStringLiteral("Ready"));
    window.statusBar()->addPermanentWidget(records);
    // Kept for the next open: a file dialog writes Qt's settings file (and syncs it) as it is
    // destroyed, which would fall between Enter and the paint.
    QFileDialog dialog(&window, QStringLiteral("Open"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open..."), [&] {
        dialog.setDirectory(folder);
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->clear();  // the last open's name stays in it
        }
        const bool accepted = dialog.exec() == QDialog::Accepted;
        if (auto* completer = dialog.findChild<QCompleter*>()) {
            completer->popup()->hide();  // an open popup takes every key until it closes
        }
        // The window active at once, not when the window manager says so after the paint.
        QApplication::setActiveWindow(&window);
        if (!accepted || dialog.selectedFiles().isEmpty()) {
            return;
        }
        const QString path = dialog.selectedFiles().constFirst();
        const Db db = openReadOnly(path);
        const QString table = firstTable(db.get());
        // Counted on a thread of its own and shown when it arrives, the rows not waiting.
        QThread* counter = QThread::create([path, table, records] {
            const qint64 count = countRows(path, table);
            QMetaObject::invokeMethod(
                records,
                [records, count] { records->setText(QStringLiteral("1 of %1").arg(count)); },
                Qt::QueuedConnection);
        });
        QObject::connect(counter, &QThread::finished, counter, &QObject::deleteLater);
        counter->start();
        QTableWidget* grid = firstRows(db.get(), table, 60);
        QMdiSubWindow* child = area->addSubWindow(grid);
        child->setAttribute(Qt::WA_DeleteOnClose);
        child->setWindowTitle(table);
        child->showMaximized();
    });
    file->addAction(QStringLiteral("&Close"), [area, records] {
        if (QMdiSubWindow* child = area->activeSubWindow()) {
            child->close();
            records->setText(QStringLiteral("Ready"));
        }
    });
    window.resize(800, 675);  // the program's main window on fresh settings
    window.show();
    return QApplication::exec();
}
