// HTML statement import: the ten real statements row by row, chosen rows cell by cell, broken
// markup, encodings, files that are HTML but no account statement, and the text read a chunk
// at a time.
#include "formats/bytesource.h"
#include "formats/filewindows.h"
#include "formats/htmlstatement.h"
#include "formats/htmltablereader.h"
#include "formats/statementimport.h"
#include "statement/statementtable.h"

#include "realstatements.h"
#include "tempfile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUtf8StringView>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

// Qt Test case: QTest runs each private slot as a test function, and each `_data` slot fills the
// table of rows that its namesake then runs once per row.
class TestHtmlStatement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void realStatements_data();
    void realStatements();
    void chosenRows_data();
    void chosenRows();
    void cells_data();
    void cells();
    void brokenRows_data();
    void brokenRows();
    void encodings_data();
    void encodings();
    void notAnAccountStatement_data();
    void notAnAccountStatement();
    void chunks_data();
    void chunks();
    void rowAcrossChunks();
    void noteLineAfterChunks();
    void heldTextStaysSmall();
    void utf8Check_data();
    void utf8Check();
    void failingSource();
    void cancelledThroughProgress();
    void longQuotedValueAcrossChunks();
    void fileCutShortWhileRead();

private:
    // Directory for the files that WriteTempFile writes in several tests; it is shared by all test
    // functions and QTemporaryDir removes it with its contents when the object is destroyed.
    QTemporaryDir m_dir;
};

namespace {

// Reads a fixture whole; qFatal aborts the entire run, so a fixture that cannot be opened stops
// every test rather than failing one row.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read fixture");
    return file.readAll();
}

// A statement around the given rows of the closed-transactions table.
QByteArray statementWith(const QByteArray &rows, const QByteArray &balance = "1 001.27")
{
    // Builds the smallest statement the importer accepts: a Closed Transactions title row, the
    // 14-cell header, the caller's rows, then a Summary row and a Balance row; the default balance
    // of 1 001.27 matches a 1 000.00 deposit plus the sample trade's 1.27.
    return "<html><head><title>Statement: 1</title></head><body><table>\n"
           "<tr align=left><td colspan=13><b>Closed Transactions:</b></td></tr>\n"
           "<tr><td>Ticket</td><td>Open "
           "Time</td><td>Type</td><td>Size</td><td>Item</td><td>Price</td>"
           "<td>S / L</td><td>T / P</td><td>Close "
           "Time</td><td>Price</td><td>Commission</td><td>Taxes</td>"
           "<td>Swap</td><td>Profit</td></tr>\n" +
           rows +
           "\n<tr align=left><td colspan=14><b>Summary:</b></td></tr>\n"
           "<tr><td colspan=2><b>Balance:</b></td><td colspan=2 class=mspt><b>" +
           balance + "</b></td></tr>\n</table></body></html>\n";
}

// One closed sell with the 14 cells of the header; the last four are commission 0.00, taxes 0.00,
// swap 0.55 and profit 0.72.
const QByteArray kTradeRow =
    "<tr><td title=\"c\">101</td><td>2024.03.13 "
    "15:39:29</td><td>sell</td><td>0.01</td><td>xauusd@</td>"
    "<td>2169.70</td><td>2181.97</td><td>2150.57</td><td>2024.03.14 10:45:06</td><td>2168.98</td>"
    "<td>0.00</td><td>0.00</td><td>0.55</td><td>0.72</td></tr>";
// The same row as the table keeps it: both date-time cells split in two (+2), commission and taxes
// dropped (−2), so still 14 cells; type and symbol upper-cased, swap kept at 0.55 and profit
// holding 0.00+0.00+0.55+0.72 = 1.27.
const QStringList kTradeCells{"101",      "2024.03.13", "15:39:29", "SELL",    "0.01",
                              "XAUUSD@",  "2169.70",    "2181.97",  "2150.57", "2024.03.14",
                              "10:45:06", "2168.98",    "0.55",     "1.27"};

} // namespace

// One row per real statement, carrying the starting balance and the encoding the importer is
// expected to detect.
void TestHtmlStatement::realStatements_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("startingBalance"); // the balance the terminal's curve starts at
    QTest::addColumn<int>("encoding");
    const std::pair<const char *, double> starts[] = {
        {"statement-01.htm", 1000.00},  {"statement-02.htm", 200000},
        {"statement-03.htm", 50000.00}, {"statement-04.htm", 500.00},
        {"statement-05.htm", 7364635},  {"statement-06.htm", 2484.53},
        {"statement-07.htm", 1478.00},  {"statement-08.htm", 10000.00},
        {"statement-09.htm", 397.00},   {"statement-10.htm", 365.47}};
    // The hard-coded list below must cover every fixture, so adding a statement without a starting
    // balance fails here.
    QCOMPARE(RealStatementFiles().size(), 10);
    for (const auto &[file, start] : starts) {
        // 05 names itself in Shift_JIS labels; 08's Chinese is only in order comments, which the
        // table does not keep, so it reads as Windows-1251 like any undeclared 8-bit file.
        const TextEncoding encoding =
            QByteArray(file) == "statement-05.htm"   ? TextEncoding::ShiftJis
            : QByteArray(file) == "statement-08.htm" ? TextEncoding::Windows1251
                                                     : TextEncoding::Utf8;
        // The column is int, so the enum is stored and later compared through its integer value.
        QTest::newRow(file) << QString::fromLatin1(file) << start << int(encoding);
    }
}

// Imports one real statement and checks it against the checker's JSON. Trade rows and pending rows
// are matched to two separate JSON lists in file order, then the balance operations and the
// starting balance are checked.
void TestHtmlStatement::realStatements()
{
    QFETCH(QString, file);
    QFETCH(double, startingBalance);
    QFETCH(int, encoding);
    // A file missing from the JSON yields an empty object, so its arrays are empty and the row
    // count check below fails.
    const QJsonObject expected = RealStatementsExpected().value(file).toObject();
    const ImportResult result = ImportStatement(RealStatementsDir() + QLatin1Char('/') + file);
    QVERIFY2(result.table, qPrintable(result.error));
    QCOMPARE(result.format, StatementFormat::Html);
    QCOMPARE(int(result.encoding), encoding);
    QVERIFY(result.account);
    QVERIFY2(result.notes.isEmpty(), qPrintable(result.notes.join(QLatin1Char('\n'))));
    const StatementTable &table = *result.table;
    // The table's header: Open Time and Close Time are each split into a date and a time, and
    // Commission and Taxes are gone, still 14 columns.
    QCOMPARE(table.rowTexts(0).join(QLatin1Char(';')),
             QStringLiteral("Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close "
                            "Date;Close Time;Price;Swap;Profit"));

    // Trades and pending orders in file order, each against the checker's parse of the same row.
    const QJsonArray trades = expected.value(QStringLiteral("closed_trades")).toArray();
    const QJsonArray pending = expected.value(QStringLiteral("pending_closed")).toArray();
    // Row 0 is the header; each other row has to be either a trade or a pending order, so the two
    // JSON lists together must cover it exactly.
    QCOMPARE(table.rowCount() - 1, trades.size() + pending.size());
    int t = 0, p = 0;
    auto number = [&table](int row, Column column) { return table.cell(row, column).toDouble(); };
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString type = table.cell(row, Column::Type);
        const QString where = QStringLiteral("%1 row %2").arg(file).arg(row);
        // BUY and SELL take the next entry of closed_trades and any other type the next of
        // pending_closed; t and p advance independently, so each list must be in the table's row
        // order.
        if (type == QLatin1String("BUY") || type == QLatin1String("SELL")) {
            const QJsonArray e = trades.at(t++).toArray();
            // Trade entries are used by position: 0 ticket, 1 open time, 2 type, 3 size, 4 symbol,
            // 5 to 7 prices, 8 close time, 9 close price, 10 to 13 the money cells.
            QCOMPARE(table.cell(row, Column::Ticket), QString::number(e.at(0).toInteger()));
            // The table's date and time cells, joined with one space, must equal the checker's
            // single timestamp.
            QCOMPARE(table.cell(row, Column::OpenDate) + QLatin1Char(' ') +
                         table.cell(row, Column::OpenTime),
                     e.at(1).toString());
            QCOMPARE(type, e.at(2).toString().toUpper());
            QCOMPARE(number(row, Column::Size), e.at(3).toDouble());
            QCOMPARE(table.cell(row, Column::Symbol), e.at(4).toString().toUpper());
            QCOMPARE(number(row, Column::OpenPrice), e.at(5).toDouble());
            QCOMPARE(number(row, Column::StopLoss), e.at(6).toDouble());
            QCOMPARE(number(row, Column::TakeProfit), e.at(7).toDouble());
            QCOMPARE(table.cell(row, Column::CloseDate) + QLatin1Char(' ') +
                         table.cell(row, Column::CloseTime),
                     e.at(8).toString());
            QCOMPARE(number(row, Column::ClosePrice), e.at(9).toDouble());
            QCOMPARE(number(row, Column::Swap), e.at(12).toDouble());
            // The profit cell holds the whole result, entries 10 to 13 summed; for the sample row
            // 0.00 + 0.00 + 0.55 + 0.72 = 1.27, compared within 0.001 because the sum is in
            // floating point.
            const double tradeResult = e.at(10).toDouble() + e.at(11).toDouble() +
                                       e.at(12).toDouble() + e.at(13).toDouble();
            QVERIFY2(std::fabs(number(row, Column::Profit) - tradeResult) < 0.001,
                     qPrintable(where));
            // Whatever the file prints, the profit cell is written with exactly two decimals.
            QCOMPARE(PrintedDecimals(table.cell(row, Column::Profit)), 2);
        } else {
            const QJsonArray e = pending.at(p++).toArray();
            QCOMPARE(table.cell(row, Column::Ticket), QString::number(e.at(0).toInteger()));
            QCOMPARE(table.cell(row, Column::OpenDate) + QLatin1Char(' ') +
                         table.cell(row, Column::OpenTime),
                     e.at(1).toString());
            // Pending types are compared in an eight-character form: any entry starting with "buy"
            // must read "BUYSTOP " with a trailing space, any other "SELLSTOP".
            QCOMPARE(type, e.at(2).toString().startsWith(QLatin1String("buy"))
                               ? QStringLiteral("BUYSTOP ")
                               : QStringLiteral("SELLSTOP"));
            // Pending entries are shorter: symbol at 3 and close time at 4.
            QCOMPARE(table.cell(row, Column::Symbol), e.at(3).toString().toUpper());
            QCOMPARE(table.cell(row, Column::CloseDate) + QLatin1Char(' ') +
                         table.cell(row, Column::CloseTime),
                     e.at(4).toString());
            // Pending orders carry no money, so swap and profit must be the literal text 0.00.
            QCOMPARE(table.cell(row, Column::Swap), QStringLiteral("0.00"));
            QCOMPARE(table.cell(row, Column::Profit), QStringLiteral("0.00"));
        }
    }

    // Balance rows go to the account operations, not the table, and are compared in order by
    // ticket, time, kind, comment and amount.
    const QJsonArray money = expected.value(QStringLiteral("balance_rows")).toArray();
    const std::vector<BalanceOperation> &ops = result.account->operations;
    QCOMPARE(int(ops.size()), money.size());
    for (int i = 0; i < money.size(); ++i) {
        const QJsonArray e = money.at(i).toArray();
        QCOMPARE(ops[size_t(i)].ticket, QString::number(e.at(0).toInteger()));
        QCOMPARE(ops[size_t(i)].time, e.at(1).toString());
        // Only Credit against anything else is checked: a JSON kind of "credit" must map to Credit
        // and every other kind to a non-Credit operation.
        QCOMPARE(ops[size_t(i)].kind == BalanceOperation::Credit,
                 e.at(2).toString() == QLatin1String("credit"));
        QCOMPARE(ops[size_t(i)].comment, e.at(3).toString());
        QCOMPARE(ops[size_t(i)].amount, e.at(4).toDouble());
    }
    // Compared as exact doubles, so the parsed value must equal the listed one bit for bit.
    QCOMPARE(result.account->startingBalance, startingBalance);
}

// Single rows chosen by ticket, each with every cell the table must hold, covering cases the
// row-by-row check does not pin down.
void TestHtmlStatement::chosenRows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QStringList>("cells");
    // The swap cell keeps the file's own form, here 101 without decimals, while the profit is
    // still written as -1249.00.
    QTest::newRow("partial close, JPY account without decimals")
        << "statement-02.htm"
        << "10901601" << QStringList{"10901601", "2019.04.19", "02:04:33", "BUY",     "0.01",
                                     "USDJPY.",  "112.003",    "110.762",  "112.047", "2019.05.06",
                                     "00:00:00", "110.653",    "101",      "-1249.00"};
    // A cancelled buy limit appears in the table as "BUYSTOP ", the same eight-character type as a
    // buy stop.
    QTest::newRow("cancelled buy limit")
        << "statement-01.htm"
        << "27792006" << QStringList{"27792006", "2024.03.12", "10:22:28", "BUYSTOP ", "0.01",
                                     "XAUUSD@",  "2150.96",    "2135.71",  "2166.21",  "2024.03.12",
                                     "10:22:46", "2177.42",    "0.00",     "0.00"};
    QTest::newRow("cancelled sell limit")
        << "statement-01.htm"
        << "27830640" << QStringList{"27830640", "2024.03.13", "15:21:37", "SELLSTOP", "0.05",
                                     "XAUUSD@",  "2164.43",    "2166.25",  "2160.90",  "2024.03.13",
                                     "15:22:48", "2163.14",    "0.00",     "0.00"};
    // A deleted pending order with a size of 100.00 still gets 0.00 for swap and profit.
    QTest::newRow("sell stop deleted [no money]")
        << "statement-09.htm"
        << "1726681" << QStringList{"1726681",  "2024.07.09", "05:00:03", "SELLSTOP", "100.00",
                                    "EURUSD",   "1.08215",    "1.08297",  "1.07715",  "2024.07.09",
                                    "05:05:21", "1.08213",    "0.00",     "0.00"};
    QTest::newRow("zero result") << "statement-04.htm"
                                 << "474208771"
                                 << QStringList{"474208771", "2024.05.09", "20:28:56", "SELL",
                                                "0.03",      "GBPUSD",     "1.25232",  "0.00000",
                                                "1.25232",   "2024.05.14", "11:14:52", "1.25232",
                                                "0.00",      "0.00"};
    // The profit cell -194.06 includes the commission, while the swap cell keeps -0.13 on its own.
    QTest::newRow("broker's pseudo-trade, commission in the result")
        << "statement-10.htm"
        << "613266966"
        << QStringList{"613266966", "2013.12.31", "23:59:58", "BUY",     "0.01",
                       "PROFIT",    "0.00000",    "0.00000",  "0.00000", "2013.12.31",
                       "23:59:59",  "0.00000",    "-0.13",    "-194.06"};
    // Statement 05 lists its trades newest first and prints a swap of 0; the cells must still come
    // out in the table's column order.
    QTest::newRow("newest first, Shift_JIS template")
        << "statement-05.htm"
        << "9013245" << QStringList{"9013245",   "2017.03.17", "02:00:02", "SELL",   "0.01",
                                    "USDJPY-CD", "113.344",    "0.000",    "0.000",  "2017.03.17",
                                    "07:00:02",  "113.449",    "0",        "-105.00"};
}

// Finds the chosen ticket among the data rows and compares all its cells; found must end at 1, so
// a missing or duplicated ticket fails too.
void TestHtmlStatement::chosenRows()
{
    QFETCH(QString, file);
    QFETCH(QString, ticket);
    QFETCH(QStringList, cells);
    const ImportResult result = ImportStatement(RealStatementsDir() + QLatin1Char('/') + file);
    QVERIFY(result.table);
    int found = 0;
    for (int row = 1; row < result.table->rowCount(); ++row) {
        if (result.table->cell(row, Column::Ticket) == ticket) {
            QCOMPARE(result.table->rowTexts(row), cells);
            ++found;
        }
    }
    QCOMPARE(found, 1);
}

// Raw HtmlTableReader cases: each html snippet and the rows of cell texts it must yield, with no
// statement rules applied.
void TestHtmlStatement::cells_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QList<QStringList>>("rows");
    using Rows = QList<QStringList>;
    // Entities decode (&#8470; to U+2116, &#x41; to A), runs of whitespace including CR, LF and
    // tab fold to one space and ends are trimmed, while an unknown entity and a bare & stay as
    // written.
    QTest::newRow("entities and blanks")
        << QByteArray("<table><tr><td>&nbsp;</td><td> 1&nbsp;000.00 </td><td>a&amp;b &lt;c&gt; "
                      "&#8470;&#x41;</td>"
                      "<td>x\r\n\t y</td><td>&bogus; & &nbsp</td></tr></table>")
        << Rows{{"", "1 000.00", "a&b <c> \u2116A", "x y", "&bogus; &"}};
    // Inline tags vanish, a comment leaves an empty cell, <br> becomes a space, and a '>' inside a
    // quoted attribute does not end the tag.
    QTest::newRow("tags, comments and breaks inside cells")
        << QByteArray(
               "<tr><td><b>Closed <i>Trans</i>actions:</b></td><td><!--CLOSED_Commission--></td>"
               "<td>a<br>b</td><td><span title=\"x > y\">1</span></td></tr>")
        << Rows{{"Closed Transactions:", "", "a b", "1"}};
    // A <td> or <th> starts a new cell and a <tr> a new row without end tags; </table> ends the
    // row, and a row after the table is still read.
    QTest::newRow("end tags left out")
        << QByteArray("<table><tr><td>1<td>2<th>3<tr><td>4</table><tr><td>5")
        << Rows{{"1", "2", "3"}, {"4"}, {"5"}};
    // A <table> inside a cell ends the outer row, so the three texts come out as three one-cell
    // rows.
    QTest::newRow("table nested in a cell ends the row")
        << QByteArray("<tr><td>outer<table><tr><td>inner</td></tr></table></td><td>late</td></tr>")
        << Rows{{"outer"}, {"inner"}, {"late"}};
    // DOCTYPE, style, script and processing-instruction contents never yield rows or cells; a '<'
    // followed by a space stays as text, and "</ td>" leaves no text behind.
    QTest::newRow("raw text and markup declarations skipped")
        << QByteArray("<!DOCTYPE html><style>td { x: '<tr>' }</style><script>'<td>'</script>"
                      "<?xml x?><tr><td>a < b</td><td>c</ td></td></tr>")
        << Rows{{"a < b", "c"}};
    // Tag names match in any case, and attributes may be unquoted or single-quoted, with a '>'
    // inside the quotes.
    QTest::newRow("upper-case tags, unquoted and single-quoted attributes")
        << QByteArray("<TR ALIGN=right><TD class=mspt>1</TD><Td title='a>b'>2</tD></Tr>")
        << Rows{{"1", "2"}};
}

void TestHtmlStatement::cells()
{
    QFETCH(QByteArray, html);
    QFETCH(QList<QStringList>, rows);
    // The reader is given a view of html's bytes, so html has to stay alive and unchanged while
    // rows are read.
    HtmlTableReader reader(std::string_view(html.constData(), size_t(html.size())));
    QList<QStringList> read;
    while (reader.nextRow()) {
        QStringList cells;
        for (int i = 0; i < reader.cellCount(); ++i)
            cells.append(
                QString::fromUtf8(reader.cell(i).data(), qsizetype(reader.cell(i).size())));
        read.append(cells);
    }
    QCOMPARE(read, rows);
}

// Statements with one sound trade and a second, ticket 102, damaged in different ways; each row
// gives the tickets the table must keep and how many notes the import must give.
void TestHtmlStatement::brokenRows_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QStringList>("tickets"); // rows of the table, in order
    QTest::addColumn<int>("notes");
    const QByteArray trade = kTradeRow;
    // Only the second row is ever damaged, so every expected note has to name ticket 102.
    QByteArray second = trade;
    second.replace(">101<", ">102<");
    QTest::newRow("whole") << statementWith(trade + second) << QStringList{"101", "102"} << 0;
    // Cut inside the last row: the row is left out and named; the rows before it stay.
    const QByteArray cut = statementWith(trade + second);
    QTest::newRow("cut in the middle of a row")
        << cut.left(cut.indexOf(">102<") + 120) << QStringList{"101"} << 1;
    QTest::newRow("cut inside a cell")
        << cut.left(cut.indexOf("0.72", cut.indexOf(">102<")) + 2) << QStringList{"101"} << 1;
    QByteArray missing = second;
    // Removing one of the two 0.00 cells leaves the row with 13 cells.
    missing.replace("<td>0.00</td><td>0.00</td>", "<td>0.00</td>");
    QTest::newRow("missing cell") << statementWith(trade + missing) << QStringList{"101"} << 1;
    QByteArray notNumber = second;
    // A profit of "n/a" cannot be parsed as a number, so the row is left out with a note.
    notNumber.replace("<td>0.72</td>", "<td>n/a</td>");
    QTest::newRow("result not a number")
        << statementWith(trade + notNumber) << QStringList{"101"} << 1;
    QByteArray nested = second;
    nested.replace("<td>0.72</td>", "<td><b><font color=red>0.72</font></b></td>");
    // Tags nested in a cell and an &nbsp; around the type must still read as the same SELL and
    // 0.72.
    nested.replace("<td>sell</td>", "<td><span>&nbsp;sell </span></td>");
    QTest::newRow("nested tags and entities in cells")
        << statementWith(trade + nested) << QStringList{"101", "102"} << 0;
    // A comment row and a totals row, made of colspans and money only, must be skipped without a
    // note.
    const QByteArray comment =
        "<tr><td colspan=9>&nbsp;</td><td>16384</td><td colspan=3>EA comment</td></tr>"
        "<tr><td colspan=10>&nbsp;</td><td>0.00</td><td>0.00</td><td>0.55</td><td>0.72</td></tr>";
    QTest::newRow("comment and total rows are no transactions")
        << statementWith(trade + comment + second) << QStringList{"101", "102"} << 0;
    QByteArray unknown = second;
    // An order type the importer does not know drops the row with a note.
    unknown.replace("<td>sell</td>", "<td>sell stop limit</td>");
    QTest::newRow("unknown order type")
        << statementWith(trade + unknown) << QStringList{"101"} << 1;
}

// Imports the statement from a temporary file, checks the kept tickets in order after the header
// row, that the first row is exactly kTradeCells, the note count, and that the first note names
// 102.
void TestHtmlStatement::brokenRows()
{
    QFETCH(QByteArray, html);
    QFETCH(QStringList, tickets);
    QFETCH(int, notes);
    const ImportResult result = ImportStatement(WriteTempFile(m_dir, html));
    QVERIFY2(result.table, qPrintable(result.error));
    QCOMPARE(result.table->rowCount(), tickets.size() + 1);
    for (int i = 0; i < tickets.size(); ++i)
        QCOMPARE(result.table->cell(i + 1, Column::Ticket), tickets[i]);
    QCOMPARE(result.table->rowTexts(1), kTradeCells);
    QCOMPARE(result.notes.size(), notes);
    if (notes)
        QVERIFY2(result.notes.first().contains(QLatin1String("102")),
                 qPrintable(result.notes.first()));
    if (tickets.size() == 2)
        QCOMPARE(result.table->rowTexts(2).mid(1), kTradeCells.mid(1));
}

// The same statement, one deposit and one trade, in several encodings; each row gives the encoding
// the importer must detect and the deposit comment it must decode.
void TestHtmlStatement::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("comment"); // of the balance row

    // A deposit whose comment is Russian, as a Russian PC would save it: Windows-1251 bytes, no
    // declaration.
    const QString russian = QStringLiteral("Пополнение счёта №5 — «бонус»");
    // A balance row whose comment placeholder is replaced with the encoded text in each case, for
    // an amount of 1 000.00.
    const QByteArray deposit = "<tr><td>100</td><td>2024.03.12 05:14:04</td><td>balance</td>"
                               "<td colspan=10>COMMENT</td><td>1 000.00</td></tr>";
    const QByteArray utf8 =
        statementWith(QByteArray(deposit).replace("COMMENT", russian.toUtf8()) + kTradeRow);
    // QVERIFY fails the data function if the Qt build has no Windows-1251 codec, instead of
    // letting the row be built from empty bytes.
    QStringEncoder cp1251("windows-1251");
    QVERIFY(cp1251.isValid());
    QTest::newRow("windows-1251, undeclared")
        << QByteArray(statementWith(
               QByteArray(deposit).replace("COMMENT", QByteArray(cp1251.encode(russian))) +
               kTradeRow))
        << int(TextEncoding::Windows1251) << russian;
    QTest::newRow("utf-8, undeclared") << utf8 << int(TextEncoding::Utf8) << russian;

    // Writes each UTF-16 code unit as two bytes in the chosen order, with an optional byte order
    // mark FE FF or FF FE; U+041F, for example, becomes 1F 04 little-endian and 04 1F big-endian.
    auto utf16 = [](const QString &text, bool bigEndian, bool mark) {
        QByteArray out = mark ? (bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2))
                              : QByteArray();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            out.append(char(bigEndian ? u >> 8 : u & 0xFF))
                .append(char(bigEndian ? u & 0xFF : u >> 8));
        }
        return out;
    };
    // Decoded from the UTF-8 statement, so every UTF-16 row carries exactly the same content.
    const QString text = QString::fromUtf8(utf8);
    QTest::newRow("utf-16le with mark")
        << utf16(text, false, true) << int(TextEncoding::Utf16LE) << russian;
    QTest::newRow("utf-16be with mark")
        << utf16(text, true, true) << int(TextEncoding::Utf16BE) << russian;
    // Without a mark the bytes still have to be detected as UTF-16 little-endian.
    QTest::newRow("utf-16le without mark")
        << utf16(text, false, false) << int(TextEncoding::Utf16LE) << russian;

    const QString chinese = QStringLiteral("入金 预付款");
    QStringEncoder gbk("GBK");
    QVERIFY(gbk.isValid());
    QByteArray declaredGbk = statementWith(
        QByteArray(deposit).replace("COMMENT", QByteArray(gbk.encode(chinese))) + kTradeRow);
    // Declares gb2312 through an http-equiv meta tag; the detected encoding is expected to be
    // reported as Gbk.
    declaredGbk.replace(
        "<head>", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">");
    QTest::newRow("gb2312 declared in a meta tag")
        << declaredGbk << int(TextEncoding::Gbk) << chinese;
    QByteArray declared1251 = statementWith(
        QByteArray(deposit).replace("COMMENT", QByteArray(cp1251.encode(russian))) + kTradeRow);
    // An upper-case META with a single-quoted charset must be honoured too.
    declared1251.replace("<head>", "<head><META CHARSET='Windows-1251'>");
    QTest::newRow("windows-1251 declared")
        << declared1251 << int(TextEncoding::Windows1251) << russian;
}

// Checks that each encoding produces the same one-trade table and that the decoded deposit is the
// only operation; it counts for both the 1 000.00 amount and the 1 000.00 starting balance.
void TestHtmlStatement::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, comment);
    const ImportResult result = ImportStatement(WriteTempFile(m_dir, bytes));
    QVERIFY2(result.table, qPrintable(result.error));
    QCOMPARE(result.format, StatementFormat::Html);
    QCOMPARE(int(result.encoding), encoding);
    QCOMPARE(result.table->rowCount(), 2);
    QCOMPARE(result.table->rowTexts(1), kTradeCells);
    QVERIFY(result.account);
    QCOMPARE(int(result.account->operations.size()), 1);
    QCOMPARE(result.account->operations[0].comment, comment);
    QCOMPARE(result.account->operations[0].amount, 1000.0);
    QCOMPARE(result.account->startingBalance, 1000.0);
}

// Inputs that are no account statement; html says whether the importer should still recognise the
// format as HTML.
void TestHtmlStatement::notAnAccountStatement_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("html");
    QTest::newRow("strategy tester report")
        << readAll(RealStatementsDir() + QStringLiteral("/tester-02.htm")) << true;
    QTest::newRow("web page") << QByteArray(
                                     "<!DOCTYPE html>\n<html><body><p>Hello</p></body></html>")
                              << true;
    // The text mentions <html> but must be detected as semicolon text, and is then imported as a
    // table.
    QTest::newRow("semicolon text that mentions <html>")
        << QByteArray("Ticket;<html>;\n1;2;\n") << false;
}

// Recognised HTML without a statement gives no table, sets notStatement and puts "Closed
// Transactions" in the error. The semicolon case gives a table and leaves notStatement false.
void TestHtmlStatement::notAnAccountStatement()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, html);
    const ImportResult result = ImportStatement(WriteTempFile(m_dir, bytes));
    QCOMPARE(result.format, html ? StatementFormat::Html : StatementFormat::Semicolon);
    QCOMPARE(StatementFormatName(result.format),
             html ? QStringLiteral("html") : QStringLiteral("semicolon"));
    QCOMPARE(bool(result.table), !html);
    QCOMPARE(result.notStatement, html);
    if (html)
        QVERIFY2(result.error.contains(QLatin1String("Closed Transactions")),
                 qPrintable(result.error));
}

namespace {

// Fails the test where two readings of a statement differ.
void compareStatements(const HtmlStatement &read, const HtmlStatement &expected)
{
    // How the reading ended must agree before the table, notes and account are compared.
    QCOMPARE(read.end, expected.end);
    QCOMPARE(read.table.has_value(), expected.table.has_value());
    if (expected.table) {
        QCOMPARE(read.table->rowCount(), expected.table->rowCount());
        // Cells are compared by their UTF-8 bytes, and QStrings for the message are built only on
        // a mismatch; QFAIL returns from this helper alone, not from the calling test.
        for (int row = 0; row < expected.table->rowCount(); ++row)
            for (int c = 0; c < StatementTable::kColumnCount; ++c)
                if (read.table->cellUtf8(row, c) != expected.table->cellUtf8(row, c))
                    QFAIL(qPrintable(
                        QStringLiteral("row %1 column %2: %3 instead of %4")
                            .arg(row)
                            .arg(c)
                            .arg(read.table->cell(row, c), expected.table->cell(row, c))));
    }
    // Notes must match in text and order, including any line numbers they carry.
    QCOMPARE(read.notes, expected.notes);
    QCOMPARE(read.account.broughtForward, expected.account.broughtForward);
    QCOMPARE(read.account.startingBalance, expected.account.startingBalance);
    QCOMPARE(read.account.operations.size(), expected.account.operations.size());
    for (size_t i = 0; i < expected.account.operations.size(); ++i) {
        const BalanceOperation &a = read.account.operations[i];
        const BalanceOperation &b = expected.account.operations[i];
        QCOMPARE(a.kind, b.kind);
        QCOMPARE(a.ticket, b.ticket);
        QCOMPARE(a.time, b.time);
        QCOMPARE(a.amount, b.amount);
        QCOMPARE(a.comment, b.comment);
    }
}

// A view over the array's bytes, valid only while the array lives unchanged.
std::string_view viewOf(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// Reads `html` from memory `chunkBytes` at a time.
HtmlStatement readInChunks(const QByteArray &html, size_t chunkBytes, bool checkUtf8 = false,
                           std::function<bool(uint64_t)> progress = {})
{
    // Reads through a MemoryByteSource with the given chunk size, optional UTF-8 check and
    // progress callback, also passing the total size.
    HtmlReading how;
    how.chunkBytes = chunkBytes;
    how.checkUtf8 = checkUtf8;
    how.progress = std::move(progress);
    return ReadHtmlStatement(MemoryByteSource(viewOf(html)), how, uint64_t(html.size()));
}

// `trades` generated trade rows (tickets from `firstTicket`), with a deposit every 500.
QByteArray generatedRows(int trades, int firstTicket = 1000)
{
    // Reserves about 400 bytes per trade, a little over the roughly 350 a generated row takes.
    QByteArray rows;
    rows.reserve(trades * 400);
    for (int i = 0; i < trades; ++i) {
        QByteArray row = kTradeRow;
        // Tickets run from firstTicket upwards, e.g. 1000 to 1999 for a thousand trades.
        row.replace(">101<", ">" + QByteArray::number(firstTicket + i) + "<");
        // Every third trade gets a swap of -1 234.50, written with a space as the thousands
        // separator.
        if (i % 3 == 0)
            row.replace("<td>0.55</td>", "<td>-1 234.50</td>");
        // After trades 0, 500, 1000 and so on a deposit row is added, ticket 900000 + firstTicket
        // + i; with firstTicket 1000 and i = 500 that is 901500.
        if (i % 500 == 0)
            row += "<tr><td>" + QByteArray::number(900000 + firstTicket + i) +
                   "</td><td>2024.03.14 10:45:06</td><td>balance</td><td colspan=10>Deposit</td>"
                   "<td>1 000.00</td></tr>";
        // One newline per trade, with its deposit on the same line, so line numbers rise by
        // exactly one per trade.
        rows += row + '\n';
    }
    return rows;
}

QByteArray secondTrade()
{
    return QByteArray(kTradeRow).replace(">101<", ">102<");
}

} // namespace

// Statements with the chunk sizes each is read at; every reading must equal the one made from the
// whole text at once.
void TestHtmlStatement::chunks_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QList<int>>("chunkSizes");

    // Every statement reads the same a chunk at a time as whole, down to chunks of a byte,
    // which end inside nearly every tag and cell.
    for (const QString &file : RealStatementFiles())
        QTest::newRow(qPrintable(file))
            << readAll(RealStatementsDir() + QLatin1Char('/') + file) << QList<int>{1, 7, 64, 4096};
    const QByteArray second = secondTrade();
    // 100000 exceeds most of these statements, so that size reads them in a single chunk.
    const QList<int> tiny{1, 2, 7, 64, 100000};
    QTest::newRow("two trades") << statementWith(kTradeRow + second) << tiny;
    QTest::newRow("a thousand trades") << statementWith(generatedRows(1000)) << QList<int>{97};
    // A row longer than a chunk: it is read again with more of the text until it ends.
    QTest::newRow("row longer than a chunk")
        << statementWith(kTradeRow + "<tr><td>1</td><td colspan=13>" + QByteArray(300000, 'x') +
                         "</td></tr>" + second)
        << QList<int>{1, 1000, 256 << 10};
    // Row starts inside a comment, a quoted value or a script are no rows, wherever a chunk
    // ends.
    QTest::newRow("row start in a comment")
        << statementWith(kTradeRow + "<!-- <tr><td>999</td></tr> -->" + second) << tiny;
    // The "> <tr " sits inside a quoted title, so it must neither end the tag nor start a row.
    QTest::newRow("row start in a quoted value")
        << statementWith(kTradeRow + "<tr><td title=\"x> <tr \">103</td></tr>" + second) << tiny;
    QTest::newRow("row start in a script")
        << statementWith(kTradeRow + "<script>a = '<tr >';</script>" + second) << tiny;
    // <track>, <trx> and </tbody> begin like row or table tags, so a chunk ending right after
    // "<tr" or "</t" must not take them for one.
    QTest::newRow("tag names running past a chunk's end")
        << statementWith(kTradeRow + "<tr><td>1<track></td></tr><trx>" + second + "</tbody>")
        << tiny;
    QByteArray missing = second;
    missing.replace("<td>0.00</td><td>0.00</td>", "<td>0.00</td>");
    // The note for the damaged row, with its line number, must come out the same at every chunk
    // size.
    QTest::newRow("row with a note") << statementWith(kTradeRow + missing) << tiny;
    QTest::newRow("non-ASCII cell")
        << statementWith("<tr><td>7</td><td>2024.03.01 00:00:00</td><td>balance</td><td "
                         "colspan=10>Пополнение</td><td>100.00</td></tr>" +
                         kTradeRow)
        << tiny;
    // The tail after the rows is shorter than 200 bytes, so the cut lands inside the second trade.
    QTest::newRow("file ending inside a row")
        << statementWith(kTradeRow + second).chopped(200) << tiny;
}

// Reads each statement whole, then in chunks from memory, in place from memory and from a mapped
// file, and compares every reading with the whole one. Progress must rise with every call and end
// at the file's size.
void TestHtmlStatement::chunks()
{
    QFETCH(QByteArray, html);
    QFETCH(QList<int>, chunkSizes);
    const HtmlStatement whole = ReadHtmlStatement(viewOf(html));
    for (const int chunkBytes : chunkSizes) {
        uint64_t lastTaken = 0;
        bool backwards = false;
        const HtmlStatement read =
            readInChunks(html, size_t(chunkBytes), false, [&](uint64_t taken) {
                // A call that reports no more than the previous one, a repeat included, counts as
                // going backwards.
                backwards = backwards || taken <= lastTaken;
                lastTaken = taken;
                return true;
            });
        compareStatements(read, whole);
        // The helper's failed comparisons only return from the helper, so the failure flag is
        // checked here to stop and name the chunk size.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("chunks of %1 bytes").arg(chunkBytes)));
        QVERIFY(!backwards);
        QCOMPARE(lastTaken, uint64_t(html.size()));
        // Read in place, from memory and from the file's mapped pages, the same.
        HtmlReading how;
        how.chunkBytes = size_t(chunkBytes);
        compareStatements(ReadHtmlStatement(MemoryWindows(viewOf(html)), how), whole);
        // Only sizes of 64 and up are read from the mapped file, since a mapping read a byte at a
        // time is slow.
        if (chunkBytes >= 64) { // a mapping a byte at a time takes long
            QFile file(WriteTempFile(m_dir, html));
            QVERIFY(file.open(QIODevice::ReadOnly));
            FileWindows windows(file);
            compareStatements(ReadHtmlStatement(windows.windows(), how), whole);
            // The file is left untouched, so the reader must not report it cut short.
            QVERIFY(!windows.cutShort());
        }
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in place, chunks of %1 bytes").arg(chunkBytes)));
    }

    // A file is read so too: the same table (in UTF-8; other charsets are decoded first).
    if (QUtf8StringView(html.constData(), html.size()).isValidUtf8()) {
        const ImportResult imported = ImportStatement(WriteTempFile(m_dir, html));
        QVERIFY2(imported.table, qPrintable(imported.error));
        HtmlStatement fromFile;
        fromFile.table = imported.table;
        fromFile.notes = imported.notes;
        // An import without account operations is compared as an empty AccountOperations.
        fromFile.account = imported.account.value_or(AccountOperations());
        compareStatements(fromFile, whole);
    }
}

// Reads the two-trade statement at every chunk size from 1 to 400 bytes and checks both trades and
// the absence of notes each time.
void TestHtmlStatement::rowAcrossChunks()
{
    // The trades are about 350 bytes each: every chunk size up to 400 ends inside one of them
    // somewhere, and in a tag, a cell's text or between cells in turn.
    const QByteArray html = statementWith(kTradeRow + secondTrade());
    for (size_t chunkBytes = 1; chunkBytes <= 400; ++chunkBytes) {
        const HtmlStatement read = readInChunks(html, chunkBytes);
        const QByteArray where = "chunks of " + QByteArray::number(qulonglong(chunkBytes));
        // Three rows: the header and the two trades.
        QVERIFY2(read.table && read.table->rowCount() == 3, where);
        QVERIFY2(read.table->rowTexts(1) == kTradeCells, where);
        QVERIFY2(read.table->rowTexts(2).mid(1) == kTradeCells.mid(1), where);
        QVERIFY2(read.notes.isEmpty(), where);
    }
}

void TestHtmlStatement::noteLineAfterChunks()
{
    // A row with a cell missing after 300 trades, one a line: its note names its line, counted
    // across the chunks already read and let go.
    QByteArray missing = secondTrade();
    missing.replace("<td>0.00</td><td>0.00</td>", "<td>0.00</td>");
    const QByteArray html = statementWith(generatedRows(300) + missing + '\n' + kTradeRow);
    const int line = int(html.left(html.indexOf(">102<")).count('\n')) + 1;
    QVERIFY(line > 300);
    // The expected note names that line, ticket 102, and 13 cells found where 14 are needed.
    const QString expected =
        QStringLiteral("Строка %1 файла: тикет 102: 13 ячеек вместо 14 — строка не взята")
            .arg(line);
    QCOMPARE(ReadHtmlStatement(viewOf(html)).notes, QStringList{expected});
    for (const size_t chunkBytes : {size_t(64), size_t(4096), size_t(256) << 10}) {
        const HtmlStatement read = readInChunks(html, chunkBytes);
        QCOMPARE(read.notes, QStringList{expected});
        QCOMPARE(read.table->rowCount(),
                 1 + 300 + 1); // the header, the trades but the one left out
    }
}

// Reads 2000 rows with 1150000 bytes of plain text (23 bytes times 50000) between the two batches,
// through a source that records the largest request.
void TestHtmlStatement::heldTextStaysSmall()
{
    // The reader asks the source for a chunk at a time, more only while a row runs on past what
    // it holds: a megabyte of text between the rows and two thousand rows are read 4 KiB at a
    // time.
    const QByteArray text = QByteArray("Plain text, no markup. ").repeated(50000);
    const QByteArray html = statementWith(generatedRows(1000) + text + generatedRows(1000, 5000));
    ByteSource memory = MemoryByteSource(viewOf(html));
    size_t largest = 0;
    const ByteSource source = [&](char *into, size_t size) {
        largest = std::max(largest, size);
        return memory(into, size);
    };
    HtmlReading how;
    how.chunkBytes = 4096;
    const HtmlStatement read = ReadHtmlStatement(source, how);
    QVERIFY(read.table);
    // The header and the 2000 generated trades, tickets 1000 to 1999 and 5000 to 5999; the
    // deposits become operations, not rows.
    QCOMPARE(read.table->rowCount(), 1 + 2000);
    // Never asked for more than one 4096-byte chunk, though the text between the rows is far
    // longer.
    QCOMPARE(largest, size_t(4096));
}

// Statements read with the UTF-8 check; utf8 says whether the reading must finish with a table or
// stop because the bytes are not UTF-8.
void TestHtmlStatement::utf8Check_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<bool>("utf8"); // read as UTF-8 rather than stopped for decoding

    auto deposit = [](const QByteArray &comment) {
        return "<tr><td>7</td><td>2024.03.01 00:00:00</td><td>balance</td><td colspan=10>" +
               comment + "</td><td>100.00</td></tr>";
    };
    const QByteArray russian = QStringLiteral("Пополнение").toUtf8();
    // Non-UTF-8 bytes used as the Windows-1251 text in the rows below.
    const QByteArray cp1251("\xCF\xEE\xEF\xEE\xEB\xED\xE5\xED\xE8\xE5");
    QTest::newRow("cells in UTF-8") << statementWith(deposit(russian) + kTradeRow) << true;
    QTest::newRow("cells in Windows-1251") << statementWith(deposit(cp1251) + kTradeRow) << false;
    // Cells of ASCII only read the same in any charset: bytes elsewhere don't matter.
    QTest::newRow("cells of ASCII, Windows-1251 in a comment")
        << statementWith("<!-- " + cp1251 + " -->" + deposit("Deposit") + kTradeRow) << true;
    // A cell outside ASCII makes the whole file's bytes matter, before the cell or after it.
    QTest::newRow("cell in UTF-8, Windows-1251 in an earlier comment")
        << statementWith("<!-- " + cp1251 + " -->" + deposit(russian) + kTradeRow) << false;
    QTest::newRow("cell in UTF-8, Windows-1251 in a later comment")
        << statementWith(deposit(russian) + kTradeRow + "<!-- " + cp1251 + " -->") << false;
    QTest::newRow("UTF-8 between the rows")
        << statementWith(deposit(russian) + russian + kTradeRow + russian) << true;
    // Text between rows longer than the chunks is let go of a chunk at a time, never inside a
    // character.
    QTest::newRow("long UTF-8 text between the rows")
        << statementWith(deposit(russian) + (russian + ' ').repeated(500) + kTradeRow) << true;
    QTest::newRow("long Windows-1251 text between the rows")
        << statementWith(deposit(russian) + (cp1251 + ' ').repeated(500) + kTradeRow) << false;
}

// The second argument enables the check: the end must be TextEnded with a table, or NotUtf8
// without one, and every chunk size must agree with the whole reading.
void TestHtmlStatement::utf8Check()
{
    QFETCH(QByteArray, html);
    QFETCH(bool, utf8);
    const ReadEnd expected = utf8 ? ReadEnd::TextEnded : ReadEnd::NotUtf8;
    const HtmlStatement whole = ReadHtmlStatement(viewOf(html), true);
    QCOMPARE(whole.end, expected);
    QCOMPARE(whole.table.has_value(), utf8);
    // Chunks that end inside a character, whose bytes are checked as they are let go, or at
    // the end, tell the same.
    for (const size_t chunkBytes : {size_t(1), size_t(2), size_t(3), size_t(64), size_t(100000)})
        compareStatements(readInChunks(html, chunkBytes, true), whole);
    // Without the check the bytes are read as they are.
    QVERIFY(ReadHtmlStatement(viewOf(html)).table);
}

// A source that copies the statement up to failAt bytes and then returns -1. With 256-byte chunks,
// failAt 1000 gives 256, 256, 256 and 232 bytes before failing; 0 fails on the first call, and
// size - 10 just before the end.
void TestHtmlStatement::failingSource()
{
    const QByteArray html = statementWith(generatedRows(100));
    for (const qsizetype failAt : {qsizetype(0), qsizetype(1000), html.size() - 10}) {
        qsizetype given = 0;
        const ByteSource source = [&](char *into, size_t size) -> int64_t {
            const qsizetype n = std::min(qsizetype(size), failAt - given);
            if (n <= 0)
                return -1;
            std::memcpy(into, html.constData() + given, size_t(n));
            given += n;
            return n;
        };
        HtmlReading how;
        how.chunkBytes = 256;
        const HtmlStatement read = ReadHtmlStatement(source, how);
        // A failing source leaves no partial result: no table and no notes.
        QCOMPARE(read.end, ReadEnd::SourceFailed);
        QVERIFY(!read.table);
        QVERIFY(read.notes.isEmpty());
    }
}

// Progress stops the reading on its third call: calls.size() is 1 and 2 on the first two, so they
// return true, and 3 on the third, which returns false.
void TestHtmlStatement::cancelledThroughProgress()
{
    const QByteArray html = statementWith(generatedRows(100));
    QList<uint64_t> calls;
    const HtmlStatement read = readInChunks(html, 4096, false, [&calls](uint64_t taken) {
        calls.append(taken);
        return calls.size() < 3;
    });
    QCOMPARE(read.end, ReadEnd::Cancelled);
    QVERIFY(!read.table);
    // Each call reports one more full 4096-byte chunk.
    QCOMPARE(calls, (QList<uint64_t>{4096, 8192, 12288})); // nothing is read after the answer
}

// A title value holding "x> ", 600000 bytes and a "<tr" spans many chunks. Between 16000 generated
// rows its row must still read as ticket 103, both from bytes in memory and from a file.
void TestHtmlStatement::longQuotedValueAcrossChunks()
{
    // A row start inside a quoted attribute value that holds a '>' before it and runs on over
    // several chunks: the tag does not end at that '>', and the row start is no row.
    QByteArray quoted = kTradeRow;
    quoted.replace("<td title=\"c\">101<",
                   "<td title=\"x> " + QByteArray(600000, 'a') + " <tr y\">103<");
    const QByteArray text =
        statementWith(generatedRows(8000) + quoted + '\n' + generatedRows(8000, 20000));
    // Over 4 MiB, as 16000 generated rows of about 350 bytes already exceed 5 MB.
    QVERIFY(text.size() > 4 * 1024 * 1024);
    // The bytes are moved into the first import, so they serve one import only.
    LargeArray<char> bytes;
    bytes.append(text.constData(), size_t(text.size()));
    for (const ImportResult &result :
         {ImportStatementBytes(std::move(bytes)), ImportStatement(WriteTempFile(m_dir, text))}) {
        QVERIFY2(result.table, qPrintable(result.error));
        QVERIFY2(result.notes.isEmpty(), qPrintable(result.notes.join(QLatin1Char('\n'))));
        // Header, 8000 rows, the quoted row, then 8000 more.
        QCOMPARE(result.table->rowCount(), 1 + 8000 + 1 + 8000);
        // Row 8001 is the quoted one; its cell text is 103 because the replaced text ends with
        // ">103<".
        const int row = 1 + 8000;
        QCOMPARE(result.table->cell(row, Column::Ticket), QStringLiteral("103"));
        QCOMPARE(result.table->rowTexts(row).mid(1), kTradeCells.mid(1));
    }
}

// Truncates one copy of a statement from the import's progress callback while a second thread
// imports an untouched copy five times. Then it reads the restored copy through FileWindows,
// emptying the file on every progress call.
void TestHtmlStatement::fileCutShortWhileRead()
{
    // Another program cuts a statement short while it is read in place: the pages it no longer
    // has read as zeros instead of stopping the program, and the import says what happened.
    // A file read meanwhile on another thread is not touched by it.
    const QByteArray html = statementWith(generatedRows(20000));
    QVERIFY(html.size() > 3 * 1024 * 1024);
    const QString cut = WriteTempFile(m_dir, html);
    const QString whole = WriteTempFile(m_dir, html);
    ImportResult fromWhole;
    // Runs alongside the import of the copy that gets cut, on a file of its own.
    std::thread other([&] {
        for (int i = 0; i < 5; ++i)
            fromWhole = ImportStatement(whole);
    });
    ImportOptions options;
    // The first progress report after reading starts shrinks the file to 1000 bytes; after that
    // its size no longer equals the statement's, so this happens once.
    options.progress = [&](qint64 done, qint64) {
        if (done > 0 && QFileInfo(cut).size() == html.size())
            QFile::resize(cut, 1000); // within the chunk being read, and before the next
        return true;
    };
    const ImportResult fromCut = ImportStatement(cut, options);
    other.join();
    QVERIFY(!fromCut.table);
    // The error must carry the Russian phrase saying the file became shorter.
    QVERIFY2(fromCut.error.contains(QStringLiteral("стал короче")), qPrintable(fromCut.error));
    QVERIFY2(fromWhole.table, qPrintable(fromWhole.error));
    // Header plus 20000 trades; the deposits go to operations, not rows.
    QCOMPARE(fromWhole.table->rowCount(), 1 + 20000);

    // The same through the chunks themselves.
    QVERIFY(WriteFile(cut, html));
    QFile file(cut);
    QVERIFY(file.open(QIODevice::ReadOnly));
    FileWindows windows(file);
    HtmlReading how;
    how.chunkBytes = 1 << 20;
    // Every progress call empties the file; the `|| true` keeps the reading going whatever resize
    // returns.
    how.progress = [&](uint64_t) { return QFile::resize(cut, 0) || true; };
    const HtmlStatement read = ReadHtmlStatement(windows.windows(), how);
    QVERIFY(windows.cutShort());
    // The reading may end with no table or with some rows, but the vanished pages must keep it
    // from reaching all 20000 rows.
    QVERIFY(!read.table || read.table->rowCount() < 1 + 20000);
}

// Supplies main with a QCoreApplication, no GUI, and runs every slot of the test object.
QTEST_GUILESS_MAIN(TestHtmlStatement)
#include "tst_htmlstatement.moc"
