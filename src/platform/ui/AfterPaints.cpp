#include "platform/ui/AfterPaints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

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
        const std::function<void()> work = std::move(m_work);
        deleteLater();
        work();
        return true;
    }

  private:
    std::function<void()> m_work;
};

}  // namespace

void runAfterPaints(QObject* context, std::function<void()> work) {
    QCoreApplication::postEvent(new PostedWork(context, std::move(work)), new QEvent(QEvent::User),
                                Qt::LowEventPriority);
}

}  // namespace ui
