#pragma once

#include <QHash>
#include <QString>

// The short texts that table misc02 of the valid-values database gives one-character codes,
// by field ("TARVF" for the flags of value columns). Each field and code is looked up once per
// window; the code and field go into the query as bound values.
class Misc02Tips {
  public:
    // The short text of `code` under `field` (the code's letter case counting); `code` itself
    // when misc02 has none. Raises AppError when the table cannot be read.
    QString tip(const QString& field, const QString& code);

  private:
    QHash<QString, QString> m_known;
};
