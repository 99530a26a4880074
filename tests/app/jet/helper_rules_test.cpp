#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QUtf8StringView>
#include <algorithm>
#include <cmath>

#include "jet/CopyDb.h"
#include "jet/HelperText.h"
#include "jet/JetChecks.h"
#include "platform/base/AppError.h"
#include "platform/db/FieldType.h"
#include "platform/db/JetSql.h"
#include "platform/db/Sqlite.h"
#include "platform/db/jet/ReadableCopy.h"

// The Jet helper links no Qt: the rules it shares with the program are written twice, and held
// here to the same answers.
namespace {

std::string bytesOf(const QByteArray& bytes) {
    return bytes.toStdString();
}

// Texts that take each rule to its edges: every byte, UTF-8 of two to four bytes, broken UTF-8
// (cut short, overlong, a surrogate, past U+10FFFF), control characters, quotes and percents.
std::vector<std::string> edgeTexts() {
    std::vector<std::string> texts = {"",
                                      "Order Details",
                                      "a%20b",
                                      "100%",
                                      "say \"hi\"",
                                      "\x01copying",
                                      "Größe",
                                      "ΣΊΣΥΦΟΣ",
                                      "Ünïcødé 名前 😀",
                                      "\xC3",
                                      "\xC0\x80",
                                      "\xED\xA0\x80",
                                      "\xF4\x90\x80\x80",
                                      "\xEF\xBF\xBD",
                                      "\xEF\xBF\xBE",
                                      "\xC2\x85",
                                      "\xC2\xA0",
                                      "tab\there",
                                      "del\x7F"};
    std::string every;
    for (int c = 0; c < 256; ++c) {
        every += char(c);
    }
    texts.push_back(every);
    return texts;
}

}  // namespace

// The answer's fields: encoded as the program encodes, and read back as it reads them.
TEST(HelperRules, PercentEncodingIsTheProgramsBothWays) {
    for (const std::string& text : edgeTexts()) {
        const QByteArray bytes = QByteArray::fromStdString(text);
        EXPECT_EQ(jetcopy::percentEncoded(text), bytesOf(bytes.toPercentEncoding()));
        EXPECT_EQ(jetcopy::percentEncoded(text, " "), bytesOf(bytes.toPercentEncoding(" ")));
        EXPECT_EQ(jetcopy::percentDecoded(bytesOf(bytes.toPercentEncoding())), text);
        const QByteArray encoded = QByteArray::fromStdString(jetcopy::percentEncoded(text));
        EXPECT_EQ(bytesOf(QByteArray::fromPercentEncoding(encoded)), text);
    }
}

// What the helper reports in place of a copy: the program's numbers and words.
TEST(HelperRules, ErrorsAreTheProgramsNumbersAndWords) {
    const jetcopy::Failure damaged = jetcopy::damagedFile("C:\\a b.mdb", "its header is short");
    const AppError program = db::jet::damagedFileError(QStringLiteral("C:\\a b.mdb"),
                                                       QStringLiteral("its header is short"));
    EXPECT_EQ(damaged.number, program.number());
    EXPECT_EQ(damaged.text, program.description().toStdString());
    EXPECT_EQ(jetcopy::ProviderFailure, err::ProviderFailure);
    EXPECT_EQ(jetcopy::DiskFull, err::DiskFull);
    for (const int rc : {SQLITE_FULL, SQLITE_CONSTRAINT, SQLITE_CANTOPEN, SQLITE_INTERRUPT}) {
        jetcopy::Failure helper;
        try {
            jetcopy::fail(nullptr, rc);
        } catch (const jetcopy::Failure& e) {
            helper = e;
        }
        try {
            db::sqlite::fail(nullptr, rc);
        } catch (const AppError& e) {
            EXPECT_EQ(helper.number, e.number()) << rc;
            EXPECT_EQ(helper.text, e.description().toStdString()) << rc;
        }
    }
}

// The copy's columns are declared, and its names quoted, as the program's layer does.
TEST(HelperRules, DeclarationsAndIdentifiersAreTheLayers) {
    namespace c = jetcopy::code;
    const std::pair<int, int> codes[] = {
        {c::SmallInt, db::type::SmallInt}, {c::Integer, db::type::Integer},
        {c::Single, db::type::Single},     {c::Double, db::type::Double},
        {c::Currency, db::type::Currency}, {c::Date, db::type::Date},
        {c::YesNo, db::type::YesNo},       {c::Decimal, db::type::Decimal},
        {c::TinyInt, db::type::TinyInt},   {c::Text, db::type::Text},
        {c::Memo, db::type::Memo}};
    for (const auto& [helper, program] : codes) {
        EXPECT_EQ(helper, program);
        for (const int size : {0, 1, 50, 255, 536870910}) {
            EXPECT_EQ(jetcopy::declarationOf(helper, size),
                      db::declarationOf(program, size).toStdString());
        }
    }
    for (const std::string& text : edgeTexts()) {
        if (QUtf8StringView(text).isValidUtf8()) {
            EXPECT_EQ(jetcopy::quoteIdentifier(text),
                      db::quoteIdentifier(QString::fromStdString(text)).toStdString());
        }
    }
}

// A Jet date as the program's calendar writes it: before and after 1899-12-30, at the first and
// last days a Jet date holds, a leap day, and rounded to the second at a day's end.
TEST(HelperRules, DatesAreTheCalendarsOfTheProgram) {
    const auto program = [](double days) {
        static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
        qint64 whole = qint64(days);
        qint64 seconds = qint64(std::llround(std::fabs(days - double(whole)) * 86400.0));
        if (seconds >= 86400) {
            seconds -= 86400;
            whole += days < 0 ? -1 : 1;
        }
        return epoch.addDays(whole)
            .addSecs(seconds)
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toStdString();
    };
    std::vector<double> days = {0,
                                1,
                                -1,
                                -0.5,
                                0.5,
                                36527.0,
                                -1.25,
                                -657434.75,
                                2958465.5,
                                2958465.99999,
                                59.0,
                                60.0,
                                61.0,
                                -365.9999999,
                                0.99999999,
                                44532.0,
                                -693593.0 + 36525};
    for (double d = -657434.0; d < 2958466.0; d += 997.123) {
        days.push_back(d);
    }
    for (const double d : days) {
        EXPECT_EQ(jetcopy::dateText(d), program(d)) << d;
    }
}

// A name read from the file is text as the program takes text: valid UTF-8 without control
// characters or the replacement character.
TEST(HelperRules, ANameIsTextAsTheProgramReadsText) {
    const auto program = [](const std::string& name) {
        if (name.empty() || !QUtf8StringView(name).isValidUtf8()) {
            return false;
        }
        const QString text = QString::fromStdString(name);
        return std::none_of(text.begin(), text.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter;
        });
    };
    for (const std::string& text : edgeTexts()) {
        EXPECT_EQ(jetcopy::nameIsText(text), program(text)) << jetcopy::percentEncoded(text);
    }
}

// A table asked for is found as the program finds it, letter case ignored.
TEST(HelperRules, ATableAskedForIsTheOneTheProgramMeans) {
    const std::pair<const char*, const char*> pairs[] = {{"Order Details", "order details"},
                                                         {"Größe", "GRÖSSE"},
                                                         {"Größe", "grösse"},
                                                         {"ΣΊΣΥΦΟΣ", "σίσυφος"},
                                                         {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
                                                         {"Ärger", "ärger"},
                                                         {"Cafe", "Café"},
                                                         {"Москва", "МОСКВА"},
                                                         {"abc", "abd"},
                                                         {"ǅ", "ǆ"},
                                                         {"İ", "i"},
                                                         {"K", "\u212A"}};
    for (const auto& [a, b] : pairs) {
        EXPECT_EQ(jetcopy::sameName(a, b),
                  QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0)
            << a << " " << b;
    }
    // Each letter beside its upper and lower case, as the program makes them.
    int differ = 0;
    for (char32_t c = 0x41; c < 0x2D00; ++c) {
        const QString letter = QString::fromUcs4(&c, 1);
        for (const QString& other : {letter.toUpper(), letter.toLower()}) {
            const bool program = letter.compare(other, Qt::CaseInsensitive) == 0;
            if (jetcopy::sameName(letter.toStdString(), other.toStdString()) != program) {
                ++differ;
                ADD_FAILURE() << std::hex << uint32_t(c) << " " << letter.toStdString() << " "
                              << other.toStdString();
            }
        }
    }
    EXPECT_EQ(differ, 0);
}
