// Main window: layout at start, import through the menu, the order list and its readout.
#include "aboutdialog.h"
#include "charts/explorablechartview.h"
#include "mainwindow.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "orderlistview.h"
#include "readoutbar.h"
#include "roles.h"
#include "statementfilefilter.h"
#include "tabs/quotechartpage.h"
#include "tabs/risktab.h"
#include "tabs/statisticstab.h"
#include "tempfile.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>

// The cases share one temporary folder for written statements and one list of messages sent to the
// error sink.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void layoutAtStart();
    void importEnablesCalculationButtons();
    void selectionFillsReadout();
    void profitColours_data();
    void profitColours();
    void editedCellIsReadBack();
    void settingsPathShownInEdit4();
    void unreadableFileShowsOneMessage();
    void ctrlXCutsInFieldAndClosesElsewhere();
    void droppedFileIsImported();
    void aboutWindowLayout();
    void sampleStatementCalculatesWithoutErrors();
    void htmlStatementBringsItsBalance();
    void htmlWithoutClosedTransactionsKeepsTable();
    void htmlRowsLeftOutAreNamed();
    void droppedPictureKeepsTableAndEdits();
    void slowImportShowsProgressAndCancels();
    void mt5ReportShowsItsResultsAndAccount();
    void mt5ReportsCalculateWithoutErrors_data();
    void mt5ReportsCalculateWithoutErrors();
    void brokenReportKeepsTable_data();
    void brokenReportKeepsTable();
    void openDialogShowsEveryStatement_data();
    void openDialogShowsEveryStatement();
    void savedFileNamedInStatusAndTitle();
    void importLeavesNothingStale();
    void emptyChartsGiveAHint();
    void sortedOrderListShowsTheRowBehind();

private:
    // WriteTempFile writes the statements here. The folder lives as long as the test object.
    QTemporaryDir m_dir;
    // Holds every message reported through the error sink. It is emptied after each case, so a
    // case counts only its own messages.
    QStringList m_errors;
};

namespace {
// Columns 0..13 run from Ticket to Profit: 5 is Item, 12 is Swap and 13 is Profit. The four orders
// have a profit of 12.50, -3, 0.00 and the non-number "abc".
const QByteArray kStatement =
    "Ticket;Open Date;Open Time;Type;Size;Item;Price;S / L;T / P;Close Date;Close "
    "Time;Price;Swap;Profit;\n"
    "1001;2010.05.21;10:00:00;BUY;0.10;EURUSD;1.2000;1.1950;1.2100;2010.05.21;12:00:00;1.2100;0.00;"
    "12.50;\n"
    "1002;2010.05.21;11:00:00;SELL;0.10;GBPUSD;1.4500;1.4550;1.4400;2010.05.21;13:00:00;1.4550;0."
    "00;-3;\n"
    "1003;2010.05.24;09:00:00;BUY;0.10;EURUSD;1.2000;0;0;2010.05.24;10:00:00;1.2000;0.00;0.00;\n"
    "1004;2010.05.24;09:30:00;BUY;0.10;EURUSD;1.2000;0;0;2010.05.24;10:00:00;1.2000;0.00;abc;\n";
}

void TestMainWindow::initTestCase()
{
    // Set once for the whole run. The lambda captures this, so it appends to m_errors.
    SetErrorSink([this](const QString &, const QString &text) { m_errors.append(text); });
}

void TestMainWindow::cleanup()
{
    m_errors.clear();
}

void TestMainWindow::layoutAtStart()
{
    MainWindow window;
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltrano V 1.0"));
    // The central widget has a fixed size at start: 944×709.
    QCOMPARE(window.centralWidget()->size(), QSize(944, 709));
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QVERIFY(pages);
    const QStringList captions{"Ордера",
                               "Статистика",
                               "По валютным парам",
                               "По рабочим дням",
                               "Риск-менеджмент/Мани -м-ент/недоборы",
                               "Торговые сигналы Он-лайн",
                               "Закрытие/Исходы",
                               "Серии",
                               "Сводка",
                               "Доходность",
                               "MAE/MFE"};
    // Eleven pages, checked by count and by caption in order.
    QCOMPARE(pages->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(pages->tabText(i), captions[i]);
    QCOMPARE(pages->currentIndex(), 0);
    auto *inner = window.findChild<QTabWidget *>(QStringLiteral("PageControl2"));
    QCOMPARE(inner->tabText(0), QStringLiteral("Список"));
    QCOMPARE(inner->tabText(1), QStringLiteral("На графике"));
    // The inner tab widget starts on its second page, the chart.
    QCOMPARE(inner->currentIndex(), 1);
    // Before any import: the header and one empty order row.
    QCOMPARE(window.orderModel()->rowCount(), 1);
    // Only the start of the caption is compared.
    QVERIFY(window.findChild<QAction *>(QStringLiteral("Open1"))
                ->text()
                .startsWith(QStringLiteral("Import(csv)")));
    // Exit's shortcut is Ctrl+X. ctrlXCutsInFieldAndClosesElsewhere checks that it still cuts
    // inside text fields.
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("Exit1"))->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_X));
}

void TestMainWindow::importEnablesCalculationButtons()
{
    MainWindow window;
    const QString path = WriteTempFile(m_dir, kStatement);
    int asked = 0;
    // The chooser is asked once per trigger. The first call returns an empty path, which stands
    // for a cancelled dialog; the second call returns the statement.
    window.setFileChooser([&] {
        ++asked;
        return asked == 1 ? QString() : path;
    });
    // These buttons must be disabled before an import and enabled after it.
    const QStringList buttons{"Button1", "Button2", "Button3", "Button4",
                              "Button7", "Button8", "Button12"};
    for (const QString &name : buttons)
        QVERIFY2(!window.findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));

    // Cancelling the dialog changes nothing.
    window.findChild<QAction *>(QStringLiteral("Open1"))->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(!window.findChild<QPushButton *>(QStringLiteral("Button2"))->isEnabled());

    window.findChild<QAction *>(QStringLiteral("Open1"))->trigger();
    QCOMPARE(asked, 2);
    // The four orders of kStatement. The column captions come from headerData, not from a data
    // row.
    QCOMPARE(window.orderModel()->rowCount(), 4);
    QCOMPARE(window.orderModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Ticket"));
    for (const QString &name : buttons)
        QVERIFY2(window.findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));
    QVERIFY(m_errors.isEmpty());
}

void TestMainWindow::selectionFillsReadout()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    auto *st1 = window.findChild<QTableView *>(QStringLiteral("st1"));
    auto *sb3 = window.findChild<ReadoutBar *>(QStringLiteral("sb3"));
    // The readout has 14 fields, all empty until a row is selected.
    QCOMPARE(sb3->texts(), QStringList(14, QString()));
    st1->setCurrentIndex(st1->model()->index(1, 7)); // table row 2
    const QStringList texts = sb3->texts();
    QCOMPARE(texts.size(), 14);
    // The readout fields follow the statement's columns: 0 is the ticket, 5 the item, 13 the
    // profit.
    QCOMPARE(texts.at(0), QStringLiteral("1002"));
    QCOMPARE(texts.at(5), QStringLiteral("GBPUSD"));
    QCOMPARE(texts.at(13), QStringLiteral("-3"));
    // A copy: a later edit does not change it.
    window.orderModel()->setData(window.orderModel()->index(1, 0), QStringLiteral("9999"),
                                 Qt::EditRole);
    QCOMPARE(sb3->texts().at(0), QStringLiteral("1002"));
}

void TestMainWindow::profitColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    // A positive profit is shaded green and a negative one red. A zero or a non-number gives an
    // invalid QColor, meaning no shade.
    QTest::newRow("profit green") << 0 << QColor(25, 255, 25);
    QTest::newRow("loss red") << 1 << QColor(255, 55, 55);
    QTest::newRow("zero default") << 2 << QColor();
    QTest::newRow("not a number default") << 3 << QColor();
}

void TestMainWindow::profitColours()
{
    QFETCH(int, row);
    QFETCH(QColor, colour);
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    // Column 13 is Profit.
    const QModelIndex index = window.orderModel()->index(row, 13);
    QCOMPARE(index.data(ShadeRole).value<QColor>(), colour);
    // Other columns are never shaded.
    QVERIFY(!window.orderModel()->index(row, 6).data(ShadeRole).isValid());
}

void TestMainWindow::editedCellIsReadBack()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    OrderListModel *model = window.orderModel();
    // The Profit cell can be edited.
    QVERIFY(model->flags(model->index(0, 13)) & Qt::ItemIsEditable);
    QVERIFY(model->setData(model->index(0, 13), QStringLiteral("-5"), Qt::EditRole));
    // Model row 0 is table row 1, because row 0 of the table is the header.
    QCOMPARE(model->table().cell(1, 13), QStringLiteral("-5"));
    // The shade is recomputed from the new value: -5 turns red.
    QCOMPARE(model->index(0, 13).data(ShadeRole).value<QColor>(), QColor(255, 55, 55));
    // The neighbouring Swap cell is untouched.
    QCOMPARE(model->table().cell(1, 12), QStringLiteral("0.00"));
}

void TestMainWindow::settingsPathShownInEdit4()
{
    // The INI file sits beside the executable and is named after the test program. It is removed
    // first, so the first window finds none.
    const QString ini =
        QCoreApplication::applicationDirPath() + QStringLiteral("/tst_mainwindow.INI");
    QFile::remove(ini);
    {
        MainWindow window;
        // With no INI file, the field is empty.
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(), QString());
    }
    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only Path under [Terminal] reaches the field. The Path key under [Other] and the extra key
    // are ignored.
    file.write("[Other]\nPath=/elsewhere\n[Terminal]\nPath=/opt/terminal/history\nExtra=1\n");
    file.close();
    {
        MainWindow window;
        QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("Edit4"))->text(),
                 QStringLiteral("/opt/terminal/history"));
    }
    // Removed so later runs start without the file.
    QFile::remove(ini);
}

void TestMainWindow::unreadableFileShowsOneMessage()
{
    MainWindow window;
    // A first statement is imported so there is a table that must survive the failed import.
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    const QString missing = m_dir.filePath(QStringLiteral("missing.csv"));
    // A missing file makes the import return false with exactly one message naming it, and the
    // four rows stay.
    QVERIFY(!window.importStatementFile(missing));
    QCOMPARE(m_errors.size(), 1);
    QVERIFY(m_errors.first().contains(QStringLiteral("missing.csv")));
    QCOMPARE(window.orderModel()->rowCount(), 4); // table unchanged
}

void TestMainWindow::ctrlXCutsInFieldAndClosesElsewhere()
{
    MainWindow window;
    window.show();
    // Waits until the window is exposed, so focus and the key events below reach their widgets.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *edit = window.findChild<QLineEdit *>(QStringLiteral("Edit4"));
    edit->setText(QStringLiteral("abc"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(window.isVisible());
    // With a field focused, Ctrl+X cuts the selected text and the window stays open.
    QCOMPARE(edit->text(), QString());

    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(1);
    pages->setFocus();
    QTest::keyClick(pages, Qt::Key_X, Qt::ControlModifier);
    // On a widget that is not a text field, the same keys run Exit and hide the window.
    QVERIFY(!window.isVisible());
}

void TestMainWindow::droppedFileIsImported()
{
    MainWindow window;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(WriteTempFile(m_dir, kStatement))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // The drag must be accepted for a drop to follow. The events are sent directly here, so
    // acceptance is checked explicitly.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(window.orderModel()->rowCount(), 4);
}

void TestMainWindow::aboutWindowLayout()
{
    AboutDialog about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(564, 475));
    // The About picture has a fixed size: 209×457.
    QCOMPARE(AboutDialog::picture().size(), QSize(209, 457));
}

void TestMainWindow::sampleStatementCalculatesWithoutErrors()
{
    // The bundled sample: every calculation button completes without a message.
    MainWindow window;
    // The bundled sample has 300 orders.
    QVERIFY(window.importStatementFile(QStringLiteral(SAMPLE_STATEMENT)));
    QCOMPARE(window.orderModel()->rowCount(), 300);
    window.calculateAll();
    // Any messages are joined one per line into the failure text.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
}

void TestMainWindow::htmlStatementBringsItsBalance()
{
    // The terminal's own statement: 10 trades and 5 cancelled orders; its balance starts at the
    // deposit of 1 000.00, which the statistics, risk and summary tabs start from.
    MainWindow window;
    QVERIFY(
        window.importStatementFile(QStringLiteral(TEST_DATA_DIR "/statements/statement-01.htm")));
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(window.orderModel()->rowCount(), 15);
    auto *statisticsBalance = window.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    auto *riskBalance = window.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    // The expected balance uses the model's decimal separator: "1000" plus the separator plus
    // "00".
    const QString start =
        QStringLiteral("1000") + window.orderModel()->decimalSeparator() + QStringLiteral("00");
    QCOMPARE(statisticsBalance->text(), start);
    QCOMPARE(riskBalance->text(), start);
    window.calculateAll();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    auto *summary = window.findChild<QWidget *>(QStringLiteral("TabSheet11"));
    // Commas are turned into dots so the comparison holds whichever separator the label uses.
    QCOMPARE(summary->findChild<QLabel *>(QStringLiteral("gross_profit"))
                 ->text()
                 .replace(QLatin1Char(','), QLatin1Char('.')),
             QStringLiteral("81.94"));
    QCOMPARE(summary->findChild<QLabel *>(QStringLiteral("initial_deposit"))->text(), start);

    // A semicolon statement has no balance of its own: the fields get back what they had.
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    QCOMPARE(statisticsBalance->text(), QStringLiteral("2000"));
    QCOMPARE(riskBalance->text(), QStringLiteral("8000"));
    // The gross profit of the HTML statement is cleared by the new import.
    QCOMPARE(summary->findChild<QLabel *>(QStringLiteral("gross_profit"))->text(), QString());
}

void TestMainWindow::htmlWithoutClosedTransactionsKeepsTable()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    // This statement has no Closed Transactions section. The import fails with one message naming
    // it, and the earlier four rows stay.
    QVERIFY(!window.importStatementFile(QStringLiteral(TEST_DATA_DIR "/statements/tester-02.htm")));
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(QStringLiteral("Closed Transactions")),
             qPrintable(m_errors.first()));
    QCOMPARE(window.orderModel()->rowCount(), 4);
}

void TestMainWindow::htmlRowsLeftOutAreNamed()
{
    // A statement cut off in the middle of a row: the rows before it are imported, the cut one
    // is named in one message.
    QFile source(QStringLiteral(TEST_DATA_DIR "/statements/statement-01.htm"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    MainWindow window;
    // The file is cut 200 bytes after the first ">27900367<" cell, which is inside that row. The
    // full file gives 15 rows; the cut file gives 14.
    QVERIFY(window.importStatementFile(
        WriteTempFile(m_dir, whole.left(whole.indexOf(">27900367<") + 200))));
    QCOMPARE(window.orderModel()->rowCount(), 14);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(QStringLiteral("27900367")), qPrintable(m_errors.first()));
}

void TestMainWindow::droppedPictureKeepsTableAndEdits()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    OrderListModel *model = window.orderModel();
    QVERIFY(model->setData(model->index(0, 13), QStringLiteral("-5"), Qt::EditRole));
    // Saved so the test can check that the failed drop changes neither the status nor the title.
    const QString status = window.importStatus();
    const QString title = window.windowTitle();
    // A file that is no statement doesn't even ask about the edits.
    int questions = 0;
    // Counts the calls. Its Discard answer would let an import go ahead if it were asked.
    window.setUnsavedEditsQuestion([&questions] {
        ++questions;
        return QMessageBox::Discard;
    });
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(WriteTempFile(
        m_dir, QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000010000000100806000000") +
                   QByteArray(2000, '\xA7')))}); // the start of a PNG picture
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // Exactly one message, matched by a substring of its Russian text.
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(QStringLiteral("это не выписка")),
             qPrintable(m_errors.first()));
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->table().cell(1, 13), QStringLiteral("-5"));
    QCOMPARE(model->table().cell(2, 5), QStringLiteral("GBPUSD"));
    // The edit still counts as unsaved.
    QVERIFY(model->isModified());
    QCOMPARE(window.importStatus(), status);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(questions, 0);
    // A statement asks first; cancelling keeps the edits.
    window.setUnsavedEditsQuestion([&questions] {
        ++questions;
        return QMessageBox::Cancel;
    });
    // A Cancel answer makes the import return false after one question, and the edited cell keeps
    // -5.
    QVERIFY(!window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    QCOMPARE(questions, 1);
    QCOMPARE(model->table().cell(1, 13), QStringLiteral("-5"));
    QVERIFY(model->isModified());
}

void TestMainWindow::slowImportShowsProgressAndCancels()
{
    MainWindow window;
    window.show();
    const QString path = WriteTempFile(m_dir, kStatement);
    QVERIFY(window.importStatementFile(path));
    const QString status = window.importStatus();
    // An import that reports progress for up to 30 s and then reads the file, unless cancelled.
    window.setStatementImporter([](const QString &file, const ImportOptions &options) {
        for (int step = 0; step < 3000; ++step) {
            if (!options.progress(step, 3000)) {
                ImportResult cancelled;
                cancelled.cancelled = true;
                cancelled.error = QStringLiteral("импорт отменён");
                return cancelled;
            }
            QThread::msleep(10);
        }
        // If nothing cancels, the stub hands the file to the real ImportStatement.
        return ImportStatement(file, options);
    });
    int shown = 0;
    QTimer watch;
    // Polls every 20 ms for the visible importProgress dialog. The post-increment lets only the
    // first sighting click Cancel; later ticks return early.
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = window.findChild<QProgressDialog *>(QStringLiteral("importProgress"));
        if (!dialog || !dialog->isVisible() || shown++)
            return;
        QVERIFY(dialog->isModal());
        QPushButton *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        cancel->click();
    });
    watch.start(20);
    QVERIFY(!window.importStatementFile(WriteTempFile(m_dir, "h;\n1;\n")));
    // The timer can fire only while this call runs. So shown being 1 means the dialog appeared
    // during the import and events were processed.
    QCOMPARE(shown, 1);
    // The progress dialog is gone once the import returns.
    QVERIFY(!window.findChild<QProgressDialog *>(QStringLiteral("importProgress")));
    // The statement before stays, without a message.
    QCOMPARE(window.orderModel()->rowCount(), 4);
    QCOMPARE(window.importStatus(), status);
    // A cancelled import reports no message, even though the stub set an error text.
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
}

namespace {

QString mt5Report(const char *file)
{
    // TEST_DATA_DIR is a compile-time macro, and the report file name is appended to its mt5
    // folder.
    return QStringLiteral(TEST_DATA_DIR "/mt5/") + QLatin1String(file);
}

QString summaryValue(const MainWindow &window, const char *key)
{
    auto *summary = window.findChild<QWidget *>(QStringLiteral("TabSheet11"));
    auto *label = summary->findChild<QLabel *>(QLatin1String(key));
    // Returns "-" when the summary page has no label with that name, unlike "" for a label without
    // text. Commas become dots as above.
    return label ? label->text().replace(QLatin1Char(','), QLatin1Char('.')) : QStringLiteral("-");
}

} // namespace

void TestMainWindow::mt5ReportShowsItsResultsAndAccount()
{
    // The newer terminal's Japanese report: 20 trades and 10 canceled stop orders; "Сводка" is
    // its Results block beside the account's money, the account is in the title.
    MainWindow window;
    QVERIFY(window.importStatementFile(mt5Report("report-02.html")));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    QCOMPARE(window.orderModel()->rowCount(), 30);
    QCOMPARE(window.windowTitle(),
             QStringLiteral("report-02.html — счёт 1000102 (JPY, Broker MT5 Demo, demo, Hedge), "
                            "Broker Corporation — Veltrano V 1.0"));
    window.calculateAll();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    // Each key names a summary label; the text is its expected value after the comma-to-dot swap.
    const std::pair<const char *, const char *> shown[] = {
        {"net_profit", "65.00"},
        {"gross_profit", "1077.00"},
        {"gross_loss", "-1012.00"},
        {"profit_factor", "1.06"},
        {"expected_payoff", "3.25"},
        {"balance_drawdown_absolute", "317.00"},
        {"balance_drawdown_maximal", "618.00 (0.02%)"},
        {"trades", "20"},
        {"short_trades", "14 (92.86%)"},
        {"max_consecutive_wins", "10 (810.00)"},
        {"maximal_consecutive_loss", "-618.00 (4)"},
        {"initial_deposit", "3000000.00"},
        {"balance", "3000065.00"},
        {"equity", "2999822.00"},
        {"account_maximal_drawdown", "618.00 (0.02%)"}};
    for (const auto &[key, text] : shown)
        QCOMPARE(summaryValue(window, key), QString::fromUtf8(text));
    QCOMPARE(
        window.findChild<QWidget *>(QStringLiteral("TabSheet11"))
            ->findChild<QLabel *>(QStringLiteral("account"))
            ->text(),
        QStringLiteral("Счёт: 1000102 (JPY, Broker MT5 Demo, demo, Hedge), Broker Corporation"));
    QCOMPARE(summaryValue(window, "absolute_drawdown"), QStringLiteral("-")); // the older block's

    // A semicolon statement after it: the older terminal's block, no account in the title.
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    // After a semicolon statement, the title has no account.
    QVERIFY(!window.windowTitle().contains(QStringLiteral("счёт")));
    QCOMPARE(summaryValue(window, "sharpe_ratio"), QStringLiteral("-"));
    // The MT5-only label is gone ("-"), while the older block's label exists and is empty until a
    // calculation.
    QCOMPARE(summaryValue(window, "absolute_drawdown"), QString());
}

void TestMainWindow::mt5ReportsCalculateWithoutErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    // Trades (closing deals) and canceled pending orders.
    QTest::newRow("report-01") << mt5Report("report-01.html") << 260;
    QTest::newRow("report-03") << mt5Report("report-03.xlsx") << 313;
    QTest::newRow("report-04") << mt5Report("report-04.xlsx") << 58;
    QTest::newRow("report-05 Excel re-save") << mt5Report("report-05.xlsx") << 430;
    QTest::newRow("report-06") << mt5Report("report-06.xlsx") << 1141;
    QTest::newRow("report-07 period") << mt5Report("report-07.xlsx") << 16;
}

void TestMainWindow::mt5ReportsCalculateWithoutErrors()
{
    // Every tab computes over a report's rows as over any statement.
    QFETCH(QString, file);
    QFETCH(int, rows);
    MainWindow window;
    QVERIFY(window.importStatementFile(file));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    QCOMPARE(window.orderModel()->rowCount(), rows);
    window.calculateAll();
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    // After calculateAll, the net profit must not be empty.
    QVERIFY(!summaryValue(window, "net_profit").isEmpty());
}

void TestMainWindow::brokenReportKeepsTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("message");
    // The damaged inputs are built from real reports: the Excel file cut in half, its workbook
    // entry renamed, and the HTML file cut to its first third.
    QFile excel(mt5Report("report-07.xlsx"));
    QVERIFY(excel.open(QIODevice::ReadOnly));
    const QByteArray xlsx = excel.readAll();
    QFile html(mt5Report("report-02.html"));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QByteArray utf16 = html.readAll();
    QTest::newRow("an Excel report cut in half")
        << xlsx.left(xlsx.size() / 2) << "xlsx" << QStringLiteral("файл Excel повреждён");
    QTest::newRow("a zip without a workbook")
        << QByteArray(xlsx).replace("xl/workbook.xml", "xl/workbooX.xml") << "xlsx"
        << QStringLiteral("нет книги Excel");
    QTest::newRow("an HTML report cut before its deals")
        << utf16.left(utf16.size() / 3) << "html" << QStringLiteral("нет таблицы сделок");
}

void TestMainWindow::brokenReportKeepsTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(QString, message);
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    const QString title = window.windowTitle();
    // The file is named broken.<suffix>, so it carries the extension of the kind being tested.
    QVERIFY(!window.importStatementFile(
        WriteTempFile(m_dir, bytes, QStringLiteral("broken.%1").arg(suffix))));
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().contains(message), qPrintable(m_errors.first()));
    // The table, one of its cells and the title all stay as they were before the failed import.
    QCOMPARE(window.orderModel()->rowCount(), 4);
    QCOMPARE(window.orderModel()->table().cell(2, 5), QStringLiteral("GBPUSD"));
    QCOMPARE(window.windowTitle(), title);
}

void TestMainWindow::openDialogShowsEveryStatement_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("statement"); // shown under the first filter
    QTest::newRow("the terminal's statement") << "DetailedStatement.htm" << true;
    QTest::newRow("saved from a browser") << "statement.html" << true;
    QTest::newRow("semicolon file") << "orders.csv" << true;
    QTest::newRow("the newer terminal's Excel report") << "ReportHistory-1000101.xlsx" << true;
    QTest::newRow("a picture") << "chart.bmp" << false;
}

void TestMainWindow::openDialogShowsEveryStatement()
{
    // The terminal's .htm statement is not hidden behind a "csv" filter: all statements come
    // first, then each kind, then all files.
    QFETCH(QString, file);
    QFETCH(bool, statement);
    MainWindow window;
    const std::unique_ptr<QFileDialog> dialog(window.createOpenDialog());
    const QStringList filters = dialog->nameFilters();
    // Five filters in this order: all statements, then each kind, then all files.
    QCOMPARE(filters, (QStringList{"Все выписки (*.csv *.htm *.html *.xlsx)",
                                   "Выписка с разделителем ; (*.csv)",
                                   "Отчёт терминала (HTML) (*.htm *.html)",
                                   "Отчёт MetaTrader 5 (Excel) (*.xlsx)", "Все файлы (*)"}));
    // The first filter is selected when the dialog opens.
    QCOMPARE(dialog->selectedNameFilter(), filters.first());
    // StatementFileFilter gives the same filters joined with ";;".
    QCOMPARE(StatementFileFilter(), filters.join(QStringLiteral(";;")));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    // For example, "Все выписки (*.csv *.htm *.html *.xlsx)" becomes "*.csv *.htm *.html *.xlsx)"
    // after the '(', and chopped(1) drops the ")". Split on spaces, these four patterns reject
    // "chart.bmp".
    const QString patterns = filters.first().section(QLatin1Char('('), 1).chopped(1);
    QCOMPARE(QDir::match(patterns.split(QLatin1Char(' ')), file), statement);
    // The last filter gives "*", which matches every file.
    QVERIFY(QDir::match(filters.last().section(QLatin1Char('('), 1).chopped(1), file));
}

void TestMainWindow::savedFileNamedInStatusAndTitle()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    // The file name contains a space.
    const QString saved = m_dir.filePath(QStringLiteral("edited orders.csv"));
    QVERIFY(window.saveStatementFile(saved));
    // The status starts with the path in native separators and says the file was saved. The title
    // starts with the file name and " — ".
    QVERIFY2(window.importStatus().startsWith(QDir::toNativeSeparators(saved)),
             qPrintable(window.importStatus()));
    QVERIFY2(window.importStatus().contains(QStringLiteral("сохранён")),
             qPrintable(window.importStatus()));
    QVERIFY2(window.windowTitle().startsWith(QStringLiteral("edited orders.csv — ")),
             qPrintable(window.windowTitle()));
}

void TestMainWindow::importLeavesNothingStale()
{
    // The readouts of "Статистика" and the risk tab, the selected trade and the chart's drawing
    // belong to the file they came from.
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    auto *statistics = window.findChild<StatisticsTab *>();
    auto *risk = window.findChild<RiskTab *>();
    // A statement whose every cell reads: the fourth row's "abc" would stop the calculations.
    OrderListModel *model = window.orderModel();
    // Turns the "abc" of model row 3 (table row 4) into 1, so both calculations succeed.
    QVERIFY(model->setData(model->index(3, 13), QStringLiteral("1"), Qt::EditRole));
    QVERIFY(statistics->calculate());
    QVERIFY(risk->calculate());
    statistics->showTradeOfPoint(0);
    risk->showTradeOfPoint(0, 0);
    auto *st1 = window.findChild<QTableView *>(QStringLiteral("st1"));
    st1->setCurrentIndex(st1->model()->index(1, 2));
    // All three readouts must hold a ticket before the second import.
    const char *const readouts[] = {"sb1", "sb2", "sb3"};
    for (const char *name : readouts)
        QVERIFY2(!window.findChild<ReadoutBar *>(QLatin1String(name))->texts().at(0).isEmpty(),
                 name);
    QVERIFY(!window.chartPage()->selectedTrade().isEmpty());

    // Answers Discard, so the re-import goes ahead despite the edited cell.
    window.setUnsavedEditsQuestion([] { return QMessageBox::Discard; });
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    for (const char *name : readouts)
        QCOMPARE(window.findChild<ReadoutBar *>(QLatin1String(name))->texts(),
                 QStringList(14, QString()));
    QVERIFY(window.chartPage()->selectedTrade().isEmpty());
    QCOMPARE(statistics->equitySeries()->count(), 0);
    for (QLineSeries *series : risk->series())
        QCOMPARE(series->count(), 0);
    QVERIFY(m_errors.isEmpty());
}

void TestMainWindow::emptyChartsGiveAHint()
{
    MainWindow window;
    const QList<ExplorableChartView *> charts = window.findChildren<ExplorableChartView *>();
    // At least ten explorable charts exist.
    QVERIFY(charts.size() >= 10);
    for (const ExplorableChartView *chart : charts) {
        // Every chart starts with the same hint.
        QCOMPARE(chart->emptyText(), MainWindow::StartHint());
        // A chart laid out with empty bars from the start has no room for a hint.
        QCOMPARE(chart->showsEmptyText(), !chart->hasPoints());
    }
    // These six charts show the hint at start.
    for (const char *name : {"Chart1", "Chart2", "Chart3", "Chart5", "Chart9", "Chart12"})
        QVERIFY2(window.findChild<ExplorableChartView *>(QLatin1String(name))->showsEmptyText(),
                 name);
    QVERIFY(MainWindow::StartHint().contains(QStringLiteral("F2")));
    // After an import: what to press; a computed chart shows its points instead.
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    auto *statistics = window.findChild<StatisticsTab *>();
    auto *balance = statistics->findChild<ExplorableChartView *>(QStringLiteral("Chart2"));
    // After an import, the balance chart's hint changes to asking for «Расчет».
    QCOMPARE(balance->emptyText(), QStringLiteral("Нажмите «Расчет»"));
    QVERIFY(balance->showsEmptyText());
    // The quote chart's hint changes to asking for a trade.
    QCOMPARE(window.chartPage()->chartView()->emptyText(),
             QStringLiteral("Выберите сделку в «Список» и нажмите «Показать»"));
    OrderListModel *model = window.orderModel();
    // The same row-4 edit lets the calculation succeed, after which the balance chart shows points
    // instead of its hint.
    QVERIFY(model->setData(model->index(3, 13), QStringLiteral("1"), Qt::EditRole));
    QVERIFY(statistics->calculate());
    QVERIFY(!balance->showsEmptyText());
}

void TestMainWindow::sortedOrderListShowsTheRowBehind()
{
    MainWindow window;
    QVERIFY(window.importStatementFile(WriteTempFile(m_dir, kStatement)));
    OrderListView *st1 = window.orderList();
    st1->sortByColumn(13, Qt::AscendingOrder); // -3, 0.00, 12.50, then "abc"
    QCOMPARE(st1->model()->index(0, 0).data().toString(), QStringLiteral("1002"));
    // Row 0 of the sorted view is ticket 1002, whose table row is 2: row 0 of the table is the
    // header, and 1002 is the second order.
    st1->setCurrentIndex(st1->model()->index(0, 5));
    QCOMPARE(window.chartPage()->selectedTrade().row, 2);
    QCOMPARE(window.findChild<ReadoutBar *>(QStringLiteral("sb3"))->texts().at(0),
             QStringLiteral("1002"));
    // The calculations read the table in its own order.
    OrderListModel *model = window.orderModel();
    QVERIFY(model->setData(model->index(3, 13), QStringLiteral("1"), Qt::EditRole));
    auto *statistics = window.findChild<StatisticsTab *>();
    QVERIFY(statistics->calculate());
    // The equity rows follow the table order, 1..4, not the sort. The first value is 2000 + 12.50
    // = 2012.5, from order 1001.
    QCOMPARE(statistics->result().equity.rows, (std::vector<int>{1, 2, 3, 4}));
    QCOMPARE(statistics->result().equity.values.front(), 2012.5);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
