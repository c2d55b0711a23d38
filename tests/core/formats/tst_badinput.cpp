// Hostile and broken inputs, one row each, with the answer expected: statement files, numbers,
// dates and times of the analyses, files that are not files, history files, the settings file.
#include "analysis/sessionstatistics.h"
#include "analysis/weekdayresults.h"
#include "formats/importmemory.h"
#include "formats/statementimport.h"
#include "historyfixture.h"
#include "quotes/historyreader.h"
#include "quotes/quotechart.h"
#include "settingsfile.h"
#include "statement/tradereadout.h"
#include "tempfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

// Each private slot is a QTest function, and each _data slot feeds rows to its namesake.
class TestBadInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementFiles_data();
    void statementFiles();
    void hundredMegabyteLine_data();
    void hundredMegabyteLine();
    void notAFile_data();
    void notAFile();
    void tooLargeForMemory_data();
    void tooLargeForMemory();
    void reportTooLargeForMemory_data();
    void reportTooLargeForMemory();
    void memoryMessage();
    void profitNumbers_data();
    void profitNumbers();
    void sumsPastTheLargestDouble();
    void datesAndTimes_data();
    void datesAndTimes();
    void historyFiles_data();
    void historyFiles();
    void settingsFiles_data();
    void settingsFiles();

private:
    /// A one-order statement whose `column` holds `text`.
    static StatementTable oneOrder(Column column, const QString &text);
    // One temporary folder holds every file the tests write. QTemporaryDir removes it and its
    // contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

namespace {

// A header of fourteen fields, each closed by ";", ending with CRLF. Counting from 0, field 13 is
// "Profit".
const QByteArray kHeader =
    "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close Time;Price;Swap;"
    "Profit;\r\n";
// One BUY order laid out like the header, with profit 12.50 in field 13. Other tests copy it and
// swap that text.
const QByteArray kOrder =
    "1001;2010.05.24;10:00:00;BUY;0.10;EURUSD;1.2000;1.1950;1.2100;2010.05.24;12:00:00;1.2100;"
    "0.00;12.50;\r\n";

// Writes each UTF-16 code unit low byte first, after the FF FE mark unless mark is false. Because
// it works on code units, a lone surrogate is written unchanged.
QByteArray utf16le(const std::u16string &text, bool mark = true)
{
    QByteArray out = mark ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const char16_t c : text)
        out.append(char(c & 0xFF)).append(char(c >> 8));
    return out;
}

// Makes the line "0;1;...;count-1;" with no line end, so field i holds the text of i.
QByteArray fields(int count)
{
    QByteArray line;
    for (int i = 0; i < count; ++i)
        line += QByteArray::number(i) + ';';
    return line;
}

// Runs `work` on a thread and waits at most 10 s: an import that blocks (on a pipe without a
// writer) fails the test instead of hanging it. `unblock` is called to free a stuck thread.
template <typename Work, typename Unblock> bool finishesInTime(Work work, Unblock unblock)
{
    // unique_ptr deletes the thread on return. The unlimited wait after unblock makes sure the
    // thread has finished first, since a running QThread must not be destroyed.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    if (thread->wait(10000))
        return true;
    // For a FIFO, opening it for writing gives the blocked reader a writer, so its open returns.
    unblock();
    thread->wait();
    return false;
}

// Returns an empty string when there is no error, for use in QVERIFY2 messages.
QString described(const std::optional<CellError> &error)
{
    return error ? error->describe() : QString();
}

} // namespace

// Imports the header and one order from memory, then overwrites one cell of row 1. A test can thus
// try any text in one column while the rest of the order stays valid.
StatementTable TestBadInput::oneOrder(Column column, const QString &text)
{
    // The bytes go into a LargeArray built by a lambda called on the spot. value() assumes these
    // fixed bytes always import.
    StatementTable table = ImportStatementBytes([] {
                               LargeArray<char> bytes;
                               const QByteArray all = kHeader + kOrder;
                               bytes.append(all.constData(), size_t(all.size()));
                               return bytes;
                           }())
                               .table.value();
    table.setCell(1, int(column), text);
    return table;
}

// A non-empty error fragment marks an expected refusal. Otherwise rows counts the header row, and
// row, column and text name one cell to check.
void TestBadInput::statementFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error"); // a fragment of the refusal; empty when imported
    QTest::addColumn<int>("rows");      // table rows, the header's included
    QTest::addColumn<int>("row");       // a cell to look at
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty file") << QByteArray() << QStringLiteral("файл пуст") << 0 << 0 << 0
                                << QString();
    // A UTF-8 byte-order mark with nothing after it counts as an empty file.
    QTest::newRow("byte-order mark only")
        << QByteArray("\xEF\xBB\xBF") << QStringLiteral("файл пуст") << 0 << 0 << 0 << QString();
    // A header-only file gives one row, whose cell (0, 13) reads Profit.
    QTest::newRow("header only") << kHeader << QString() << 1 << 0 << 13
                                 << QStringLiteral("Profit");
    QTest::newRow("blank lines only")
        << QByteArray(" \r\n\t\n\n  \r") << "только пустые строки" << 0 << 0 << 0 << QString();
    QTest::newRow("binary garbage: a picture")
        << QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000010000000100806000000"
                               "1ff3ff613b") // the start of a PNG picture
        << "нулевые байты" << 0 << 0 << 0 << QString();
    // Without zero bytes the garbage passes that check and is refused for lacking the separator
    // instead.
    QTest::newRow("binary garbage without zero bytes")
        << QByteArray("\x80\x81\xfe\xfd\xc3\x28\xa0\xa1\r\n\xe2\x82\n\xf0\x28\x8c\xbc")
        << "разделителя «;»" << 0 << 0 << 0 << QString();
    QTest::newRow("text without separators") << QByteArray("Dear customer,\nplease find attached\n")
                                             << "разделителя «;»" << 0 << 0 << 0 << QString();
    // The explicit length 19 keeps the NUL inside the QByteArray. A NUL within the first lines
    // gets the file refused.
    QTest::newRow("NUL inside a field of the first lines")
        << kHeader + QByteArray("1001;2010\0.05.24;\r\n", 19) << "нулевые байты" << 0 << 0 << 0
        << QString();
    // The header and ten orders come first, so a NUL on the twelfth line is kept in its cell. That
    // gives 12 rows, with x, NUL, y in row 11, column 1.
    QTest::newRow("NUL inside a field further on")
        << kHeader + kOrder.repeated(10) + QByteArray("1011;x\0y;\r\n", 11) << QString() << 12 << 11
        << 1 << QString::fromUtf8("x\0y", 3);
    // The trailing odd byte is dropped, and both lines still read.
    QTest::newRow("odd-length UTF-16")
        << utf16le(u"h;\n1;x;") + 'A' << QString() << 2 << 1 << 1 << QStringLiteral("x");
    // Without its mark, the UTF-16 text is still recognised and decoded.
    QTest::newRow("UTF-16 without its mark")
        << utf16le(u"h;\n1;Евро;", false) << QString() << 2 << 1 << 1 << QStringLiteral("Евро");
    // A lone high surrogate becomes "?" in cell (1, 0).
    QTest::newRow("lone surrogate in UTF-16")
        << utf16le(std::u16string(u"h;\n") + char16_t(0xD800) + u";x;") << QString() << 2 << 1 << 0
        << QStringLiteral("?");
    // The bytes fail UTF-8 validation, so they are decoded as Windows-1251 into the expected cell
    // text.
    QTest::newRow("surrogate encoded in UTF-8") // not UTF-8, so read as Windows-1251
        << QByteArray("h;\n\xED\xA0\x80;x;\n") << QString() << 2 << 1 << 0
        << QStringLiteral("н\u00A0Ђ");
    // The data row's bytes are not valid UTF-8, so the file is read as Windows-1251 and the cell
    // gets the expected word.
    QTest::newRow("invalid UTF-8 mixed with Windows-1251")
        << QByteArray("Тикет;\n1;\xC5\xE2\xF0\xEE;\n") << QString() << 2 << 1 << 1
        << QStringLiteral("Евро");
    // A line of only 13 fields leaves field 13 missing, and it reads as empty.
    QTest::newRow("13 fields") << kHeader + fields(13) << QString() << 2 << 1 << 13 << QString();
    // Fields past the header's fourteen are dropped, so field 13 still holds "13".
    QTest::newRow("15 fields, the 15th dropped")
        << kHeader + fields(15) << QString() << 2 << 1 << 13 << QStringLiteral("13");
    QTest::newRow("40 fields") << kHeader + fields(40) << QString() << 2 << 1 << 13
                               << QStringLiteral("13");
}

void TestBadInput::statementFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    // WriteTempFile puts the bytes into m_dir and returns the path.
    const ImportResult result = ImportStatement(WriteTempFile(m_dir, bytes));
    // Refused for its content, or read: the batch report skips the first and reads the second.
    QCOMPARE(result.notStatement, !error.isEmpty());
    if (!error.isEmpty()) {
        QVERIFY(!result.table);
        // The refusal must contain the row's fragment and start with the prefix shared by all
        // refusals.
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        QVERIFY2(result.error.startsWith(QStringLiteral("это не выписка")),
                 qPrintable(result.error));
        return;
    }
    QVERIFY2(result.table, qPrintable(result.error));
    QCOMPARE(result.table->rowCount(), rows);
    QCOMPARE(result.table->cell(row, column), text);
    // Every analysis gets a result or an error naming a cell, never a crash.
    const StatisticsResult statistics =
        CalculateSessionStatistics(*result.table, StatisticsSettings());
    if (statistics.error)
        QVERIFY(statistics.error->row >= 0);
}

void TestBadInput::hundredMegabyteLine_data()
{
    QTest::addColumn<bool>("separatorFirst");
    QTest::newRow("one field of 100 MB") << true;
    QTest::newRow("100 MB without a separator") << false;
}

void TestBadInput::hundredMegabyteLine()
{
    QFETCH(bool, separatorFirst);
    // 100 blocks of 1,000,000 bytes each.
    const qsizetype length = 100 * 1000 * 1000;
    const QString path = m_dir.filePath(QStringLiteral("long.csv"));
    {
        // The enclosing block closes the QFile before the import, so all bytes are on disk.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With separatorFirst the file is the header line "h;", then one 100 MB field closed by
        // ";", then "tail".
        if (separatorFirst)
            file.write("h;\n");
        const QByteArray block(1000 * 1000, 'x');
        for (int i = 0; i < 100; ++i)
            file.write(block);
        if (separatorFirst)
            file.write(";tail;\n");
    }
    ImportResult result = ImportStatement(path);
    // The file is deleted straight after the import, so 100 MB does not stay on disk for the rest
    // of the run.
    QFile::remove(path);
    if (!separatorFirst) {
        QVERIFY(!result.table);
        QVERIFY2(result.error.contains(QStringLiteral("разделителя")), qPrintable(result.error));
        return;
    }
    QVERIFY2(result.table, qPrintable(result.error));
    QCOMPARE(result.table->rowCount(), 2);
    // cellUtf8 gives the raw bytes, so the 100 MB field's size is checked without building a
    // QString.
    QCOMPARE(result.table->cellUtf8(1, Column::Ticket).size(), size_t(length));
    QCOMPARE(result.table->cell(1, 1), QStringLiteral("tail"));
    const StatisticsResult statistics =
        CalculateSessionStatistics(*result.table, StatisticsSettings());
    // The row with the 100 MB ticket has no valid fields for the statistics, which fail on row 1.
    QVERIFY(statistics.error);
    QCOMPARE(statistics.error->row, 1);
}

// notStatement separates something refused for what it is from a file that could not be read.
void TestBadInput::notAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");     // a fragment of the message
    QTest::addColumn<bool>("notStatement"); // refused for what it is, not for failing to be read
    QTest::newRow("a directory") << "directory"
                                 << "папка" << true;
    QTest::newRow("a FIFO") << "fifo"
                            << "не обычный файл" << true;
    QTest::newRow("an unreadable file") << "unreadable" << QString() << false;
    QTest::newRow("a missing file") << "missing" << QString() << false;
}

void TestBadInput::notAFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QFETCH(bool, notStatement);
    QString path = m_dir.filePath(kind);
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir(m_dir.path()).mkpath(kind));
    } else if (kind == QLatin1String("fifo")) {
        // A FIFO with no writer would block an open for reading; finishesInTime guards against
        // that.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("unreadable")) {
        // Root reads files regardless of permissions, so the test cannot make one unreadable.
        if (::geteuid() == 0)
            QSKIP("permissions don't stop root from reading");
        path = WriteTempFile(m_dir, kHeader + kOrder, kind);
        // Clearing every permission bit makes the file unreadable to its owner.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    ImportResult result;
    // The unblock lambda runs only if the import is still going after 10 seconds.
    const bool finished = finishesInTime([&] { result = ImportStatement(path); },
                                         [&] { QFile(path).open(QIODevice::WriteOnly); });
    QVERIFY2(finished, "the import waited for a writer");
    QVERIFY(!result.table);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.notStatement, notStatement);
    // Only the directory and FIFO rows give a fragment to look for.
    if (!error.isEmpty())
        QVERIFY2(result.error.contains(error), qPrintable(result.error));

    // The history reader neither waits on it.
    HistoryReader reader;
    bool opened = true;
    // The same 10-second guard applies to the history reader.
    QVERIFY(finishesInTime([&] { opened = reader.open(path); },
                           [&] { QFile(path).open(QIODevice::WriteOnly); }));
    QVERIFY(!opened);
}

// need is the smallest availableMemory that is accepted. One byte less must give a message
// containing the refusal fragment.
void TestBadInput::tooLargeForMemory_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("need");     // the least memory the import goes ahead with
    QTest::addColumn<QString>("refusal"); // a fragment of the message with a byte less
    const QByteArray semicolon = kHeader + kOrder.repeated(100);
    // A semicolon file is held whole, and the import asks for three times its size.
    QTest::newRow("semicolon file, read whole")
        << semicolon << 3 * qint64(semicolon.size()) << QStringLiteral("втрое больше");

    // An HTML statement of 100 trades and a deposit whose comment is `comment`.
    auto html = [](const QByteArray &meta, const QByteArray &comment) {
        // One closed buy trade row of the HTML statement, repeated 100 times after the deposit
        // row.
        const QByteArray trade =
            "<tr><td>1001</td><td>2010.05.24 10:00:00</td><td>buy</td><td>0.10</td>"
            "<td>eurusd</td><td>1.2000</td><td>1.1950</td><td>1.2100</td>"
            "<td>2010.05.24 12:00:00</td><td>1.2100</td><td>0.00</td><td>0.00</td><td>0.00</td>"
            "<td>12.50</td></tr>\n";
        // The balance row is a deposit dated before the trades. Its comment text is what the
        // encoding rows vary.
        return "<html><head>" + meta +
               "</head><body><table>\n<tr><td colspan=13>Closed Transactions:</td></tr>\n"
               "<tr><td>7</td><td>2010.05.20 00:00:00</td><td>balance</td><td colspan=10>" +
               comment + "</td><td>1 000.00</td></tr>\n" + trade.repeated(100) +
               "</table></body></html>\n";
    };
    const QByteArray cp1251Comment("\xCF\xEE\xEF\xEE\xEB\xED\xE5\xED\xE8\xE5"); // Пополнение
    const QByteArray utf8 = html("", "Deposit");
    // Only the table it builds and a chunk of the file are held.
    QTest::newRow("HTML in UTF-8, read a chunk at a time")
        << utf8 << qint64(utf8.size() / 2 + utf8.size()) << QStringLiteral("половины");
    const QByteArray declared = html("<meta charset=windows-1251>", cp1251Comment);
    // A declared Windows-1251 file is read whole, so it needs three times its size.
    QTest::newRow("HTML in a declared Windows-1251, read whole")
        << declared << 3 * qint64(declared.size()) << QStringLiteral("втрое больше");
    // Read a chunk at a time until its comment shows it is not UTF-8; then read whole.
    const QByteArray undeclared = html("", cp1251Comment);
    QTest::newRow("HTML in an undeclared Windows-1251, read again whole")
        << undeclared << 3 * qint64(undeclared.size()) << QStringLiteral("втрое больше");
}

void TestBadInput::tooLargeForMemory()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, need);
    QFETCH(QString, refusal);
    const QString path = WriteTempFile(m_dir, content);
    ImportOptions options;
    // One byte under the need must be refused.
    options.availableMemory = need - 1;
    ImportResult result = ImportStatement(path, options);
    QVERIFY(!result.table);
    QVERIFY2(result.error.contains(QStringLiteral("слишком велик")) &&
                 result.error.contains(refusal),
             qPrintable(result.error));
    // A memory refusal is not a refusal as a non-statement.
    QVERIFY(!result.notStatement); // a statement, too large to read here
    options.availableMemory = need;
    result = ImportStatement(path, options);
    QVERIFY2(result.table, qPrintable(result.error));
    // 100 trades plus the header row.
    QCOMPARE(result.table->rowCount(), 101);
}

void TestBadInput::reportTooLargeForMemory_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("need");
    QTest::addColumn<QString>("refusal");
    // The newer terminal's reports are never held whole: what is counted is what is kept of
    // them, a quarter more than the HTML and twelve times the Excel file, which packs its text.
    const qint64 html = QFileInfo(QStringLiteral(TEST_DATA_DIR "/mt5/report-02.html")).size();
    const qint64 excel = QFileInfo(QStringLiteral(TEST_DATA_DIR "/mt5/report-07.xlsx")).size();
    QTest::newRow("HTML report") << "report-02.html" << html + html / 4
                                 << QStringLiteral("отчёта HTML");
    QTest::newRow("Excel report") << "report-07.xlsx" << 12 * excel
                                  << QStringLiteral("отчёта Excel");
}

void TestBadInput::reportTooLargeForMemory()
{
    QFETCH(QString, file);
    QFETCH(qint64, need);
    QFETCH(QString, refusal);
    // The reports are read from the test data folder; nothing is written.
    const QString path = QStringLiteral(TEST_DATA_DIR "/mt5/") + file;
    ImportOptions options;
    options.availableMemory = need - 1;
    ImportResult result = ImportStatement(path, options);
    QVERIFY(!result.table);
    QVERIFY2(result.error.contains(QStringLiteral("слишком велик")) &&
                 result.error.contains(refusal),
             qPrintable(result.error));
    options.availableMemory = need;
    result = ImportStatement(path, options);
    QVERIFY2(result.table, qPrintable(result.error));
}

void TestBadInput::memoryMessage()
{
    const qint64 mib = 1024 * 1024;
    // A need of 3072 MiB against 2048 available gives a message naming both sizes.
    const QString message = CheckImportMemory(3072 * mib, 2048 * mib);
    QVERIFY2(message.contains(QStringLiteral("3072 МБ")) &&
                 message.contains(QStringLiteral("2048 МБ")),
             qPrintable(message));
    // A zero need against zero available is not refused.
    QCOMPARE(CheckImportMemory(0, 0), QString());
    // A large HTML statement read a chunk at a time needs about half its size.
    QCOMPARE(ImportMemoryNeed(1000 * mib, ImportHolding::HtmlInChunks), 500 * mib + mib / 2);
    // 500.5 MiB fits in 600 MiB when the file is read in chunks. Holding the whole 1000 MiB file
    // does not fit, so the same pair is refused.
    QCOMPARE(CheckImportMemory(1000 * mib, 600 * mib, ImportHolding::HtmlInChunks), QString());
    QVERIFY(!CheckImportMemory(1000 * mib, 600 * mib, ImportHolding::WholeFile).isEmpty());
#if defined(Q_OS_LINUX)
    // On Linux the free memory must be readable and positive.
    QVERIFY(AvailableMemory().value_or(0) > 0);
#endif
}

void TestBadInput::profitNumbers_data()
{
    // An empty expected net means the statistics must refuse the Profit cell.
    QTest::addColumn<QString>("profit");
    QTest::addColumn<QString>("net"); // "Итог": empty when the statistics fail on the cell
    QTest::newRow("10,000-digit number") << QString(10000, QLatin1Char('9')) << QString();
    // A value of 5 written with 10,000 characters is still refused, so the text's length is
    // limited, not only its value.
    QTest::newRow("10,000 digits, mostly leading zeros")
        << QString(9999, QLatin1Char('0')) + QLatin1Char('5') << QString();
    // 1e308 is a finite double, and the net is written in exponent form.
    QTest::newRow("1e308") << "1e308"
                           << "1.000000000E+308";
    // 1e309 overflows a double and is refused, as are the nan, inf and hexadecimal rows.
    QTest::newRow("1e309, past the largest double") << "1e309" << QString();
    QTest::newRow("nan") << "nan" << QString();
    QTest::newRow("inf") << "inf" << QString();
    QTest::newRow("0x10") << "0x10" << QString();
    // A leading blank, a bare point at either end and a plus sign are all accepted.
    QTest::newRow("leading blank") << " 5"
                                   << "5.00";
    QTest::newRow("trailing point") << "5."
                                    << "5.00";
    QTest::newRow("leading point") << ".5"
                                   << "0.50";
    QTest::newRow("plus sign") << "+5"
                               << "5.00";
    // -0 counts as a winning trade, and the net prints without a minus sign.
    QTest::newRow("minus zero, a winning 0") << "-0"
                                             << "0.00";
}

void TestBadInput::profitNumbers()
{
    QFETCH(QString, profit);
    QFETCH(QString, net);
    const StatisticsResult result =
        CalculateSessionStatistics(oneOrder(Column::Profit, profit), StatisticsSettings());
    if (net.isEmpty()) {
        QVERIFY(result.error);
        QCOMPARE(result.error->row, 1);
        QCOMPARE(result.error->column, QStringLiteral("Profit"));
        QCOMPARE(result.error->text, profit);
        const QString shown = result.error->describe();
        // The message must stay under 100 characters even for a 10,000-digit cell.
        QVERIFY2(shown.contains(QStringLiteral("не число")) && shown.size() < 100,
                 qPrintable(shown));
        return;
    }
    QVERIFY2(!result.error, qPrintable(described(result.error)));
    QCOMPARE(result.net, net);
    // The single order is counted as winning.
    QCOMPARE(result.winCount, QStringLiteral("1"));
}

void TestBadInput::sumsPastTheLargestDouble()
{
    // Two wins of 1e308 add up past the doubles: the sum and the net say so, the net is not the
    // loss alone.
    const QByteArray win = QByteArray(kOrder).replace("12.50", "1e308");
    // Each QByteArray(kOrder) copy is needed because replace changes the array in place. win and
    // loss differ from kOrder only in their profit.
    const QByteArray loss = QByteArray(kOrder).replace("12.50", "-5.00");
    LargeArray<char> bytes;
    const QByteArray all = kHeader + win + win + loss;
    bytes.append(all.constData(), size_t(all.size()));
    const ImportResult imported = ImportStatementBytes(std::move(bytes));
    QVERIFY(imported.table);
    const StatisticsResult result =
        CalculateSessionStatistics(*imported.table, StatisticsSettings());
    QVERIFY2(!result.error, qPrintable(described(result.error)));
    // 1e308 + 1e308 overflows to infinity, shown as INF. The average INF / 2 is still INF, and INF
    // - 5 stays INF.
    QCOMPARE(result.winSum, QStringLiteral("INF"));
    QCOMPARE(result.winAverage, QStringLiteral("INF"));
    QCOMPARE(result.lossSum, QStringLiteral("-5.00"));
    QCOMPARE(result.net, QStringLiteral("INF"));
}

void TestBadInput::datesAndTimes_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("analysisTakesIt"); // the weekdays (dates) or statistics (times) tab
    // The quote chart reads the cells strictly: a real date, a real clock time.
    QTest::newRow("2023.02.30") << int(Column::OpenDate) << "2023.02.30" << false;
    QTest::newRow("0000.00.00") << int(Column::OpenDate) << "0000.00.00" << false;
    QTest::newRow("2024.02.29, a real date") << int(Column::CloseDate) << "2024.02.29" << true;
    // The sessions only read the hour and minute: 24 h counts as the Asian session.
    QTest::newRow("24:00:00") << int(Column::OpenTime) << "24:00:00" << true;
    QTest::newRow("23:59:60") << int(Column::OpenTime) << "23:59:60" << true;
}

void TestBadInput::datesAndTimes()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, analysisTakesIt);
    const StatementTable table = oneOrder(Column(column), text);
    // Dates go to the weekday analysis and times to the session statistics.
    const bool isDate = column == int(Column::OpenDate) || column == int(Column::CloseDate);
    const std::optional<CellError> analysisError =
        isDate ? CalculateWeekdayResults(table, QLatin1Char('.')).error
               : CalculateSessionStatistics(table, StatisticsSettings()).error;
    if (analysisTakesIt) {
        QVERIFY2(!analysisError, qPrintable(described(analysisError)));
    } else {
        QVERIFY(analysisError);
        QCOMPARE(analysisError->row, 1);
        QCOMPARE(analysisError->column, ColumnName(Column(column)));
    }

    // The cells are checked before the history folder is looked at: a good trade fails on the
    // missing history file (row -1), a bad one on its cell.
    QuoteSettings settings;
    // This folder does not exist, so every chart fails; what the test checks is which check fails
    // first.
    settings.historyFolder = m_dir.filePath(QStringLiteral("no-history"));
    const QuoteChart chart = DrawTrade(SelectTrade(table, 1), settings);
    QVERIFY(chart.error);
    // The four unreal texts of the data rows are listed here again, so a new unreal row must be
    // added to this list too.
    const bool real = text != QLatin1String("2023.02.30") && text != QLatin1String("0000.00.00") &&
                      text != QLatin1String("24:00:00") && text != QLatin1String("23:59:60");
    if (real) {
        QCOMPARE(chart.error->row, -1);
    } else {
        QCOMPARE(chart.error->row, 1);
        QCOMPARE(chart.error->column, ColumnName(Column(column)));
    }
}

void TestBadInput::historyFiles_data()
{
    using namespace historyfixture;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("bars");
    // Five fixture bars starting on 24 May 2010.
    const std::vector<HistoryBar> bars = risingBars(utc(2010, 5, 24), 5, 60);
    std::vector<HistoryBar> unordered = bars;
    // Swapping bars 1 and 3 breaks the time order while keeping the count.
    std::swap(unordered[1], unordered[3]);
    // An unknown version is refused and gives no bars.
    QTest::newRow("version 402") << historyBytes(402, bars) << false << "неизвестная версия 402"
                                 << 0;
    // Chopping 7 bytes tears the last record, which is dropped, so 4 bars remain.
    QTest::newRow("torn last record")
        << historyBytes(401, bars).chopped(7) << true << QString() << 4;
    // Bars out of order still open, and all five are kept.
    QTest::newRow("unordered bars") << historyBytes(400, unordered) << true << QString() << 5;
    // 100 bytes, shorter than the header, open with no bars. Here, as in the other rows without a
    // fragment, the empty error fragment matches any message.
    QTest::newRow("shorter than the header") << QByteArray(100, '\x01') << true << QString() << 0;
}

void TestBadInput::historyFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    QFETCH(QString, error);
    QFETCH(int, bars);
    HistoryReader reader;
    QCOMPARE(reader.open(WriteTempFile(m_dir, bytes)), opens);
    QVERIFY2(reader.errorMessage().contains(error), qPrintable(reader.errorMessage()));
    QCOMPARE(reader.barCount(), qint64(bars));
    // Every bar read has a positive time, so no garbage record shows up.
    for (qint64 i = 0; i < reader.barCount(); ++i)
        QVERIFY(reader.bar(i).time > 0);
    // lowerBound at 02:00 must return an index within [0, barCount] whatever the data.
    const qint64 at = reader.lowerBound(historyfixture::utc(2010, 5, 24, 2));
    QVERIFY(at >= 0 && at <= reader.barCount());
}

void TestBadInput::settingsFiles_data()
{
    QTest::addColumn<QString>("kind");
    // writes tells whether setTerminalPath is expected to succeed.
    QTest::addColumn<bool>("writes");
    QTest::newRow("garbage") << "garbage" << true;
    QTest::newRow("in a read-only folder") << "read-only" << false;
    QTest::newRow("under a file, not a folder") << "under-file" << false;
}

void TestBadInput::settingsFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, writes);
    QString path;
    if (kind == QLatin1String("garbage")) {
        // The explicit length 36 keeps the embedded NUL bytes.
        QByteArray garbage("\x89PNG\r\n\x1a\n\0\0[Terminal\0Path=\xff\xfe\r=\n[]\n==\n", 36);
        path = WriteTempFile(m_dir, garbage, QStringLiteral("garbage.ini"));
    } else if (kind == QLatin1String("read-only")) {
        if (::geteuid() == 0)
            QSKIP("permissions don't stop root from writing");
        const QString folder = m_dir.filePath(QStringLiteral("read-only"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("read-only")));
        // The owner may read and enter the folder but not create files in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        path = folder + QStringLiteral("/veltrano.INI");
    } else {
        // The settings path runs through a regular file as if it were a folder, so nothing can be
        // created there.
        path = WriteTempFile(m_dir, "plain", QStringLiteral("plain-file")) +
               QStringLiteral("/veltrano.INI");
    }
    const SettingsFile settings(path);
    // None of these files yields a terminal path when read.
    QCOMPARE(settings.terminalPath(), QString());
    QCOMPARE(settings.setTerminalPath(QStringLiteral("/opt/history")), writes);
    // After a failed write the path stays empty; after a successful one it reads back.
    QCOMPARE(settings.terminalPath(), writes ? QStringLiteral("/opt/history") : QString());
}

QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
