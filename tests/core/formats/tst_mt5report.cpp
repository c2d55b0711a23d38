// Reading Trade History Reports: the seven real files, and reports damaged or edited by hand.
#include "formats/mt5report.h"
#include "mt5reports.h"
#include "zipfixture.h"

#include <QTest>

// Qt Test suite: each slot named with _data builds a table, and QTest runs the slot of the same
// name once for each row, where QFETCH reads that row's columns.
class TestMt5Report : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void recognised_data();
    void recognised();
    void accountLine_data();
    void accountLine();
    void tables_data();
    void tables();
    void hiddenHtmlCells();
    void excelResave();
    void periodReport();
    void japaneseYen();
    void htmlEncodings_data();
    void htmlEncodings();
    void damaged_data();
    void damaged();
    void notAReport_data();
    void notAReport();

private:
    // Expected values for each real report file, keyed by file name: title, account fields, table
    // counts, summary and results texts, per-position figures and the starting balance, as an
    // independent parser read them.
    QJsonObject m_expected;
};

namespace {

// The report read; a reading that failed stops the test.
Mt5Report readOk(Mt5ReportReading reading)
{
    // qFatal ends the whole test run, not just this function, and prints the reader's error text
    // first.
    if (!reading.report)
        qFatal("%s", qPrintable(reading.error));
    // Moves the report out of the optional held by the by-value parameter; callers that bind the
    // result to a const reference keep the temporary alive for their scope.
    return std::move(*reading.report);
}

// Printed texts in report order, so summary or results can be compared as one list against the
// expected JSON array.
QStringList texts(const std::vector<Mt5PrintedFigure> &figures)
{
    QStringList out;
    for (const Mt5PrintedFigure &f : figures)
        out.append(f.text);
    return out;
}

// The expected side of that comparison: each array element as a string, with non-strings becoming
// empty strings.
QStringList jsonTexts(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &v : value.toArray())
        out.append(v.toString());
    return out;
}

// `html` with the first occurrence of `from` replaced by `to`.
QByteArray edited(QByteArray html, const QByteArray &from, const QByteArray &to)
{
    // Only the first match counts; indexOf gives -1 when the text is absent.
    const qsizetype at = html.indexOf(from);
    // A missing anchor stops the run, so no row quietly tests unedited bytes.
    if (at < 0)
        qFatal("text to edit not found");
    // Edits the by-value copy, leaving the caller's bytes untouched; `to` may be empty, which
    // deletes the matched text, for example a whole cell.
    return html.replace(at, from.size(), to);
}

QByteArray report02Utf8()
{
    // report-02.html is kept in UTF-16 (see htmlEncodings_data); this gives the same page as
    // UTF-8, so edits and searches can use plain byte strings.
    return Mt5HtmlAsUtf8(Mt5ReportBytes(QStringLiteral("report-02.html")));
}

// A workbook that is no report: a price list.
QByteArray otherWorkbook()
{
    // Shared string 0 is "Prices" in A1, string 1 sits in A2, and B2 holds the number 1.1: a
    // readable sheet with no account line and no report tables.
    return OneSheetWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                            "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c>"
                            "<c r=\"B2\"><v>1.1</v></c></row>",
                            "<si><t>Prices</t></si><si><t>EURUSD:</t></si>");
}

// A workbook whose one sheet unpacks to 16 MB of zeros from a few kilobytes.
QByteArray zipBomb()
{
    // The three parts the workbook needs: the workbook naming one sheet, its relationships, and
    // the sheet, here 16 << 20 = 16,777,216 zero bytes; recognised and notAReport both require
    // that reading it fails.
    return ZipOf({{QStringLiteral("xl/workbook.xml"), WorkbookXml({QStringLiteral("Sheet1")})},
                  {QStringLiteral("xl/_rels/workbook.xml.rels"), WorkbookRels(1, false)},
                  {QStringLiteral("xl/worksheets/sheet1.xml"), QByteArray(16 << 20, '\0')}});
}

} // namespace

void TestMt5Report::initTestCase()
{
    // Loaded once before any test function runs; every row of every test reads this one object.
    m_expected = Mt5ReportsExpected();
}

void TestMt5Report::recognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("report");
    // Every real file must be recognised.
    for (const QString &file : Mt5ReportFiles())
        QTest::newRow(qPrintable(file)) << Mt5ReportBytes(file) << true;
    // The same report re-encoded must still be recognised.
    QTest::newRow("report-02 as UTF-8") << report02Utf8() << true;
    QFile mt4(QStringLiteral(TEST_DATA_DIR "/statements/statement-01.htm"));
    // QVERIFY here aborts building the table if the statement file is missing.
    QVERIFY(mt4.open(QIODevice::ReadOnly));
    // An HTML statement from the older terminal must not pass for a report.
    QTest::newRow("the older terminal's statement") << mt4.readAll() << false;
    QTest::newRow("a semicolon statement")
        << QByteArray("Ticket;Open Date;Open Time;Type;\r\n1;2020.01.02;10:00;BUY;\r\n") << false;
    // Replaces the login before "&nbsp;(JPY", so the account line no longer reads while the rest
    // of the page stays whole.
    QTest::newRow("made by the terminal but no account line")
        << edited(report02Utf8(), "1000102&nbsp;(JPY", "x&nbsp;(JPY") << false;
    // Empty input must be refused, not crash the reader.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("a workbook of another kind") << otherWorkbook() << false;
    QTest::newRow("a zip bomb") << zipBomb() << false;
}

void TestMt5Report::recognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, report);
    // The quick check and the full read must agree on every row.
    QCOMPARE(IsMt5Report(bytes), report);
    const Mt5ReportReading reading = ReadMt5Report(bytes);
    // Exactly one of report and error is set: a success has no error text, and a failure always
    // has some.
    QCOMPARE(reading.report.has_value(), report);
    QCOMPARE(reading.error.isEmpty(), report);
}

void TestMt5Report::accountLine_data()
{
    QTest::addColumn<QString>("file");
    // One row for each real file, named after it.
    for (const QString &file : Mt5ReportFiles())
        QTest::newRow(qPrintable(file)) << file;
}

void TestMt5Report::accountLine()
{
    QFETCH(QString, file);
    // A file missing from the expectations gives an empty object, so the comparisons below fail
    // rather than crash.
    const QJsonObject expected = m_expected.value(file).toObject();
    const QJsonObject account = expected.value(QStringLiteral("account")).toObject();
    const Mt5Report &r = readOk(ReadMt5Report(Mt5ReportBytes(file)));
    QCOMPARE(r.title, expected.value(QStringLiteral("title")).toString());
    QCOMPARE(r.account.printed, account.value(QStringLiteral("printed_account")).toString());
    // The login is stored as a JSON integer; QString::number turns it back into the decimal text
    // the reader keeps.
    QCOMPARE(r.account.login, QString::number(account.value(QStringLiteral("login")).toInteger()));
    QCOMPARE(r.account.currency, account.value(QStringLiteral("currency")).toString());
    QCOMPARE(r.account.server, account.value(QStringLiteral("server")).toString());
    QCOMPARE(r.account.tradeMode, account.value(QStringLiteral("trade_mode")).toString());
    QCOMPARE(r.account.marginMode, account.value(QStringLiteral("margin_mode")).toString());
    QCOMPARE(r.account.name, account.value(QStringLiteral("name")).toString());
    QCOMPARE(r.account.company, account.value(QStringLiteral("company")).toString());
    QCOMPARE(r.account.date, account.value(QStringLiteral("date")).toString());
}

void TestMt5Report::tables_data()
{
    // The same one-row-per-file table; calling accountLine_data directly adds its column and rows
    // to this test.
    accountLine_data();
}

void TestMt5Report::tables()
{
    QFETCH(QString, file);
    const QJsonObject expected = m_expected.value(file).toObject();
    const QJsonObject counts = expected.value(QStringLiteral("counts")).toObject();
    const Mt5Report &r = readOk(ReadMt5Report(Mt5ReportBytes(file)));
    // A clean file must read with no notes; on failure every note is printed, one per line.
    QVERIFY2(r.notes.isEmpty(), qPrintable(r.notes.join(QLatin1Char('\n'))));
    // Sizes are size_t, cast to int to match the JSON counts.
    QCOMPARE(int(r.positions.size()), counts.value(QStringLiteral("positions")).toInt());
    QCOMPARE(int(r.orders.size()), counts.value(QStringLiteral("orders")).toInt());
    QCOMPARE(int(r.deals.size()), counts.value(QStringLiteral("deals")).toInt());
    QCOMPARE(int(r.openPositions.size()), counts.value(QStringLiteral("open_positions")).toInt());
    QCOMPARE(int(r.workingOrders.size()), counts.value(QStringLiteral("working_orders")).toInt());
    // Trades are counted as closing deals: each bool from isClosing adds 0 or 1.
    int closing = 0;
    for (const Mt5Deal &d : r.deals)
        closing += d.isClosing();
    QCOMPARE(closing, counts.value(QStringLiteral("trades")).toInt());
    // Summary and results must match as whole ordered lists of printed text.
    QCOMPARE(texts(r.summary), jsonTexts(expected.value(QStringLiteral("summary"))));
    QCOMPARE(texts(r.results), jsonTexts(expected.value(QStringLiteral("results"))));

    // Every position as the independent parser read it: ticket, volume, profit.
    const QJsonArray positions = expected.value(QStringLiteral("positions")).toArray();
    // If the count check above failed, QCOMPARE has already returned, so indexing r.positions by k
    // stays in range.
    for (qsizetype k = 0; k < positions.size(); ++k) {
        const QJsonArray p = positions[k].toArray();
        const Mt5Position &mine = r.positions[size_t(k)];
        QCOMPARE(mine.ticket, QString::number(p[0].toInteger()));
        QCOMPARE(mine.volume, p[1].toDouble());
        QCOMPARE(mine.profit, p[2].toDouble());
    }
    // The balance before the first deal, from that deal's Balance cell.
    const Mt5Deal &first = r.deals.front();
    // A deal's Balance cell is the balance after it, so subtracting its amount gives the balance
    // before it.
    QCOMPARE(*first.balance - first.amount(),
             expected.value(QStringLiteral("balance_before_first_deal")).toDouble());
}

void TestMt5Report::hiddenHtmlCells()
{
    // Positions rows carry a hidden comment cell, Deals rows a hidden empty Cost cell: the
    // columns after them are read one cell on.
    const Mt5Report &r = readOk(ReadMt5Report(Mt5ReportBytes(QStringLiteral("report-02.html"))));
    // The first position, whose columns after the hidden comment cell must land on the right
    // fields.
    const Mt5Position &p = r.positions.front();
    QCOMPARE(p.openTime, QStringLiteral("2025.07.25 11:10:58"));
    QCOMPARE(p.ticket, QStringLiteral("7601242"));
    QCOMPARE(p.type, QStringLiteral("sell"));
    QCOMPARE(p.comment, QStringLiteral("JamesORB"));
    QCOMPARE(p.volumeText, QStringLiteral("0.01"));
    QCOMPARE(p.openPrice, QStringLiteral("1.17471"));
    QCOMPARE(p.stopLoss, QStringLiteral("1.17558"));
    QCOMPARE(p.takeProfit, QStringLiteral("1.17419"));
    QCOMPARE(p.closeTime, QStringLiteral("2025.07.25 11:16:25"));
    QCOMPARE(p.closePrice, QStringLiteral("1.17419"));
    QCOMPARE(p.profit, 77.0);
    // The deal that closes that position: profit 77 on the first deal's balance of 3000000 gives
    // 3000077.
    const Mt5Deal &out = r.deals[4];
    QCOMPARE(out.ticket, QStringLiteral("6045273"));
    QCOMPARE(out.direction, QStringLiteral("out"));
    QCOMPARE(out.order, QStringLiteral("7601456"));
    // The hidden empty Cost cell reads as zero.
    QCOMPARE(out.cost, 0.0);
    QCOMPARE(out.profit, 77.0);
    QCOMPARE(*out.balance, 3000077.0);
    QCOMPARE(out.comment, QStringLiteral("[tp 1.17419]"));
    const Mt5Order &canceled = r.orders.front();
    QCOMPARE(canceled.type, QStringLiteral("buy stop"));
    // The volume text "0.01 / 0" is split into an initial volume of 0.01 and a filled volume of 0.
    QCOMPARE(canceled.volumeText, QStringLiteral("0.01 / 0"));
    QCOMPARE(canceled.initialVolume, 0.01);
    QCOMPARE(canceled.filledVolume, 0.0);
    QCOMPARE(canceled.state, QStringLiteral("canceled"));
    QCOMPARE(canceled.time, QStringLiteral("2025.07.25 17:30:02"));
    const Mt5Order &working = r.workingOrders.front();
    QCOMPARE(working.ticket, QStringLiteral("7607383"));
    QCOMPARE(working.marketPrice, QStringLiteral("1.16835"));
    QCOMPARE(working.state, QStringLiteral("placed"));
    // A working order shows no time.
    QVERIFY(working.time.isEmpty());
    const Mt5OpenPosition &open = r.openPositions.front();
    QCOMPARE(open.ticket, QStringLiteral("7607496"));
    QCOMPARE(open.marketPrice, QStringLiteral("1.16835"));
    // An open position's loss keeps its minus sign.
    QCOMPARE(open.profit, -120.0);
    QCOMPARE(open.comment, QStringLiteral("JamesORB"));
}

void TestMt5Report::excelResave()
{
    // Three sheets (positions, deals, orders), numbers rewritten as full doubles: read back in
    // their short form with the symbol's decimals.
    const Mt5Report &r = readOk(ReadMt5Report(Mt5ReportBytes(QStringLiteral("report-05.xlsx"))));
    const Mt5Position &p = r.positions.front();
    // place records the sheet and line each row was read from.
    QCOMPARE(p.place.sheet, QStringLiteral("Pozicie"));
    QCOMPARE(p.place.line, 8);
    QCOMPARE(p.openPrice, QStringLiteral("0.88684"));
    QCOMPARE(p.closePrice, QStringLiteral("0.88989"));
    QCOMPARE(p.profit, 2.07);
    QCOMPARE(p.commission, -0.06);
    QVERIFY(p.stopLoss.isEmpty());
    QVERIFY(p.comment.isEmpty()); // the Excel report has no comment column
    const Mt5Deal &d = r.deals.front();
    QCOMPARE(d.place.sheet, QStringLiteral("Obchody"));
    QCOMPARE(d.price, QStringLiteral("0.88684"));
    QCOMPARE(d.commission, -0.03);
    QCOMPARE(*d.balance, 3008.39);
    QCOMPARE(r.orders.front().place.sheet, QStringLiteral("Objednavky"));
    // A market order's price stays as its printed word.
    QCOMPARE(r.orders.front().price, QStringLiteral("market"));
    // The resaved workbook has no summary or results.
    QVERIFY(r.summary.empty());
    QVERIFY(r.results.empty());
    // Every price keeps the decimals its symbol prints.
    for (const Mt5Position &q : r.positions)
        QVERIFY2(q.openPrice.size() - q.openPrice.indexOf(QLatin1Char('.')) - 1 ==
                     (q.symbol.endsWith(QLatin1String("JPY")) ? 3 : 5),
                 qPrintable(q.symbol + QLatin1Char(' ') + q.openPrice));
}

void TestMt5Report::periodReport()
{
    // The first deal already shows a balance; the only balance row comes after the last trade.
    const Mt5Report &r = readOk(ReadMt5Report(Mt5ReportBytes(QStringLiteral("report-07.xlsx"))));
    QCOMPARE(r.deals.front().direction, QStringLiteral("in"));
    // A balance already on the first deal means no deposit row opens this report.
    QCOMPARE(*r.deals.front().balance, 50.61);
    // deals[16] is the deposit row: amount in profit, no symbol, and not a trade.
    QCOMPARE(r.deals[16].type, QStringLiteral("balance"));
    QCOMPARE(r.deals[16].profit, 50.0);
    QCOMPARE(r.deals[16].comment, QStringLiteral("Client Demo Deposit"));
    QVERIFY(r.deals[16].symbol.isEmpty());
    QVERIFY(!r.deals[16].isTrade());
    // Its positions opened before the first listed deal are still listed.
    QCOMPARE(r.positions.front().openTime, QStringLiteral("2025.04.15 17:11:31"));
    // Times in the form "yyyy.MM.dd hh:mm:ss" compare by date when compared as text.
    QVERIFY(r.positions.front().openTime < r.deals.front().time);
}

void TestMt5Report::japaneseYen()
{
    // Money without decimals and with blanks between thousands.
    const Mt5Report &r = readOk(ReadMt5Report(Mt5ReportBytes(QStringLiteral("report-02.html"))));
    // Yen amounts without decimals, the thousands written with blanks, still read as plain
    // numbers.
    QCOMPARE(r.deals.front().profit, 3000000.0);
    QCOMPARE(*r.deals.front().balance, 3000000.0);
    QCOMPARE(r.deals.front().comment, QStringLiteral("Deposit"));
    // Summary and results figures keep their printed form, blanks included.
    QCOMPARE(r.results[8].text, QStringLiteral("618 (0%)"));
    QCOMPARE(r.summary[5].text, QStringLiteral("21 645%"));
}

void TestMt5Report::htmlEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray utf16 = Mt5ReportBytes(QStringLiteral("report-02.html"));
    // One byte after the UTF-16 page makes the length odd.
    QTest::newRow("UTF-16 with a stray byte after </html>") << utf16 + QByteArray(1, '\n');
    QTest::newRow("UTF-8") << report02Utf8();
    // EF BB BF is the UTF-8 byte-order mark.
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + report02Utf8();
    QTest::newRow("UTF-8 with a stray byte after </html>") << report02Utf8() + QByteArray(1, 'x');
}

void TestMt5Report::htmlEncodings()
{
    QFETCH(QByteArray, bytes);
    // Every encoding must give the same report with no notes.
    const Mt5Report &r = readOk(ReadMt5Report(bytes));
    QVERIFY(r.notes.isEmpty());
    QCOMPARE(r.title, QString::fromUtf8("取引履歴レポート"));
    QCOMPARE(r.positions.size(), size_t(20));
    QCOMPARE(r.deals.size(), size_t(45));
    QCOMPARE(r.results.size(), size_t(25));
    QCOMPARE(r.account.server, QStringLiteral("Broker MT5 Demo"));
}

void TestMt5Report::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("deals");    // -1: no report
    QTest::addColumn<QString>("note"); // a part of the first note, or of the error
    const QByteArray html = report02Utf8();
    // Start of the last deal's ticket cell in the UTF-8 page.
    const qsizetype lastDeal = html.indexOf("<td nowrap>6050548</td>");
    QVERIFY(lastDeal > 0);
    const QByteArray utf16 = Mt5ReportBytes(QStringLiteral("report-02.html"));
    const QString cell = QStringLiteral("<td nowrap>6050548</td>");
    const qsizetype lastDeal16 =
        utf16.indexOf(QByteArray(reinterpret_cast<const char *>(cell.utf16()), cell.size() * 2));
    QVERIFY(lastDeal16 > 0);
    // Cut 30 bytes into the last deal row: that row is dropped with a note, leaving 44 of the 45
    // deals.
    QTest::newRow("cut inside the last deal row")
        << html.left(lastDeal + 30) << 44 << QStringLiteral("кончается внутри строки");
    QTest::newRow("UTF-16 cut inside a deal row")
        << utf16.left(lastDeal16 + 41) << 44 << QStringLiteral("кончается внутри строки");
    // Cut before the deals heading: with no deals table there is no report at all, so the error is
    // checked instead.
    QTest::newRow("cut before the deals")
        << html.left(html.indexOf(QString::fromUtf8("<b>約定</b>").toUtf8())) << -1
        << QStringLiteral("нет таблицы сделок");
    QTest::newRow("a profit that is not a number")
        << edited(html, "<td nowrap>-130</td>", "<td nowrap>-1x30</td>") << 44
        << QString::fromUtf8("сделка 6045362: «-1x30» в столбце Profit — не число");
    QTest::newRow("a deal row a cell short")
        << edited(html, "<td nowrap>[tp 1.17419]</td>", "") << 44
        << QStringLiteral("сделка 6045273: 14 ячеек вместо 15");
    QTest::newRow("a time that is not one")
        << edited(html, "<td class=\"\">2025.07.25 11:16:25</td>",
                  "<td class=\"\">2025.07.25 soon</td>")
        << 45 << QString::fromUtf8("позиция 7601242: «2025.07.25 soon» в столбце Time");
}

void TestMt5Report::damaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, deals);
    QFETCH(QString, note);
    const Mt5ReportReading reading = ReadMt5Report(bytes);
    // A count of -1 means reading must fail with an error containing the fragment.
    if (deals < 0) {
        QVERIFY(!reading.report);
        QVERIFY2(reading.error.contains(note), qPrintable(reading.error));
        return;
    }
    // The const reading is copied into readOk, which moves the report out of that copy.
    const Mt5Report r = readOk(reading);
    QCOMPARE(int(r.deals.size()), deals);
    QVERIFY(!r.notes.isEmpty());
    QVERIFY2(r.notes.front().contains(note), qPrintable(r.notes.front()));
    // The first note must start with the fixed prefix the reader puts on row notes.
    QVERIFY2(r.notes.front().startsWith(QStringLiteral("Строка ")), qPrintable(r.notes.front()));
}

void TestMt5Report::notAReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("a damaged Excel file")
        << Mt5ReportBytes(QStringLiteral("report-07.xlsx")).left(10000)
        << QStringLiteral("файл Excel повреждён");
    QTest::newRow("a workbook of another kind")
        << otherWorkbook() << QStringLiteral("не отчёт терминала «История торговли»");
    QTest::newRow("a zip bomb") << zipBomb() << QStringLiteral("файл Excel не прочитан");
    QTest::newRow("a zip without a workbook")
        << ZipOf({{QStringLiteral("report.html"), report02Utf8()}})
        << QStringLiteral("нет книги Excel");
    // An HTML table with no mark of the terminal.
    QTest::newRow("a web page") << QByteArray("<html><body><table><tr><td>1</td></tr></table>")
                                << QStringLiteral("не торговым терминалом");
}

void TestMt5Report::notAReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const Mt5ReportReading reading = ReadMt5Report(bytes);
    QVERIFY(!reading.report);
    // Each failure must carry its own error text.
    QVERIFY2(reading.error.contains(error), qPrintable(reading.error));
}

// main runs the tests under QCoreApplication, without a GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMt5Report)
#include "tst_mt5report.moc"
