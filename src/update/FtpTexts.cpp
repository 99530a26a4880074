/*
 * Formats and parses the FTP window's texts: sizes, rates and time estimates in units of 1024, the
 * dates of listing lines, and file icon keys. Sizes written by FormatFileSize are read back by
 * ConvertFileSize with the same default locale, so a listed size survives the round trip to within
 * its one shown decimal. The estimate and the remaining time share timeText and differ only below
 * a minute. Every conversion to whole numbers goes through roundEven.
 */
#include "update/FtpTexts.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kKB = 1024;
constexpr qint64 kMB = 1048576;
constexpr qint64 kGB = 1073741824;
constexpr qint64 kSecondsPerHour = 3600;

// The user's decimal separator, no thousands separator ("1024.0 KB").
QString oneDecimal(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}

// Rounds halves to the even number, as the conversions of whole numbers do.
qint64 roundEven(double value) {
    return static_cast<qint64>(std::nearbyint(value));
}

int monthOf(const QString& name) {
    static const QStringList months = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
    // indexOf gives -1 for an unknown name, so an unknown name and any name under three letters
    // give 0; "March" gives 3.
    return name.size() >= 3 ? static_cast<int>(months.indexOf(name.left(3).toLower())) + 1 : 0;
}

QString shortDate(const QDate& date) {
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

// "12-31-99" or "12-31-1999".
QDate dosDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})-(\d{1,2})-(\d{2}|\d{4})$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // Two-digit years below 70 fall in the 2000s: "69" gives 2069 and "70" gives 1970. An
    // impossible month or day gives an invalid date.
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

}  // namespace

QString FormatFileSize(const QString& path, qint64 size) {
    if (!path.isEmpty() || size < 0)
        size = QFileInfo(path).size();
    if (size < kKB)
        return QString::number(size) + QStringLiteral(" bytes");
    // 1048575 bytes is below kMB but shows as "1024.0 KB", because 1023.999 rounds up at one
    // decimal.
    if (size < kMB)
        return oneDecimal(double(size) / kKB) + QStringLiteral(" KB");
    if (size < kGB)
        return oneDecimal(double(size) / kMB) + QStringLiteral(" MB");
    return oneDecimal(double(size) / kGB) + QStringLiteral(" GB");
}

QString FormatListDate(const QString& text, const QDateTime& now) {
    // simplified collapses runs of blanks, so "Mar  5 14:30" splits into three parts.
    const QStringList parts = text.simplified().split(u' ');
    if (!parts.isEmpty()) {
        // The DOS form is tried first, on the first part only; its time part is ignored.
        const QDate dos = dosDate(parts[0]);
        if (dos.isValid())
            return shortDate(dos);
    }
    if (parts.size() >= 3) {
        const int month = monthOf(parts[0]);
        bool dayOk = false;
        const int day = parts[1].toInt(&dayOk);
        int year = now.date().year();
        bool yearOk = true;
        const bool thisYear = parts[2].contains(u':');
        if (!thisYear)
            year = parts[2].toInt(&yearOk);
        // An unreadable day becomes 0 and an unknown month is 0, and both give an invalid date.
        // With now early in January, "Dec 20 10:00" would lie ahead, so it is taken as the
        // previous year's December.
        QDate date(year, month, dayOk ? day : 0);
        // "Mar  5 14:30" is within the last year: a date this far ahead was last year's.
        if (date.isValid() && thisYear && date > now.date().addDays(1))
            date = QDate(year - 1, month, day);
        if (month > 0 && yearOk && date.isValid())
            return shortDate(date);
    }
    // The C locale keeps AM and PM in English, whatever the user's locale.
    return shortDate(now.date()) + u' ' +
           QLocale::c().toString(now.time(), QStringLiteral("h:mm AP"));
}

QString FileIconKey(const QString& name) {
    // The last four characters are upper-cased, so any case matches but only three-letter
    // extensions do: "a.gz" gives "File".
    const QString ext = name.right(4).toUpper();
    if (ext == QLatin1String(".TXT"))
        return QStringLiteral("TextFile");
    static const QStringList zips = {QStringLiteral(".ZIP"), QStringLiteral(".ARJ"),
                                     QStringLiteral(".TGZ"), QStringLiteral(".TAR"),
                                     QStringLiteral(".LZH"), QStringLiteral(".LZA")};
    if (zips.contains(ext))
        return QStringLiteral("ZipFile");
    static const QStringList exes = {QStringLiteral(".EXE"), QStringLiteral(".COM"),
                                     QStringLiteral(".BAT")};
    if (exes.contains(ext))
        return QStringLiteral("ExeFile");
    return QStringLiteral("File");
}

qint64 ConvertFileSize(const QString& text) {
    // Number and unit must be separated by one space, as FormatFileSize writes them. An unreadable
    // number reads as 0.
    const QStringList parts = text.split(u' ');
    if (parts.size() < 2)
        return 0;
    const QString unit = parts[1].toUpper();
    if (unit == QLatin1String("BYTES"))
        return roundEven(QLocale().toDouble(parts[0]));
    const double number = QLocale().toDouble(parts[0]);
    if (unit == QLatin1String("KB"))
        return roundEven(number * kKB);
    if (unit == QLatin1String("MB"))
        return roundEven(number * kMB);
    if (unit == QLatin1String("GB"))
        return roundEven(number * kGB);
    return 0;
}

QString FileNameOnly(const QString& path) {
    // With neither separator, both searches give -1, and mid(0) keeps the whole text.
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString JoinRemote(const QString& directory, const QString& name) {
    // An empty directory gives "/name".
    return directory.endsWith(u'/') ? directory + name : directory + u'/' + name;
}

double LeadingNumber(const QString& text) {
    // At least one digit is required: "5." reads as 5 and ".5" as 0.5.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([-+]?\d*\.?\d+))"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

QString TransferRateText(qint64 bytes, qint64 elapsedSeconds) {
    // 1001 bytes a second shows as "1.0 KBps", because 1001 / 1024 rounds up.
    const qint64 rate = elapsedSeconds > 0 ? roundEven(double(bytes) / elapsedSeconds) : 0;
    if (rate <= 0)
        return {};
    if (rate <= 1000)
        return QString::number(rate) + QStringLiteral(" Bps");
    if (rate <= kMB)
        return oneDecimal(double(rate) / kKB) + QStringLiteral(" KBps");
    return oneDecimal(double(rate) / kMB) + QStringLiteral(" MBps");
}

namespace {
// Shared by the estimate and the time left: they differ only in the text under a minute.
QString timeText(qint64 bytes, qint64 rate, const QString& underAMinute) {
    if (bytes <= 0 || rate <= 0)
        return {};
    // Some bytes take some time: a fraction of a second shows as one.
    const qint64 s = std::max<qint64>(roundEven(double(bytes) / rate), 1);
    // 100 bytes at 1000 a second round to 0 s and show as 1.
    if (s <= 60)
        return QString::number(s) + underAMinute;
    // 61 s gives "1.0 minutes", 3600 s gives "60.0 minutes" and 3601 s gives "1.0 hours".
    if (s <= kSecondsPerHour)
        return oneDecimal(double(s) / 60) + QStringLiteral(" minutes");
    return oneDecimal(double(s) / kSecondsPerHour) + QStringLiteral(" hours");
}
}  // namespace

QString EstimateTimeText(qint64 bytes, qint64 rate) {
    return timeText(bytes, rate, QStringLiteral(" secords"));
}

QString RemainingTimeText(qint64 bytesLeft, qint64 rate) {
    if (bytesLeft <= 0 || rate <= 0)
        return {};
    // There is no one-second floor here, so a small remainder shows "0 < 1 minute". Above 60 s,
    // timeText works out the same count again, so its under-a-minute text is never reached.
    const qint64 s = roundEven(double(bytesLeft) / rate);
    if (s <= 60)
        return QString::number(s) + QStringLiteral(" < 1 minute");
    return timeText(bytesLeft, rate, {});
}
