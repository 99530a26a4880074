#include "tablewin/GridRowCount.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "core/ErrorBox.h"
#include "core/GridRecordsets.h"
#include "platform/base/AppError.h"
#include "platform/db/BackgroundCount.h"
#include "platform/db/Recordset.h"
#include "tablewin/GridViewSql.h"

GridRowCount::GridRowCount(QObject* parent) : QObject(parent) {}

GridRowCount::~GridRowCount() = default;

void GridRowCount::reset() {
    stop();
    m_text.clear();
    disconnect(m_fetchWatch);
    m_reported = false;
}

void GridRowCount::start(std::unique_ptr<db::BackgroundCount> count) {
    reset();
    connect(count.get(), &db::BackgroundCount::counted, this, &GridRowCount::deliver);
    connect(count.get(), &db::BackgroundCount::failed, this,
            [this](long number, const QString& description) {
                drop();
                // Not from inside a paint request: the box waits until the window is painted.
                report(number, description, m_inPaint);
            });
    m_count = std::move(count);
    // A count that ends while the window is being built is handed over by a posted event that
    // may come after the window's first paint, and the status line is painted again later for
    // it: each paint of the window takes an ended count first.
    if (const auto* owner = qobject_cast<QWidget*>(parent())) {
        m_paintsWatched = owner->window();
        m_paintsWatched->installEventFilter(this);
    }
}

bool GridRowCount::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && watched == m_paintsWatched) {
        m_inPaint = true;
        takeIfEnded();
        m_inPaint = false;
    }
    return QObject::eventFilter(watched, event);
}

void GridRowCount::setKnown(qint64 count) {
    stop();
    m_text = QString::number(count);
}

void GridRowCount::stop() {
    if (m_count) {
        m_count->cancel();
        drop();
    }
}

QString GridRowCount::shown() const {
    return m_text.isEmpty() ? QStringLiteral("…") : m_text;
}

QString GridRowCount::rowStatus(const db::Recordset* rows) const {
    try {
        if (rows && rows->isOpen()) {
            const qint64 position = rows->absolutePosition();
            return QString::number(std::max<qint64>(position, 0)) + QStringLiteral(" of ") +
                   shown();
        }
    } catch (const AppError&) {
    }
    return {};
}

QString GridRowCount::wait() {
    if (m_count) {
        try {
            deliver(m_count->wait());
        } catch (const AppError&) {
            // Reported by the failed() handler when the event loop delivers it.
        }
    }
    return m_text;
}

void GridRowCount::takeIfEnded() {
    if (m_count) {
        m_count->deliverIfEnded();
    }
}

void GridRowCount::watchFetch(db::Recordset& rows) {
    disconnect(m_fetchWatch);
    m_fetchWatch = connect(&rows, &db::Recordset::fetchCompleted, this,
                           [this, &rows](long number, const QString& description) {
                               if (number == 0) {
                                   return;
                               }
                               stop();
                               deliver(rows.fetchedCount());
                               report(number, description, true);
                           });
}

void GridRowCount::report(long number, const QString& description, bool later) {
    if (m_reported) {
        return;
    }
    m_reported = true;
    if (!later) {
        ShowError(AppError(number, description));
        return;
    }
    // Not from inside the move or wait that ended the fetch: the box runs an event loop.
    QMetaObject::invokeMethod(
        this, [number, description] { ShowError(AppError(number, description)); },
        Qt::QueuedConnection);
}

void GridRowCount::deliver(qint64 count) {
    drop();
    m_text = QString::number(count);
    emit counted(count);
}

void GridRowCount::drop() {
    if (m_paintsWatched) {
        m_paintsWatched->removeEventFilter(this);
        m_paintsWatched.clear();
    }
    // The count may be the sender of the signal being handled: it goes once that is over.
    if (m_count) {
        m_count.release()->deleteLater();
    }
}

void OpenCountedRows(ui::DataGrid& grid, const db::Connection& connection, db::Recordset& rows,
                     GridRowCount& count, const QString& table, const QString& condition) {
    count.reset();
    std::unique_ptr<db::BackgroundCount> counting =
        CountRowsInBackground(connection, table, condition);
    OpenGridRecordsetAsync(grid, connection, rows, SelectAllFrom(connection, table, condition));
    if (rows.fetchedCount() == 0 && !rows.isFetching()) {
        count.setKnown(0);
        return;
    }
    count.start(std::move(counting));
    count.watchFetch(rows);
}
