/*
 * Defers work until queued events have run, using posted events. runAfterPaints posts a User event
 * at Qt::LowEventPriority to a PostedWork that is a child of the context, so events queued at
 * higher priority run first, and the work dies with its context. runAfterComingPaints waits one
 * more round: it posts at normal priority a step that only then calls runAfterPaints. FirstPaint
 * watches its widget until the first Paint event, then passes the work to runAfterPaints.
 */
#include "platform/ui/AfterPaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace ui {

namespace {

// Runs its work on its one event, then goes.
class PostedWork : public QObject {
  public:
    PostedWork(QObject* context, std::function<void()> work)
        : QObject(context), m_work(std::move(work)) {}

    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) {
            return QObject::event(event);
        }
        // The work is moved to a local so it stays alive while it runs. deleteLater only deletes
        // this object after control returns to the event loop.
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        work();
        return true;
    }

  private:
    std::function<void()> m_work;
};

// Waits for its widget's first paint, hands its work on, then goes.
class FirstPaint : public QObject {
  public:
    FirstPaint(QWidget* widget, std::function<void()> work)
        : QObject(widget), m_work(std::move(work)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The filter is removed before anything else, so a later paint cannot hand on the
            // moved-out work a second time.
            watched->removeEventFilter(this);
            runAfterPaints(watched, std::move(m_work));
            deleteLater();
        }
        // It returns false so the paint itself still goes ahead.
        return false;
    }

  private:
    std::function<void()> m_work;
};

}  // namespace

void runAfterPaints(QObject* context, std::function<void()> work) {
    QCoreApplication::postEvent(new PostedWork(context, std::move(work)), new QEvent(QEvent::User),
                                Qt::LowEventPriority);
}

void runAfterComingPaints(QObject* context, std::function<void()> work) {
    // A child of `context`, as the work posted from it, so it goes with it.
    QCoreApplication::postEvent(new PostedWork(context,
                                               [context, work = std::move(work)]() mutable {
                                                   runAfterPaints(context, std::move(work));
                                               }),
                                new QEvent(QEvent::User), Qt::NormalEventPriority);
}

void joinShownWidgetsToComingPaint() {
    // This delivers pending UpdateLater events now, so widgets shown so far join the next paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void runAfterFirstPaint(QWidget* widget, std::function<void()> work) {
    // The widget owns the watcher. If the widget is destroyed before it paints, the work never
    // runs.
    new FirstPaint(widget, std::move(work));
}

}  // namespace ui
