/*
 * Tests output::writeRows and output::writeFile, which either feed rows from a RowWalk through a
 * RowWriter or let a fill function write a file by its path, and then replace a target file only
 * when the output is finished. The fixture seeds the target with "old\n" at mode 0640. Each test
 * can then check that a failure or a discarded Stop leaves that content and no extra file, and
 * that success replaces it whole with its permissions kept. CountingWalk, CellsWalk and
 * OffThreadWalk act as sources, and LineWriter writes one line per row and can throw. The options'
 * progress, stopRequested, onStop and displayPath hooks are traced to show when and on which
 * thread the pipeline calls them.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include "platform/base/AppError.h"
#include "platform/output/HtmlTableWriter.h"
#include "platform/output/OutputPipeline.h"
#include "platform/output/RowWalk.h"
#include "platform/output/RowWriter.h"
#include "support/QStringPrinter.h"

namespace {

using output::OutputResult;

// Rows "r0".."r<n-1>"; stops as its visitor asks.
class CountingWalk : public output::RowWalk {
  public:
    explicit CountingWalk(qint64 rows) : m_rows(rows) {}
    // A single column "N" under the title "T", so LineWriter's first line reads "begin T".
    output::OutputTable table() const override { return {QStringLiteral("T"), {{"N"}}}; }
    // The total equals the rows walked, which is why the last progress call can be expected as (3,
    // 3).
    qint64 rowCount() const override { return m_rows; }
    // Returns false as soon as the visitor declines a row, so a Stop or a failure ends the walk
    // early; true only when every row was handed over.
    bool walk(const Visitor& visit) override {
        for (qint64 r = 0; r < m_rows; ++r) {
            if (!visit({QStringLiteral("r%1").arg(r)})) {
                return false;
            }
        }
        return true;
    }

  private:
    qint64 m_rows;
};

// One line per call; throws at row `failAt` when set.
class LineWriter : public output::RowWriter {
  public:
    // Zero-based index, counted over this writer's whole life, of the row whose write throws; -1
    // never matches because the counter starts at 0 and only grows.
    qint64 failAt = -1;
    QByteArray padding;  // written with every row, to make a file large

    void begin(QIODevice& out, const output::OutputTable& table) override {
        out.write("begin " + table.title.toUtf8() + "\n");
    }
    void row(QIODevice& out, const output::OutputRow& cells) override {
        // The post-increment compares the count before this row: failAt 0 throws on the first row,
        // 1 on the second. The counter is never reset, so a writer reused for several outputs
        // keeps counting across them.
        if (m_rows++ == failAt) {
            throw AppError(err::InvalidArgument, QStringLiteral("too wide"));
        }
        out.write(cells.at(0).toString().toUtf8() + padding + "\n");
    }
    void end(QIODevice& out) override { out.write("end\n"); }

  private:
    // Rows seen by row() across every output this writer took part in.
    qint64 m_rows = 0;
};

class OutputPipeline : public ::testing::Test {
  protected:
    // Owner read/write plus group read gives mode 0640. This differs from a usual new file's mode,
    // so a test can tell the kept permissions from fresh ones, and "old\n" from new content.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\n");
        old.close();
        ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }

    QString target() const { return m_dir.filePath(QStringLiteral("out.txt")); }
    QByteArray content() const {
        QFile f(target());
        // A missing target reads as "<missing>", so a content check fails with a readable value
        // instead of an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden is included so that a leftover temporary file with a dot name would also show up.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(OutputPipeline, ReplacesTheTargetWholeKeepingItsPermissions) {
    CountingWalk walk(3);
    LineWriter writer;
    std::vector<std::pair<qint64, qint64>> progress;
    output::OutputOptions options;
    options.progress = [&](qint64 done, qint64 total) { progress.emplace_back(done, total); };
    const OutputResult result = output::writeRows(target(), walk, writer, options);
    // On failure, prints the error's text instead of only "false".
    ASSERT_TRUE(result.written()) << (result.error ? result.error->what() : "");
    EXPECT_EQ(result.rows, 3);
    EXPECT_EQ(content(), "begin T\nr0\nr1\nr2\nend\n");
    EXPECT_EQ(files(), QStringList{"out.txt"}) << "no temporary file left";
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(target()).constData(), &info), 0);
    // The 0640 set in SetUp survived the replacement.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_FALSE(progress.empty());
    // The last progress report gives done equal to the total.
    EXPECT_EQ(progress.back(), std::make_pair(qint64(3), qint64(3)));

    // Through a link, the file it names is replaced and the link stays.
    const QString link = m_dir.filePath(QStringLiteral("link.txt"));
    // A symbolic link to the target; writing through it must replace the file it points to and
    // keep the link itself.
    ASSERT_TRUE(QFile::link(target(), link));
    CountingWalk one(1);
    // The writer is reused; its row counter keeps running, but with failAt at -1 that never
    // throws.
    ASSERT_TRUE(output::writeRows(link, one, writer).written());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(content(), "begin T\nr0\nend\n");

    // A new file gets the user's usual permissions, not a private temporary file's.
    const QString fresh = m_dir.filePath(QStringLiteral("new.txt"));
    ASSERT_TRUE(output::writeRows(fresh, walk, writer).written());
    // umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(stat(QFile::encodeName(fresh).constData(), &info), 0);
    // For example, with a mask of 022 the new file is expected at 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
}

TEST_F(OutputPipeline, FailureOrDiscardedStopLeavesTheOldFile) {
    struct Case {
        const char* name;
        qint64 failAt;
        qint64 stopAfter;
        OutputResult::Outcome outcome;
    };
    const Case cases[] = {
        {"writer fails", 1, -1, OutputResult::Outcome::Failed},
        {"stopped", -1, 2, OutputResult::Outcome::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five rows with each failure injected part-way, so anything written before it must not
        // reach the target.
        CountingWalk walk(5);
        LineWriter writer;
        // In the first case failAt 1 throws on the second row, after "begin T" and "r0" were
        // already written.
        writer.failAt = c.failAt;
        qint64 asked = 0;
        output::OutputOptions options;
        // The counter only advances while a stop is planned. With stopAfter 2 the first two calls
        // answer no and the third yes; with -1 it never stops. With the default onStop the rows
        // are discarded.
        options.stopRequested = [&] { return c.stopAfter >= 0 && asked++ >= c.stopAfter; };
        const OutputResult result = output::writeRows(target(), walk, writer, options);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(content(), "old\n");
        EXPECT_EQ(files(), QStringList{"out.txt"});
    }
}

// A file filled by name: committed with its permissions kept when fill gives rows, and the
// old file kept when it gives up or fails.
TEST_F(OutputPipeline, FileFilledByNameReplacesTheTargetOnlyWhenFilled) {
    // Builds a fill that writes "filled\n" to the path it is handed, then throws or returns the
    // row count. Because the target still reads "old\n" after a failure, that path is not the
    // target itself.
    const auto fillWith = [](std::optional<qint64> rows, bool fail) {
        return [rows, fail](const QString& path,
                            const output::OutputOptions&) -> std::optional<qint64> {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("filled\n");
            f.close();
            if (fail) {
                throw AppError(err::ProviderFailure, QStringLiteral("engine failed"));
            }
            return rows;
        };
    };
    // A fill that returns no count reads as Stopped.
    EXPECT_EQ(output::writeFile(target(), fillWith(std::nullopt, false)).outcome,
              OutputResult::Outcome::Stopped);
    // A fill that throws AppError fails the output with the thrown error, and its text is kept as
    // the description.
    const OutputResult failed = output::writeFile(target(), fillWith(2, true));
    EXPECT_EQ(failed.outcome, OutputResult::Outcome::Failed);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->description(), QStringLiteral("engine failed"));
    EXPECT_EQ(content(), "old\n");
    EXPECT_EQ(files(), QStringList{"out.txt"});

    // Only a returned count commits. The filled file then replaces the target, reports 2 rows and
    // takes on the target's 0640 mode.
    const OutputResult written = output::writeFile(target(), fillWith(2, false));
    ASSERT_TRUE(written.written());
    EXPECT_EQ(written.rows, 2);
    EXPECT_EQ(content(), "filled\n");
    EXPECT_EQ(files(), QStringList{"out.txt"});
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(target()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// The fill runs off the calling thread (the window's, whose events run meanwhile), and sees
// the Stop asked there.
TEST_F(OutputPipeline, FileFillRunsOffTheCallingThreadAndSeesStop) {
    // Run once without a Stop and once with one, so that stopSeen must follow the caller's answer
    // both ways.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        output::OutputOptions options;
        options.stopRequested = [stop] { return stop; };
        bool offThread = false;
        bool stopSeen = false;
        const OutputResult result = output::writeFile(
            target(),
            [&](const QString&, const output::OutputOptions& paced) -> std::optional<qint64> {
                // qApp->thread() is the thread the application object lives on, which is the
                // test's own thread here.
                offThread = QThread::currentThread() != qApp->thread();
                // The fill receives its own options. Their stopRequested must exist and give the
                // caller's answer.
                stopSeen = paced.stopRequested && paced.stopRequested();
                // Returning no count when the Stop is seen is what makes the second run end as
                // Stopped.
                return stopSeen ? std::nullopt : std::optional<qint64>(1);
            },
            options);
        EXPECT_TRUE(offThread);
        EXPECT_EQ(stopSeen, stop);
        EXPECT_EQ(result.outcome,
                  stop ? OutputResult::Outcome::Stopped : OutputResult::Outcome::Written);
    }
}

TEST_F(OutputPipeline, WriterErrorIsTheMessage) {
    CountingWalk walk(5);
    LineWriter writer;
    // failAt 0 throws on the first row, so the number and text the writer threw must reach
    // result.error unchanged.
    writer.failAt = 0;
    const OutputResult result = output::writeRows(target(), walk, writer);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->number(), err::InvalidArgument);
    EXPECT_EQ(result.error->description(), QStringLiteral("too wide"));
}

TEST_F(OutputPipeline, StopThatKeepsRowsEndsAndCommitsThem) {
    CountingWalk walk(5);
    LineWriter writer;
    qint64 asked = 0;
    output::OutputOptions options;
    options.onStop = output::OnStop::KeepRows;
    // Calls 0 and 1 answer no and call 2 answers yes. The test expects two rows, then the end
    // line, and a committed file, because KeepRows is set.
    options.stopRequested = [&] { return asked++ == 2; };
    const OutputResult result = output::writeRows(target(), walk, writer, options);
    EXPECT_EQ(result.outcome, OutputResult::Outcome::Stopped);
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(content(), "begin T\nr0\nr1\nend\n");
}

TEST_F(OutputPipeline, UnwritableTargetsNameThePathTheUserGave) {
    QFile plain(m_dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    struct Case {
        QString hostPath;
        long number;
    };
    // A folder that does not exist and a path under a plain file both give PathNotFound. The
    // temporary folder itself, which cannot be replaced by a file, gives PathFileAccess.
    const Case cases[] = {
        {m_dir.filePath(QStringLiteral("missing/out.txt")), err::PathNotFound},
        {m_dir.filePath(QStringLiteral("plain/out.txt")), err::PathNotFound},
        {m_dir.path(), err::PathFileAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostPath.toStdString());
        CountingWalk walk(1);
        LineWriter writer;
        output::OutputOptions options;
        // The name as the user gave it, in a form unlike the host path, so the message can be
        // checked to use this name rather than c.hostPath.
        options.displayPath = QStringLiteral("D:\\Out\\T.htm");
        const OutputResult result = output::writeRows(c.hostPath, walk, writer, options);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->number(), c.number);
        EXPECT_TRUE(result.error->description().startsWith(
            QStringLiteral("Cannot write 'D:\\Out\\T.htm': ")))
            << result.error->description().toStdString();
    }
}

// A full disk, made through the file-size limit: the failure is reported, never "written".
TEST_F(OutputPipeline, FullDiskFailsAndKeepsTheOldFile) {
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Passing the file-size limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // makes the write return an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // 64 KiB. Each row is about 105 bytes ("r" plus up to 4 digits, 100 padding bytes and a
    // newline), so the limit is hit near row 620 of 10000.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    CountingWalk walk(10000);
    LineWriter writer;
    writer.padding = QByteArray(100, 'x');
    const OutputResult result = output::writeRows(target(), walk, writer);
    // The limit and the handler are restored right after the write and before any check, so a
    // failing expectation cannot leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(result.outcome, OutputResult::Outcome::Failed);
    EXPECT_LT(result.rows, 10000) << "stopped at the failure, not at the end";
    EXPECT_EQ(content(), "old\n");
    EXPECT_EQ(files(), QStringList{"out.txt"});
}

namespace {

// The same cells as texts or as values.
class CellsWalk : public output::RowWalk {
  public:
    CellsWalk(QStringList cells, bool texts) : m_cells(std::move(cells)), m_texts(texts) {}
    output::OutputTable table() const override {
        // The title holds markup so that its escaping in <title> can be checked. Column B is
        // right-aligned, which the writer must show as align="right".
        return {QStringLiteral("T <1>"), {{"A"}, {"B", 0, 0, Qt::AlignRight}}};
    }
    qint64 rowCount() const override { return m_cells.size(); }
    bool walk(const Visitor& visit) override {
        for (const QString& cell : m_cells) {
            // Each row is the case's cell followed by "x" in the right-aligned column.
            if (!visit({cell, QStringLiteral("x")})) {
                return false;
            }
        }
        return true;
    }
    // The visited cells are the same either way; the flag only selects which input path the writer
    // uses, and both must give the same page.
    bool hasTextRows() const override { return m_texts; }

  private:
    QStringList m_cells;
    bool m_texts;
};

}  // namespace

// An HTML cell: markup escaped, a line end as <br>, an empty cell as a blank, letters outside
// ASCII kept, a character a page cannot hold as U+FFFD and counted; alike from values and from
// a walk of texts (bytes).
TEST_F(OutputPipeline, HtmlCellsAreEscapedByOneRule) {
    // Each cell is paired with its exact expected HTML. A lone \r, a tab and a single quote stay
    // as they are. Only the bell character and U+FFFE become U+FFFD, which gives the count of 2
    // checked below.
    const struct {
        QString cell;
        QByteArray html;
    } cases[] = {
        {QStringLiteral("plain 1,234"), "plain 1,234"},
        {QString(), "&nbsp;"},
        {QStringLiteral("a & <b> \"c\" 'd'"), "a &amp; &lt;b&gt; &quot;c&quot; 'd'"},
        {QStringLiteral("two\r\nlines\nthree\rfour"), "two<br>lines<br>three\rfour"},
        {QStringLiteral("tab\there"), "tab\there"},
        {QStringLiteral("\"\"\""), "&quot;&quot;&quot;"},
        {QString::fromUtf8("Café Zürich \U0001D11E"), "Café Zürich \U0001D11E"},
        {QStringLiteral("bell\x07"), "bell\uFFFD"},
        {QString::fromUtf16(u"not\uFFFE"), "not\uFFFD"},
    };
    QStringList cells;
    QByteArray rows;
    for (const auto& c : cases) {
        cells << c.cell;
        // Builds the expected table body, one <tr> per case in order.
        rows += "<tr><td>" + c.html + "</td><td align=\"right\">x</td></tr>\n";
    }
    for (const bool texts : {false, true}) {
        CellsWalk walk(cells, texts);
        // A new writer for each pass, so replacedChars counts only that pass.
        output::HtmlTableWriter writer;
        ASSERT_TRUE(output::writeRows(target(), walk, writer).written());
        const QByteArray page = content();
        EXPECT_TRUE(page.contains("<title>T &lt;1&gt;</title>")) << page.toStdString();
        EXPECT_TRUE(page.contains("<tr><th>A</th><th>B</th></tr>\n" + rows + "</table>"))
            << (texts ? "texts: " : "values: ") << page.toStdString();
        EXPECT_EQ(writer.replacedChars(), 2) << (texts ? "texts" : "values");
    }
}

namespace {

// Rows "r0".. until its visitor stops it, read where the output runs: the threads they were
// read on, and, from row 10 on, only once the thread that started the output has answered a
// timer of its own (it runs its events while the rows are read).
class OffThreadWalk : public output::RowWalk {
  public:
    // Atomic because the caller's timer sets it while the walk's thread polls it.
    std::atomic<bool> answered{false};
    // Rows handed out so far. It is read by stopRequested on the calling thread while the walk
    // updates it on its own.
    std::atomic<qint64> read{0};
    // Filled only on the walk's thread, and read only after writeRows has returned.
    std::set<std::thread::id> threads;

    output::OutputTable table() const override { return {QStringLiteral("T"), {{"N"}}}; }
    // A count of -1 gives no total in advance.
    qint64 rowCount() const override { return -1; }
    bool runsOffThread() const override { return true; }
    bool walk(const Visitor& visit) override {
        // The loop has no end of its own; only a visitor that declines a row ends it.
        for (qint64 r = 0;; ++r) {
            threads.insert(std::this_thread::get_id());
            // At row 10 the walk waits up to 30 s for the caller's timer. That timer fires only if
            // the calling thread runs its events during writeRows, so the check that reads go on
            // past row 10 depends on it.
            if (r == 10) {
                QDeadlineTimer deadline(30000);
                while (!answered.load() && !deadline.hasExpired()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            read.store(r + 1);
            if (!visit({QStringLiteral("r%1").arg(r)})) {
                return false;
            }
        }
    }
};

}  // namespace

// A walk that may run off the window's thread is read on a thread of its own while the calling
// thread runs its events; progress and Stop are asked on the calling thread, and a Stop made
// there ends the output with the rows written kept.
TEST_F(OutputPipeline, AWalkThatMayRunOffTheThreadIsReadOnAThreadOfItsOwn) {
    OffThreadWalk walk;
    LineWriter writer;
    const std::thread::id caller = std::this_thread::get_id();
    // Queued with no delay on this thread; it runs only when this thread next handles its events.
    QTimer::singleShot(0, [&] { walk.answered = true; });
    std::set<std::thread::id> asking;
    output::OutputOptions options;
    options.onStop = output::OnStop::KeepRows;
    options.progress = [&](qint64, qint64) { asking.insert(std::this_thread::get_id()); };
    // Records the asking thread. It answers yes once more than 10 rows were read, past the wait at
    // row 10.
    options.stopRequested = [&] {
        asking.insert(std::this_thread::get_id());
        return walk.read.load() > 10;
    };
    const OutputResult result = output::writeRows(target(), walk, writer, options);
    EXPECT_EQ(result.outcome, OutputResult::Outcome::Stopped);
    // At least the ten rows before the wait must be kept.
    ASSERT_GE(result.rows, 10);
    EXPECT_EQ(walk.threads.size(), 1u);
    EXPECT_EQ(walk.threads.count(caller), 0u);
    EXPECT_EQ(asking, std::set<std::thread::id>{caller});
    // The kept file must hold exactly the reported rows in order, then the end line that KeepRows
    // writes.
    QByteArray expected = "begin T\n";
    for (qint64 r = 0; r < result.rows; ++r) {
        expected += "r" + QByteArray::number(r) + "\n";
    }
    EXPECT_EQ(content(), expected + "end\n");
}
