#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "platform/base/AppError.h"
#include "platform/db/Connection.h"
#include "platform/fs/Drives.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

// Small databases built inside the tests.
namespace dbtest {

inline QString errorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.description();
    }
    return QString();
}

inline QString connectionText(const QString& path) {
    return QStringLiteral("PROVIDER=Engine.4.0;Data Source=%1;")
        .arg(db::quoteConnectionValue(path));
}

// A database file in a temporary folder with one table "T":
//   ID INTEGER, CODE TEXT(10), NAME TEXT(40), AMOUNT DOUBLE, FLAG YESNO
// rows given as lists of values in that order.
class Fixture {
  public:
    Fixture();
    QString path(const QString& name = QStringLiteral("test.mdb")) const {
        return m_dir.filePath(name);
    }
    QString dir() const { return m_dir.path(); }
    void createTable(const QString& file, const QList<QVariantList>& rows);
    db::Connection open(const QString& file = QStringLiteral("test.mdb"),
                        db::ConnectMode mode = db::ConnectMode::Unknown) const;

  private:
    QTemporaryDir m_dir;
};

// Maps drive Q: to `folder` for its lifetime, then restores the drive table.
class DriveQ {
  public:
    explicit DriveQ(const QString& folder) { fs::setDrives({{QLatin1Char('Q'), folder}}); }
    ~DriveQ() { fs::setDrives(m_saved); }
    DriveQ(const DriveQ&) = delete;
    DriveQ& operator=(const DriveQ&) = delete;

  private:
    QList<fs::Drive> m_saved = fs::drives();
};

}  // namespace dbtest
