#pragma once

#include <QDateTime>
#include <QString>

// The texts of the FTP window: sizes, dates, icons, rates and time estimates. Numbers with
// one decimal use the user's decimal separator.

// "1023 bytes", "1.0 KB", "1024.0 KB", "1.0 MB", "1.0 GB". A non-empty path, or a size below
// 0, takes the size of the file at that host path (0 when there is none).
QString FormatFileSize(const QString& path, qint64 size);

// The listed date as "M/d/yyyy": "Mar  5 14:30" (this year, or last year when that would lie
// more than a day ahead of `now`), "Dec 31  1999", or the DOS form "12-31-99  11:21AM".
// Month names are English whatever the locale. A text it cannot read gives `now` as
// "M/d/yyyy h:mm AP".
QString FormatListDate(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

// The icon key of a file row by the name's last four characters.
QString FileIconKey(const QString& name);

// Bytes from a size text of FormatFileSize ("12.3 KB" gives 12595); 0 for other units.
qint64 ConvertFileSize(const QString& text);

// The text after the last "/" or "\"; the whole text when it has neither.
QString FileNameOnly(const QString& path);
// The remote path of `name` in `directory`.
QString JoinRemote(const QString& directory, const QString& name);

// The number at the start of the text, blanks skipped (a sign and decimals allowed); 0 when
// there is none.
double LeadingNumber(const QString& text);

// "1000 Bps", "1.0 KBps", "1.0 MBps"; empty while no whole second has passed.
QString TransferRateText(qint64 bytes, qint64 elapsedSeconds);
// The time `bytes` take at `rate` bytes a second: "60 secords", "1.0 minutes", "1.0 hours";
// under a second "1 secords".
QString EstimateTimeText(qint64 bytes, qint64 rate);
// The time the rest of the transfer takes: "0 < 1 minute", "1.0 minutes", "1.0 hours".
QString RemainingTimeText(qint64 bytesLeft, qint64 rate);
