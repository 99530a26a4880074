#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/convert/Variable.h"

namespace output {
class OutputFile;
}

namespace convert {

class ConvertWriter;

// Status numbers of the conversion layer: 0 or more is success, a negative number a failure
// whose text copyErrorMsg gives.
namespace status {
constexpr int Ok = 0;
constexpr int OutOfSequence = -1;  // a call the environment's state does not allow
constexpr int BadVariable = -2;    // an index outside the dictionary, an unknown value kind
constexpr int BadFormat = -3;      // a format code the layer does not write
constexpr int TooLarge = -4;       // more rows or columns than the format holds
constexpr int WriteFailed = -5;    // the file could not be written, or a value not held
}  // namespace status

// One conversion: a user dictionary of variables, an output file in one format, and records
// of the variables' current values. The file is written under a temporary name beside the
// target and takes the target's place only when closeFiles succeeds, so a failure or an
// environment closed early leaves the old file as it was and no partial file.
class Environment {
  public:
    Environment();
    ~Environment();
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    int initUserDict(int count);
    int addUserVar(int index, const QString& name, int type, int width, int decimals);
    // Checks the dictionary against the format's limits (and the rows, when expectedRows is
    // known) before anything is written. displayPath names the file in messages.
    int openOutFile(int formatCode, const QString& hostPath, const QString& displayPath = {},
                    qint64 expectedRows = -1);
    // A Null value is a null QString.
    void setVarAnyFromStr(int index, const QString& text);
    // A value as UTF-8 text, valid until the record is written or measured; a record takes
    // either these or the values above.
    void setVarFromUtf8(int index, QByteArrayView text);
    // A format that needs every row before the first (dBase) is shown each record's values
    // once through measureRecord, then endMeasure checks its limits, before writeRecord.
    bool measuresRecords() const;
    int measureRecord();
    int endMeasure();
    int writeRecord();
    int closeFiles();
    int closeEnvironment();
    // The text of the last failure.
    QString copyErrorMsg() const { return m_message; }

    // Cells cut and characters replaced by "?" in the file written so far.
    qint64 cutCells() const;
    qint64 replacedChars() const;

  private:
    int fail(int status, const QString& message);
    void release();

    std::vector<Variable> m_vars;
    std::vector<QVariant> m_values;
    std::vector<QByteArrayView> m_texts;
    bool m_textRecord = false;
    std::unique_ptr<ConvertWriter> m_writer;
    std::unique_ptr<output::OutputFile> m_file;
    FormatLimits m_limits;
    qint64 m_records = 0;
    bool m_open = true;
    QString m_message;
};

// The writer of a format, for the given dictionary; null for a code the layer does not write.
std::unique_ptr<ConvertWriter> makeWriter(int formatCode, std::vector<Variable> variables);

}  // namespace convert
