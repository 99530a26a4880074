/*
 * Exercises GetDocPath, which turns a help-database query into a document path, a single text
 * value or a not-found page. The fixture points the global Auxil and temp folders at fresh
 * temporary directories. It writes the header and footer parts of the not-found page, builds a
 * small database with an HTMLfile index and a footnote table, and opens a read-mode connection on
 * it. The doc helper runs an HtmlFileQuery for a key against a fixed help root, so each test
 * varies only the key and the message. TearDown puts the saved folders back because they are
 * process-wide state that other tests also read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/DictFixture.h"
#include "core/DocPath.h"
#include "core/NotFoundPage.h"
#include "core/Tarvo2002.h"
#include "platform/db/Connection.h"
#include "support/ErrorOf.h"
#include "support/QStringPrinter.h"

namespace {

// An Auxil folder with the page parts, a temporary folder and a help database.
class DocPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_auxil.isValid() && m_temp.isValid());
        // The global folder settings are saved before being overwritten so TearDown can restore
        // them; otherwise later tests would still point at the deleted temporary directories.
        m_savedAuxil = folders().gAuxilDir;
        m_savedTemp = folders().gTempDir;
        // A trailing "/" is added because file names are joined straight onto these folder
        // strings, as in gAuxilDir + "errheader.htm" just below.
        folders().gAuxilDir = m_auxil.path() + QLatin1Char('/');
        folders().gTempDir = m_temp.path() + QLatin1Char('/');
        // These two parts wrap the message of the not-found page; the third test deletes them to
        // check the page without them.
        write(folders().gAuxilDir + QStringLiteral("errheader.htm"), "<html><body><p>");
        write(folders().gAuxilDir + QStringLiteral("errfooter.htm"), "</p></body></html>");
        const QString db = m_auxil.filePath(QStringLiteral("HelpFile.mdb"));
        // The HTMLfile rows cover a named folder, an empty folder, a null folder and a folder that
        // already ends in a backslash. The first footnote row writes a doubled backslash in the
        // statement, and the second test expects one backslash back; the second row holds a null
        // text.
        dictfixture::makeDb(
            db,
            {QStringLiteral("create table HTMLfile (idxname text, dirname text, filename text)"),
             QStringLiteral("insert into HTMLfile values ('About2002', 'about', 'a.htm')"),
             QStringLiteral("insert into HTMLfile values ('Flat', '', 'flat.htm')"),
             QStringLiteral("insert into HTMLfile values ('Flat2', null, 'flat2.htm')"),
             QStringLiteral("insert into HTMLfile values ('Slash', 'sub\\', 's.htm')"),
             QStringLiteral("create table footnote (prodline text, lngtext text)"),
             QStringLiteral("insert into footnote values ('1', 'Text with \\\\ twice')"),
             QStringLiteral("insert into footnote values ('2', null)")});
        // Read mode is enough because GetDocPath only selects; the shared connection is stored in
        // m_conn, the DDConnection that GetDocPath takes.
        m_conn = std::make_shared<db::Connection>();
        m_conn->setMode(db::ConnectMode::Read);
        m_conn->open(QStringLiteral("Data Source=") + db);
    }
    void TearDown() override {
        folders().gAuxilDir = m_savedAuxil;
        folders().gTempDir = m_savedTemp;
    }

    static void write(const QString& path, const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The message defaults to "About". The third test shows that a message of "Programme VL00"
    // takes a different route for a missing key.
    QString doc(const QString& key, const QString& message = QStringLiteral("About")) const {
        // The help root ends in a backslash. The first test shows the folder and file are appended
        // with one backslash between them, e.g. "about" and "a.htm" give
        // X:\Help\Program\about\a.htm.
        return GetDocPath(HtmlFileQuery(key), m_conn, QStringLiteral("X:\\Help\\Program\\"),
                          message);
    }

    QTemporaryDir m_auxil;
    QTemporaryDir m_temp;
    QString m_savedAuxil;
    QString m_savedTemp;
    DDConnection m_conn;
};

}  // namespace

// An empty folder and a null folder both give root plus file name, and a folder already ending in
// "\" is not doubled. A found document writes no not-found page.
TEST_F(DocPathTest, ListedDocumentsGiveFolderAndFile) {
    EXPECT_EQ(doc(QStringLiteral("About2002")), QStringLiteral("X:\\Help\\Program\\about\\a.htm"));
    EXPECT_EQ(doc(QStringLiteral("Flat")), QStringLiteral("X:\\Help\\Program\\flat.htm"));
    EXPECT_EQ(doc(QStringLiteral("Flat2")), QStringLiteral("X:\\Help\\Program\\flat2.htm"));
    EXPECT_EQ(doc(QStringLiteral("Slash")), QStringLiteral("X:\\Help\\Program\\sub\\s.htm"));
    EXPECT_FALSE(QFile::exists(NotFoundPagePath()));
}

// With one selected column, the column's value comes back instead of a path, and a null value
// gives an empty string.
TEST_F(DocPathTest, OneColumnQueriesGiveTheTextItself) {
    const auto text = [&](const char* line) {
        return GetDocPath(
            QStringLiteral("select lngtext from footnote where prodline = '%1'").arg(line), m_conn,
            QString(), QStringLiteral("none"));
    };
    EXPECT_EQ(text("1"), QStringLiteral("Text with \\ twice"));
    EXPECT_EQ(text("2"), QString());
    // A condition holding a comma is still a one-column query.
    EXPECT_EQ(GetDocPath(QStringLiteral("select lngtext from footnote where prodline in ('1','x')"),
                         m_conn, QString(), QStringLiteral("none")),
              QStringLiteral("Text with \\ twice"));
}

// Each missing key rewrites notfound.htm, so only the second message remains. It is HTML-escaped
// and preceded by an anchor named notfound-message between the header and footer. The key
// "O'Brien" with its apostrophe still ends at the not-found page instead of failing.
TEST_F(DocPathTest, MissingDocumentsGiveAFreshEscapedNotFoundPage) {
    EXPECT_EQ(doc(QStringLiteral("Gone"), QStringLiteral("First <b>missing</b>")),
              NotFoundPagePath());
    EXPECT_EQ(doc(QStringLiteral("O'Brien"), QStringLiteral("Tom & <script>x</script>")),
              NotFoundPagePath());
    const QString page = read(m_temp.filePath(QStringLiteral("notfound.htm")));
    EXPECT_EQ(page, QStringLiteral("<html><body><p><a name=\"notfound-message\"></a>Tom &amp; "
                                   "&lt;script&gt;x&lt;/script&gt;</p></body></html>"));

    // A missing key of the default programme gives the blank page and writes nothing.
    QFile::remove(m_temp.filePath(QStringLiteral("notfound.htm")));
    // With the message "Programme VL00" the result is Blank.htm in the Auxil folder and no file is
    // written, which is why the page was removed first.
    EXPECT_EQ(doc(QStringLiteral("Gone"), QStringLiteral("Programme VL00")),
              folders().gAuxilDir + QStringLiteral("Blank.htm"));
    EXPECT_FALSE(QFile::exists(m_temp.filePath(QStringLiteral("notfound.htm"))));

    // Without the page parts the page holds the message alone.
    QFile::remove(folders().gAuxilDir + QStringLiteral("errheader.htm"));
    QFile::remove(folders().gAuxilDir + QStringLiteral("errfooter.htm"));
    // With both parts removed, WriteNotFoundPage writes only the anchor followed by the message.
    WriteNotFoundPage(QStringLiteral("alone"));
    EXPECT_EQ(read(m_temp.filePath(QStringLiteral("notfound.htm"))),
              QStringLiteral("<a name=\"notfound-message\"></a>alone"));
}

// A bad query is not turned into a not-found page. errorOf catches what GetDocPath raises and
// returns its nonzero number.
TEST_F(DocPathTest, AFailingQueryReachesTheCaller) {
    EXPECT_NE(errorOf([&] {
                  GetDocPath(QStringLiteral("select nothing from nowhere"), m_conn, QString(),
                             QStringLiteral("x"));
              }),
              0);
}
