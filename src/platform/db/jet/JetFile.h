#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// A read-only reader of Jet 3 and Jet 4 database files. It trusts nothing in the file: every
// offset and length is checked against the page or value it points into, chains are cut at a
// bound, and what does not fit throws AppError err::DatabaseDamaged. Rows are read one at a
// time; nothing larger than a page, a table definition or one long value is held.
namespace db::jet {

enum class Version { Jet3, Jet4 };

// Column types as the file stores them.
namespace coltype {
constexpr int Bool = 0x01;
constexpr int Byte = 0x02;
constexpr int Int = 0x03;
constexpr int Long = 0x04;
constexpr int Money = 0x05;
constexpr int Float = 0x06;
constexpr int Double = 0x07;
constexpr int DateTime = 0x08;
constexpr int Binary = 0x09;
constexpr int Text = 0x0A;
constexpr int Ole = 0x0B;
constexpr int Memo = 0x0C;
constexpr int Guid = 0x0F;
constexpr int Numeric = 0x10;
}  // namespace coltype

struct Column {
    QString name;
    int type = 0;
    int number = 0;       // position in the row's null mask
    int varIndex = 0;     // position among the variable-length columns
    int fixedOffset = 0;  // offset of a fixed-length column's data in the row
    int length = 0;       // defined length in bytes
    bool fixed = true;
    int scale = 0;  // numeric columns
};

struct Table {
    QString name;
    quint32 definitionPage = 0;
    std::vector<Column> columns;  // in column order
    quint32 usageMap = 0;         // row pointer of the map of the table's data pages
};

// True when the first bytes are those of a Jet file (version not checked).
bool hasJetHeader(const QByteArray& firstBytes);
bool isJetFile(const QString& hostPath);

class File {
  public:
    // Opens and checks the header; throws err::DatabaseDamaged for a damaged file or a version
    // other than Jet 3 or Jet 4, the open errors of QFile as err::PathFileAccess.
    File(const QString& hostPath, const QString& displayPath);

    Version version() const { return m_version; }
    int codePage() const { return m_codePage; }

    // The user tables of the catalogue, in catalogue order.
    std::vector<Table> tables();
    // Calls `row` with each live row's values in column order: null, qlonglong (Yes/No as -1
    // and 0), double, QString (dates as "yyyy-MM-dd HH:mm:ss"), QByteArray. Stops when `row`
    // returns false.
    void forEachRow(const Table& table, const std::function<bool(const QVariantList&)>& row);

  private:
    QByteArray page(quint32 number);
    QByteArray rowAt(quint32 pointer, int depth = 0);
    Table readDefinition(quint32 pageNumber, const QString& name);
    std::vector<quint32> dataPages(const Table& table);
    QVariantList decodeRow(const Table& table, const QByteArray& row);
    QVariant decodeValue(const Column& c, const QByteArray& bytes);
    QByteArray longValue(const QByteArray& field);
    QString text(const QByteArray& bytes) const;
    [[noreturn]] void damaged(const QString& why) const;

    QFile m_file;
    QString m_display;
    Version m_version = Version::Jet4;
    int m_pageSize = 4096;
    quint32 m_pageCount = 0;
    int m_codePage = 1252;
    quint32 m_cachedNumber = 0xFFFFFFFF;
    QByteArray m_cached;
};

// The Jet types as this layer reports them: a type code of FieldType.h and the defined size.
struct MappedType {
    int code;
    int size;
};
MappedType mappedType(const Column& column, Version version);

}  // namespace db::jet
