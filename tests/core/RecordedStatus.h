#pragma once

#include "core/StatusLine.h"

// Records panel 1 as the main window would show it, while it lives.
class RecordedStatus : public StatusLine {
  public:
    RecordedStatus() : m_previous(install(this)) {}
    ~RecordedStatus() override { install(m_previous); }
    void showStatusText(const QString& text) override { m_text = text; }
    QString statusText() const override { return m_text; }

  private:
    StatusLine* m_previous;
    QString m_text = QStringLiteral("unset");
};
