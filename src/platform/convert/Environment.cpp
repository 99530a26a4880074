/*
 * Drives one conversion through a sequence of calls, each returning a status number and keeping
 * the text of its last failure for copyErrorMsg. initUserDict and addUserVar set up the
 * dictionary, and openOutFile checks the format's limits and begins the file. Each record's values
 * are set, then measured and written; closeFiles ends and commits the file. While m_file is set, a
 * file is open and the dictionary is locked. After closeEnvironment, every status-returning call
 * fails with OutOfSequence. The writer outlives its file, so its counts can still be read after
 * closeFiles.
 */
#include "platform/convert/Environment.h"

#include <QLocale>

#include "platform/base/AppError.h"
#include "platform/convert/DbfWriter.h"
#include "platform/convert/TextWriter.h"
#include "platform/convert/Wb1Writer.h"
#include "platform/convert/Wk1Writer.h"
#include "platform/convert/XlsWriter.h"
#include "platform/output/OutputFile.h"

namespace convert {

namespace {

// Starts the limit messages; an unknown code gives "The format", which still reads as the start of
// a sentence.
QString formatTitle(int formatCode) {
    switch (formatCode) {
        case format::Lotus:
            return QStringLiteral("A Lotus 1-2-3 worksheet");
        case format::Quattro:
            return QStringLiteral("A Quattro Pro notebook");
        case format::Excel:
            return QStringLiteral("An Excel worksheet");
        case format::DBase:
            return QStringLiteral("A dBase table");
        default:
            return QStringLiteral("The format");
    }
}

// English grouping, whatever the system locale; for example, 1048576 gives "1,048,576".
QString count(qint64 n) {
    return QLocale(QLocale::English).toString(n);
}

}  // namespace

// The dictionary is passed by value, so the writer keeps the variables as they were when the file
// was opened.
std::unique_ptr<ConvertWriter> makeWriter(int formatCode, std::vector<Variable> variables) {
    switch (formatCode) {
        case format::Text:
            return std::make_unique<TextWriter>(std::move(variables));
        case format::DBase:
            return std::make_unique<DbfWriter>(std::move(variables));
        case format::Excel:
            return std::make_unique<XlsWriter>(std::move(variables));
        case format::Lotus:
            return std::make_unique<Wk1Writer>(std::move(variables));
        case format::Quattro:
            return std::make_unique<Wb1Writer>(std::move(variables));
        default:
            return nullptr;
    }
}

Environment::Environment() = default;

// Destroying an environment that still has a file open drops that file through release, as
// closeEnvironment does.
Environment::~Environment() {
    release();
}

// Every failure passes through here, so copyErrorMsg holds the text of the last one; a success
// leaves the old text in place.
int Environment::fail(int status, const QString& message) {
    m_message = message;
    return status;
}

void Environment::release() {
    m_file.reset();  // an output never committed removes its temporary file
}

int Environment::initUserDict(int count) {
    // A dictionary can be set up only while the environment is open and no file is open.
    if (!m_open || m_file) {
        return fail(status::OutOfSequence,
                    QStringLiteral("The environment is not ready for a dictionary."));
    }
    // Zero is allowed and gives an empty dictionary.
    if (count < 0) {
        return fail(status::BadVariable,
                    QStringLiteral("A dictionary cannot hold %1 variables.").arg(count));
    }
    // Every slot starts as a default Variable with a Null value; addUserVar fills the slots by
    // index, in any order.
    m_vars.assign(size_t(count), Variable{});
    m_values.assign(size_t(count), QVariant());
    return status::Ok;
}

int Environment::addUserVar(int index, const QString& name, int type, int width, int decimals) {
    if (!m_open || m_file) {
        return fail(status::OutOfSequence,
                    QStringLiteral("Variables cannot change while a file is open."));
    }
    if (index < 0 || size_t(index) >= m_vars.size()) {
        return fail(status::BadVariable,
                    QStringLiteral("The dictionary has no variable %1.").arg(index));
    }
    if (type != vartype::Number && type != vartype::Text && type != vartype::Date) {
        return fail(
            status::BadVariable,
            QStringLiteral("The variable \"%1\" has the unknown type %2.").arg(name).arg(type));
    }
    // Width and decimals are taken as given, and a later call for the same index replaces the
    // variable.
    m_vars[size_t(index)] = Variable{name, type, width, decimals};
    return status::Ok;
}

int Environment::openOutFile(int formatCode, const QString& hostPath, const QString& displayPath,
                             qint64 expectedRows) {
    if (!m_open || m_file) {
        return fail(status::OutOfSequence, QStringLiteral("An output file is open already."));
    }
    // The checks run in this order: the format code, the column count, then the row count, all
    // before a file exists.
    std::unique_ptr<ConvertWriter> writer = makeWriter(formatCode, m_vars);
    if (!writer) {
        return fail(status::BadFormat,
                    QStringLiteral("There is no format with the code %1.").arg(formatCode));
    }
    // A negative limit means no limit. An expectedRows of -1 never exceeds a limit, which leaves
    // the row check to writeRecord.
    m_limits = limitsOf(formatCode);
    if (m_limits.columns >= 0 && qint64(m_vars.size()) > m_limits.columns) {
        return fail(status::TooLarge,
                    QStringLiteral("%1 holds at most %2 columns; this table has %3.")
                        .arg(formatTitle(formatCode), count(m_limits.columns),
                             count(qint64(m_vars.size()))));
    }
    if (m_limits.rows >= 0 && expectedRows > m_limits.rows) {
        return fail(status::TooLarge,
                    QStringLiteral("%1 holds at most %2 rows; this table has %3.")
                        .arg(formatTitle(formatCode), count(m_limits.rows), count(expectedRows)));
    }
    // m_file and m_writer are set only after begin succeeds. On a throw, the new file goes out of
    // scope, m_file stays null and openOutFile can be called again.
    try {
        auto file = std::make_unique<output::OutputFile>(hostPath, displayPath);
        output::OutputTable table;
        for (const Variable& var : m_vars) {
            table.columns.push_back(output::OutputColumn{var.name, 0, var.width});
        }
        writer->begin(file->device(), table);
        m_file = std::move(file);
        m_writer = std::move(writer);
    } catch (const AppError& error) {
        return fail(status::WriteFailed, error.description());
    }
    // Each file starts with no records and every value Null, and its records are read from
    // m_values until setVarFromUtf8 is called.
    m_records = 0;
    m_values.assign(m_vars.size(), QVariant());
    m_texts.assign(m_vars.size(), QByteArrayView());
    m_textRecord = false;
    return status::Ok;
}

void Environment::setVarAnyFromStr(int index, const QString& text) {
    // An index outside the dictionary is ignored without a status.
    if (index >= 0 && size_t(index) < m_values.size()) {
        QVariant& value = m_values[size_t(index)];
        // A null QString becomes Null, while an empty but non-null one stays an empty text.
        if (text.isNull()) {
            value = QVariant();
        } else {
            value.setValue(text);
        }
    }
}

void Environment::setVarFromUtf8(int index, QByteArrayView text) {
    if (index >= 0 && size_t(index) < m_texts.size()) {
        // Only the view is kept, not the bytes. m_textRecord stays true until the next
        // openOutFile, so every later record of this file is read from m_texts.
        m_texts[size_t(index)] = text;
        m_textRecord = true;
    }
}

bool Environment::measuresRecords() const {
    return m_writer && m_writer->measuresRows();
}

int Environment::measureRecord() {
    if (!m_file) {
        return fail(status::OutOfSequence, QStringLiteral("No output file is open."));
    }
    try {
        // Measuring reads the same source that writeRecord will read, so both passes see the same
        // row.
        if (m_textRecord) {
            m_writer->measureText(m_texts);
        } else {
            m_writer->measure(m_values);
        }
    } catch (const AppError& error) {
        return fail(status::WriteFailed, error.description());
    }
    return status::Ok;
}

int Environment::endMeasure() {
    if (!m_file) {
        return fail(status::OutOfSequence, QStringLiteral("No output file is open."));
    }
    try {
        m_writer->measured();
    } catch (const AppError& error) {
        // A failure of measured is reported as a format limit, TooLarge.
        return fail(status::TooLarge, error.description());
    }
    return status::Ok;
}

int Environment::writeRecord() {
    if (!m_file) {
        return fail(status::OutOfSequence, QStringLiteral("No output file is open."));
    }
    // The check is against records already written: with a limit of 100, the 101st call fails and
    // writes nothing.
    if (m_limits.rows >= 0 && m_records >= m_limits.rows) {
        return fail(status::TooLarge,
                    QStringLiteral("The format holds at most %1 rows.").arg(count(m_limits.rows)));
    }
    try {
        if (m_textRecord) {
            m_writer->textRow(m_file->device(), m_texts);
        } else {
            m_writer->row(m_file->device(), m_values);
        }
        // The device is checked after each record, so a failed write is reported at that record.
        if (m_file->failed()) {
            throw m_file->deviceError();
        }
    } catch (const AppError& error) {
        return fail(status::WriteFailed, error.description());
    }
    // Counted only once the record has been written.
    ++m_records;
    return status::Ok;
}

int Environment::closeFiles() {
    if (!m_file) {
        return fail(status::OutOfSequence, QStringLiteral("No output file is open."));
    }
    try {
        // The writer finishes first, then the device is checked, and only then is the file
        // committed. A failure at any of these steps drops the uncommitted file.
        m_writer->end(m_file->device());
        if (m_file->failed()) {
            throw m_file->deviceError();
        }
        m_file->commit();
    } catch (const AppError& error) {
        m_file.reset();
        return fail(status::WriteFailed, error.description());
    }
    // Either way, m_file ends up null, so another openOutFile can follow.
    m_file.reset();
    return status::Ok;
}

int Environment::closeEnvironment() {
    if (!m_open) {
        return fail(status::OutOfSequence, QStringLiteral("The environment is closed already."));
    }
    release();
    m_open = false;
    return status::Ok;
}

qint64 Environment::cutCells() const {
    // Zero until a writer exists; after closeFiles, the last file's writer still answers.
    return m_writer ? m_writer->cutCells() : 0;
}

qint64 Environment::replacedChars() const {
    return m_writer ? m_writer->replacedChars() : 0;
}

}  // namespace convert
