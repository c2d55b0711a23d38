// Value rules: number parsing and formatting, dates, price digits, scales, the symbol list.
#include "statement/formatmoney.h"
#include "statement/parsenumber.h"
#include "statement/shading.h"
#include "statement/statementtable.h"
#include "statement/symbollist.h"
#include "statement/tradereadout.h"
#include "statement/valuerules.h"

#include "statement/cellerror.h"

#include <QTest>

#include <cmath>

// Qt Test case class; each *_data slot adds rows with QTest::newRow, and its test slot runs once
// per row, reading that row's columns through QFETCH by the names given to addColumn.
class TestValueRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseNumber_data();
    void parseNumber();
    void parseInteger_data();
    void parseInteger();
    void formatMoney_data();
    void formatMoney();
    void weekdayOfDate_data();
    void weekdayOfDate();
    void priceDigits_data();
    void priceDigits();
    void pointSize();
    void columnScale_data();
    void columnScale();
    void shading();
    void symbolList();
    void tradeReadoutFindsLastRowWithTicket();
    void errorMessagesQuoteLongCellsShort_data();
    void errorMessagesQuoteLongCellsShort();
};

void TestValueRules::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // The separator column is the locale's decimal mark. A dot is accepted under either mark, a
    // comma only when it is the mark, and text that mixes both marks fails.
    QTest::newRow("dot under dot locale") << "1.2345"
                                          << "." << true << 1.2345;
    QTest::newRow("dot under comma locale") << "1.2345"
                                            << "," << true << 1.2345;
    QTest::newRow("comma under comma locale") << "1,2345"
                                              << "," << true << 1.2345;
    QTest::newRow("comma under dot locale") << "1,2345"
                                            << "." << false << 0.0;
    QTest::newRow("two dots, dot locale") << "1.234.5"
                                          << "." << false << 0.0;
    QTest::newRow("two dots, comma locale") << "1.234.5"
                                            << "," << false << 0.0;
    QTest::newRow("dot then comma") << "1.2,3"
                                    << "," << false << 0.0;
    QTest::newRow("empty") << ""
                           << "." << false << 0.0;
    QTest::newRow("blank") << "  "
                           << "." << false << 0.0;
    QTest::newRow("letters") << "abc"
                             << "." << false << 0.0;
    // After the outer blanks are trimmed, the text must be one whole finite number. A lone sign,
    // an inner blank, trailing characters, nan, inf and a value outside double range such as 1e999
    // all give no value.
    QTest::newRow("sign only") << "-"
                               << "." << false << 0.0;
    QTest::newRow("negative") << "-50.00"
                              << "." << true << -50.0;
    QTest::newRow("plus sign") << "+7"
                               << "." << true << 7.0;
    QTest::newRow("surrounding blanks") << " 12.5 "
                                        << "." << true << 12.5;
    QTest::newRow("exponent") << "1.5e2"
                              << "." << true << 150.0;
    QTest::newRow("bad exponent") << "1e"
                                  << "." << false << 0.0;
    QTest::newRow("trailing garbage") << "12x"
                                      << "." << false << 0.0;
    QTest::newRow("leading point") << ".5"
                                   << "." << true << 0.5;
    QTest::newRow("inner blank") << "1 000"
                                 << "." << false << 0.0;
    QTest::newRow("nan text") << "nan"
                              << "." << false << 0.0;
    QTest::newRow("inf text") << "inf"
                              << "." << false << 0.0;
    QTest::newRow("overflow") << "1e999"
                              << "." << false << 0.0;
}

void TestValueRules::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Only the first character of the separator string is passed, so each row's separator must be
    // non-empty.
    const auto parsed = ParseNumber(text, separator.at(0));
    QCOMPARE(parsed.has_value(), ok);
    // The value is compared only when parsing succeeded, so the value column of a failing row is
    // never read.
    if (ok)
        QCOMPARE(*parsed, value);
}

void TestValueRules::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "2000" << true << 2000;
    QTest::newRow("negative") << "-3" << true << -3;
    QTest::newRow("decimal") << "2000.5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    // A leading zero is read as decimal, not octal, so 08 gives 8.
    QTest::newRow("leading zero") << "08" << true << 8;
    // Eleven digits exceed the range of int, and the parse gives no value.
    QTest::newRow("too large") << "99999999999" << false << 0;
}

void TestValueRules::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto parsed = ParseInteger(text);
    QCOMPARE(parsed.has_value(), ok);
    if (ok)
        QCOMPARE(int(*parsed), value);
}

void TestValueRules::formatMoney_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    // Money is written with two decimals and halves rounded away from zero. 0.125 is exact in
    // binary and becomes 0.13, and -0.125 becomes -0.13.
    QTest::newRow("tie up") << 0.125 << "."
                            << "0.13";
    QTest::newRow("tie 7.875") << 7.875 << "."
                               << "7.88";
    QTest::newRow("negative tie away from zero") << -0.125 << "."
                                                 << "-0.13";
    // 2.675 has no exact binary form and is stored just below the half, so it rounds down to 2.67.
    QTest::newRow("below tie 2.675") << 2.675 << "."
                                     << "2.67";
    QTest::newRow("integer") << 10.0 << "."
                             << "10.00";
    QTest::newRow("comma separator") << -5.5 << ","
                                     << "-5,50";
    // Negative zero, and values that round to zero, are printed without a minus sign.
    QTest::newRow("negative zero") << -0.0 << "."
                                   << "0.00";
    QTest::newRow("rounds to zero") << -0.004 << "."
                                    << "0.00";
    QTest::newRow("carry") << 9.999 << "."
                           << "10.00";
    // Up to ten integer digits are written in plain form. Eleven digits switch to a mantissa with
    // an E+10 exponent.
    QTest::newRow("ten integer digits") << 1234567890.5 << "."
                                        << "1234567890.50";
    QTest::newRow("eleven integer digits") << 12345678901.0 << "."
                                           << "1.234567890E+10";
    // Thousands are not grouped under either separator.
    QTest::newRow("no thousands separator") << 1234567.891 << ","
                                            << "1234567,89";
}

void TestValueRules::formatMoney()
{
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QCOMPARE(FormatMoney(value, separator.at(0)), expected);
}

void TestValueRules::weekdayOfDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("weekday"); // 0 = fails
    // Days are numbered from 1 for Sunday to 7 for Saturday, so the Friday row expects 6.
    QTest::newRow("friday") << "2010.05.21" << 6;
    // Only the digit positions are read. The characters between year, month and day are not
    // checked, and any text after the day is ignored.
    QTest::newRow("dashes not examined") << "2010-05-21" << 6;
    QTest::newRow("sunday is 1") << "2010.05.23" << 1;
    QTest::newRow("saturday is 7") << "2010.05.22" << 7;
    QTest::newRow("monday is 2") << "2010.05.24" << 2;
    // Month and day must each be two digits and the date must exist. Month 13 and the 30th of
    // February fail in the same way as a short or empty string.
    QTest::newRow("one-digit month") << "2010.5.21" << 0;
    QTest::newRow("month 13") << "2010.13.01" << 0;
    QTest::newRow("february 30") << "2010.02.30" << 0;
    QTest::newRow("too short") << "2010.05" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("trailing time ignored") << "2010.05.21 10:00" << 6;
}

void TestValueRules::weekdayOfDate()
{
    QFETCH(QString, text);
    QFETCH(int, weekday);
    const auto result = WeekdayOfDate(text);
    // A failed parse gives an empty optional, which value_or maps to the table's 0.
    QCOMPARE(result.value_or(0), weekday);
}

void TestValueRules::priceDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    // When the text has a dot, the digits counted are all characters after it, a comma included:
    // 1.23,45 gives 5 and 1,234.5 gives 1. With no dot, the comma acts as the mark.
    QTest::newRow("four") << "1.2345" << 4;
    QTest::newRow("comma") << "1,2345" << 4;
    QTest::newRow("dot wins over earlier comma") << "1,234.5" << 1;
    QTest::newRow("dot wins over later comma") << "1.23,45" << 5;
    // A trailing mark, no mark at all or an empty string each give 0 digits.
    QTest::newRow("trailing dot") << "12." << 0;
    QTest::newRow("two") << "112.85" << 2;
    QTest::newRow("one") << "0.0" << 1;
    QTest::newRow("no mark") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestValueRules::priceDigits()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QCOMPARE(PriceDigits(text), digits);
}

void TestValueRules::pointSize()
{
    // The point size is ten to the minus digit count: 1.2345 has 4 digits, so 0.0001, and 0 has
    // none, so 1. QCOMPARE on doubles is fuzzy, so a computed 1e-4 need not be bit-exact.
    QCOMPARE(PointSize("1.2345"), 0.0001);
    QCOMPARE(PointSize("112.85"), 0.01);
    QCOMPARE(PointSize("0"), 1.0);
}

void TestValueRules::columnScale_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<double>("scale"); // -1 = no scale
    // The expected scale is the absolute value of the largest cell, not of the largest magnitude:
    // 3 and -9 give 3, and -2 and -8 give 2. An all-zero column falls back to 1.
    QTest::newRow("zeros") << QStringList{"0", "0", "0"} << 1.0;
    QTest::newRow("all negative") << QStringList{"-2", "-8"} << 2.0;
    QTest::newRow("largest, not largest magnitude") << QStringList{"3", "-9"} << 3.0;
    QTest::newRow("5 and -40") << QStringList{"5", "-40"} << 5.0;
    QTest::newRow("one row") << QStringList{"-7.5"} << 7.5;
    // A single unparsable cell, or an empty column, gives no scale at all.
    QTest::newRow("not a number") << QStringList{"1", "x"} << -1.0;
    QTest::newRow("empty column") << QStringList{} << -1.0;
}

void TestValueRules::columnScale()
{
    QFETCH(QStringList, cells);
    QFETCH(double, scale);
    // The separator is fixed to a dot, so every cell in the table uses dots.
    const auto result = ColumnScale(cells, QLatin1Char('.'));
    QCOMPARE(result.value_or(-1.0), scale);
}

void TestValueRules::shading()
{
    // Intensity is cut toward zero and bounded by the factor, so a loss larger than the scale
    // gets the strongest shade instead of a wrapped value.
    QCOMPARE(ShadeIntensity(7.0, 7.0, 230), 230);
    // 5 on a scale of 7 at factor 230 is 164.28, which is cut to 164. For -50 the result would
    // pass 230, so it is held at 230.
    QCOMPARE(ShadeIntensity(-5.0, 7.0, 230), 164);
    QCOMPARE(ShadeIntensity(-50.0, 7.0, 230), 230);
    QCOMPARE(ShadeIntensity(0.0, 7.0, 230), 0);
    // Each shade keeps one channel at 255 and sets the other two to 255 minus the intensity: 255 -
    // 164 = 91 for red, and 255 - 197 = 58 for green.
    QVERIFY(RedShade(164) == (Shade{255, 91, 91}));
    QVERIFY(GreenShade(197) == (Shade{58, 255, 58}));

    const QChar dot = QLatin1Char('.');
    // A positive profit gives a green shade and a negative one a red shade. Zero in any spelling,
    // an empty cell or non-numeric text give no shade.
    QVERIFY(ProfitCellShade("12.50", dot) == (Shade{25, 255, 25}));
    QVERIFY(ProfitCellShade("-3", dot) == (Shade{255, 55, 55}));
    QVERIFY(!ProfitCellShade("0", dot));
    QVERIFY(!ProfitCellShade("0.00", dot));
    QVERIFY(!ProfitCellShade("", dot));
    QVERIFY(!ProfitCellShade("abc", dot));
}

void TestValueRules::symbolList()
{
    // Row 0 is a header and is skipped. The symbol is read from the sixth cell of each row.
    const StatementTable table = StatementTable::fromRows({
        {"h"},
        {"1", "", "", "", "", "EURUSD"},
        {"2", "", "", "", "", "GBPUSD"},
        {"3", "", "", "", "", "EURUSD"},
        {"4", "", "", "", "", "eurusd"},
        {"5", "", "", "", "", ""},
    });
    const SymbolList list = SymbolList::BuildSymbolList(table);
    // Symbols keep the order of their first appearance and repeats collapse. Matching is
    // case-sensitive, so eurusd is listed apart from EURUSD, and an empty symbol gets its own
    // entry.
    QCOMPARE(list.toStringList(), (QStringList{"EURUSD", "GBPUSD", "eurusd", ""}));
    // Indexes start at 1, which leaves 0 to mean an unknown symbol such as EurUsd.
    QCOMPARE(list.SymbolIndex(QStringLiteral("GBPUSD")), 2);
    QCOMPARE(list.SymbolIndex(QStringLiteral("eurusd")), 3);
    QCOMPARE(list.SymbolIndex(QStringLiteral("EurUsd")), 0);
    QCOMPARE(list.SymbolIndex(QString()), 4);

    // A copy keeps working after the original is gone.
    SymbolList copy;
    {
        const SymbolList original = SymbolList::BuildSymbolList(table);
        // The copy is assigned inside the block and used after it, which checks that lookups on
        // the copy do not rely on the destroyed original.
        copy = original;
    }
    QCOMPARE(copy.SymbolIndex(QStringLiteral("GBPUSD")), 2);

    // No cap: 150 distinct symbols are all listed.
    std::vector<QStringList> rows{{"h"}};
    for (int i = 0; i < 150; ++i)
        rows.push_back({QString::number(i), "", "", "", "", QStringLiteral("S%1").arg(i)});
    // The header plus 150 rows with the distinct symbols S0 to S149 yield 150 entries.
    QCOMPARE(SymbolList::BuildSymbolList(StatementTable::fromRows(rows)).count(), 150);
}

void TestValueRules::tradeReadoutFindsLastRowWithTicket()
{
    const StatementTable table = StatementTable::fromRows({
        {"Ticket"},
        {"1001", "a"},
        {"1002", "b"},
        {"1001", "c"},
    });
    // Only data rows are scanned, and the last match wins: the repeated 1001 gives row 3, not row
    // 1. The header cell and an absent ticket both give -1.
    QCOMPARE(LastRowWithTicket(table, QStringLiteral("1001")), 3);
    QCOMPARE(LastRowWithTicket(table, QStringLiteral("1002")), 2);
    QCOMPARE(LastRowWithTicket(table, QStringLiteral("Ticket")), -1); // the header is not a trade
    QCOMPARE(LastRowWithTicket(table, QStringLiteral("999")), -1);
    const QStringList readout = TradeReadout(table, 3);
    // Row 3 holds two cells, yet the readout has 14 entries, beginning with that row's cells in
    // order.
    QCOMPARE(readout.size(), 14);
    QCOMPARE(readout.at(0), QStringLiteral("1001"));
    QCOMPARE(readout.at(1), QStringLiteral("c"));
}

void TestValueRules::errorMessagesQuoteLongCellsShort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("short") << "abc"
                           << "abc";
    // The limit is 40 UTF-16 units. Exactly 40 is kept whole, and longer text is cut to 40 and
    // followed by an ellipsis.
    QTest::newRow("40 characters")
        << QString(40, QLatin1Char('x')) << QString(40, QLatin1Char('x'));
    QTest::newRow("10,000 characters")
        << QString(10000, QLatin1Char('7')) << QString(40, QLatin1Char('7')) + QChar(0x2026);
    // The emoji is a surrogate pair at 0-based units 39 and 40, so keeping 40 units would split
    // it. The expected quote therefore stops at 39 units before the ellipsis.
    QTest::newRow("surrogate pair at the cut")
        << QString(39, QLatin1Char('a')) + QStringLiteral("😀tail")
        << QString(39, QLatin1Char('a')) + QChar(0x2026);
}

void TestValueRules::errorMessagesQuoteLongCellsShort()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    // The fields are row number, column name, cell text and reason, in the order that the expected
    // message uses them.
    const CellError error{7, QStringLiteral("Profit"), text, QStringLiteral("не число")};
    QCOMPARE(error.describe(),
             QStringLiteral("Строка 7, столбец Profit: «%1» — не число").arg(quoted));
    QCOMPARE(error.text, text); // the report's "text" field keeps the whole cell
}

// QTEST_GUILESS_MAIN runs the tests with a core application only, as no widgets are used here.
QTEST_GUILESS_MAIN(TestValueRules)
#include "tst_valuerules.moc"
