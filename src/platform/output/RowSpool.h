#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <functional>

#include "platform/output/OutputTable.h"

namespace output {

// Text rows kept in a temporary file in the given folder and read back once, in order: the
// second pass of a writer that measures every row first, without reading the source twice or
// holding rows in memory. The file is removed with the spool. Failures throw AppError naming
// displayPath, as the output's own do.
class RowSpool {
  public:
    RowSpool(const QString& folder, const QString& displayPath);

    void append(TextRow row);
    // Gives the rows appended, in order, until visit returns false; false then.
    bool replay(const std::function<bool(TextRow row)>& visit);

  private:
    void flush();

    QTemporaryFile m_file;
    QString m_display;
    QByteArray m_block;  // rows not yet written to the file
};

}  // namespace output
