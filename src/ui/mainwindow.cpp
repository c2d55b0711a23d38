// Main window layout, menu, import and order list wiring.
#include "mainwindow.h"

#include "aboutdialog.h"
#include "anchorlayout.h"
#include "charts/explorablechartview.h"
#include "filterbar.h"
#include "formats/semicolonformat.h"
#include "formats/statementimport.h"
#include "messages.h"
#include "orderlistmodel.h"
#include "orderlistview.h"
#include "pagesize.h"
#include "settingsfile.h"
#include "statement/parsenumber.h"
#include "statement/tradereadout.h"
#include "statementfilefilter.h"
#include "tabs/analysistab.h"
#include "tabs/excursionstab.h"
#include "tabs/outcomestab.h"
#include "tabs/pairstab.h"
#include "tabs/quotechartpage.h"
#include "tabs/returnstab.h"
#include "tabs/risktab.h"
#include "tabs/statisticstab.h"
#include "tabs/streakstab.h"
#include "tabs/summarytab.h"
#include "tabs/weekdaytab.h"
#include "translations.h"
#include "web/signalstab.h"
#include "web/weblinks.h"
#include "web/webpane.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltrano V 1.0"));
    setAcceptDrops(true);
    // Compact tabs, so the nine captions fit in one row and the pages keep their laid-out height.
    setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: #e4e4e4; border: 1px solid #b0b0b0; border-bottom: none;"
        " padding: 2px 4px; margin-right: 1px;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; }"
        "QTabBar::tab:selected { background: #fbfbfb; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"
        "QTabBar::tab:hover { background: #f0f0f0; }"
        "QTabBar { font-size: 10px; }"));

    // Numbers are read with the system's decimal separator, and the chart page reuses the model's
    // separator.
    m_orders = new OrderListModel(SystemDecimalSeparator(), this);

    // The client area is laid out for 944 × 681 plus the filter bar's row; a bigger window gives
    // the extra room to the pages.
    constexpr int barHeight = 28;
    auto *client = new QWidget(this);
    // The designed size here is 944 × 709, the 681-pixel client area plus the 28-pixel bar.
    auto *clientLayout = new AnchorLayout(client, QSize(944, 681 + barHeight));
    setCentralWidget(client);

    // The banner strip: the maker's banner page.
    WebPane *banner = WebPane::create(client);
    banner->setObjectName(QStringLiteral("wb2"));
    banner->setGeometry(1, -5, 942, 86);

    m_pages = new QTabWidget(client);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The pages start at 87 + 28 = 115, just below the bar, which spans from 84 to 112.
    m_pages->setGeometry(-1, 87 + barHeight, 944, 601);

    // The filter bar between the banner and the pages: every tab computes over what it passes.
    m_filterBar = new FilterBar(m_orders, client);
    m_filterBar->setGeometry(1, 84, 942, barHeight);
    // It is enabled by importStatementFile once a table is loaded.
    m_filterBar->setEnabled(false); // nothing to filter until a statement is imported

    // The signals page is created first so that its pane can be handed to WebLinks below.
    auto *signalsPage = new SignalsTab;

    // The pages in their order; the analysis tabs also go into the list every import resets.
    m_pages->addTab(createOrdersTab(), tr("Ордера"));
    // Only tabs added through this lambda are reset, enabled and calculated by the import and
    // filter code; the orders and signals pages are left alone. The orders page stays at index 0,
    // which showTab and the tradeDrawn handler rely on.
    auto addAnalysisTab = [this](AnalysisTab *tab) {
        m_pages->addTab(tab, tab->caption());
        m_analysisTabs.append(tab);
    };
    auto *statistics = new StatisticsTab(m_orders);
    addAnalysisTab(statistics);
    addAnalysisTab(new PairsTab(m_orders));
    addAnalysisTab(new WeekdayTab(m_orders));
    addAnalysisTab(new RiskTab(m_orders));
    m_pages->addTab(signalsPage, tr("Торговые сигналы Он-лайн"));
    addAnalysisTab(new OutcomesTab(m_orders));
    addAnalysisTab(new StreaksTab(m_orders));
    // The summary tab reads the statistics tab's balance field, so the statistics tab must exist
    // before it.
    addAnalysisTab(new SummaryTab(m_orders, &statistics->balanceField()));
    addAnalysisTab(new ReturnsTab(m_orders));
    auto *excursions = new ExcursionsTab(m_orders, m_chartPage);
    addAnalysisTab(excursions);
    // When the excursions tab draws a trade, the window switches to the orders page and to its
    // inner chart page so the drawing is visible.
    connect(excursions, &ExcursionsTab::tradeDrawn, this, [this] {
        m_pages->setCurrentIndex(0);
        m_pages->findChild<QTabWidget *>(QStringLiteral("PageControl2"))
            ->setCurrentWidget(m_chartPage);
    });
    m_pages->setCurrentIndex(0);
    clientLayout->anchor(banner, AnchorLayout::StretchWidth);
    clientLayout->anchor(m_filterBar, AnchorLayout::StretchWidth);
    clientLayout->anchor(m_pages, AnchorLayout::Stretch);

    m_importStatus = new QLabel(this);
    m_importStatus->setObjectName(QStringLiteral("importStatus"));
    statusBar()->addWidget(m_importStatus, 1);
    statusBar()->setSizeGripEnabled(true);
    // The window title's "*" mark follows the model's modified flag.
    connect(m_orders, &OrderListModel::modifiedChanged, this, [this] { updateWindowTitle(); });
    connect(m_orders, &OrderListModel::filterChanged, this, &MainWindow::filterChanged);

    // m_web is created before createMenu, which hands it the import entry and connects the help
    // and forum items to it.
    m_web = new WebLinks(
        SiteAddresses::built(QCoreApplication::applicationDirPath(), Translations::current()),
        banner, signalsPage->pane(), this);
    createMenu();
    m_web->start();
    // The default size is the designed one and the smallest.
    setMinimumSize(sizeHint());
    resize(sizeHint());

    // The file choice, the save choice, the import itself and the unsaved-edits question are held
    // as callables that the import, save and close paths call instead of opening dialogs directly.
    // An empty path means nothing was chosen.
    m_chooseFile = [this] {
        // The unique_ptr deletes the dialog that createOpenDialog returns once exec() has
        // returned.
        const std::unique_ptr<QFileDialog> dialog(createOpenDialog());
        return dialog->exec() == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    };
    m_chooseSaveFile = [this] {
        // The save dialog opens at the current statement's path, or at the last import folder when
        // no statement has been imported or saved yet.
        const QString start =
            m_statementPath.isEmpty() ? SettingsFile().importFolder() : m_statementPath;
        return QFileDialog::getSaveFileName(this, tr("Сохранить как"), start,
                                            QStringLiteral("csv (*.csv);;* (*)"));
    };
    // This callable is copied into the worker thread by runImport and runs there, off the GUI
    // thread.
    m_importer = [](const QString &path, const ImportOptions &options) {
        return ImportStatement(path, options);
    };
    // This comes after the tabs are built, so every chart already shows the start hint before any
    // import.
    showChartHints(false);
    m_askAboutUnsavedEdits = [this] {
        // Save is the default button; the answer is interpreted by confirmDroppingEdits.
        return QMessageBox::question(
            this, QStringLiteral("Veltrano"), tr("Список ордеров изменён. Сохранить изменения?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    };
}

void MainWindow::createMenu()
{
    // "&" makes the menus open from the keyboard (Alt+F, Alt+H); F10 opens the first one.
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("File1"));
    // F2 belongs to the window, not to the menu item: it imports also while the item is hidden.
    QAction *open = file->addAction(tr("Import(csv)\tF2"));
    open->setObjectName(QStringLiteral("Open1"));
    connect(open, &QAction::triggered, this, &MainWindow::openStatement);
    m_web->gateImportEntry(open); // shown once the banner has loaded
    // Because the shortcut is owned by the window, F2 works even while the menu item is hidden.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setObjectName(QStringLiteral("Open1Shortcut"));
    connect(f2, &QShortcut::activated, this, &MainWindow::openStatement);
    QAction *saveAs = file->addAction(tr("Сохранить как…"));
    saveAs->setObjectName(QStringLiteral("SaveAs1"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &MainWindow::saveStatementAs);
    QAction *exit = file->addAction(tr("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    // A text field or cell editor takes Ctrl+X for itself (cut); elsewhere it closes the program,
    // after asking about unsaved edits (closeEvent).
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    // Closing goes through closeEvent, which may refuse.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    // F10 activates the File menu in the menu bar.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this,
            [this, file] { menuBar()->setActiveAction(file->menuAction()); });
    QAction *site = help->addAction(tr("HELP"));
    site->setObjectName(QStringLiteral("Sute1"));
    site->setShortcut(QKeySequence(Qt::Key_F1));
    connect(site, &QAction::triggered, m_web, &WebLinks::openHelp);
    QAction *forum = help->addAction(tr("Forum"));
    forum->setObjectName(QStringLiteral("Forum1"));
    connect(forum, &QAction::triggered, m_web, &WebLinks::openForum);
    QAction *about = help->addAction(tr("About"));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, [this] {
        AboutDialog dialog(this);
        dialog.exec();
    });
    // Last, so File and Help keep their places (and their keys).
    createLanguageMenu();
}

void MainWindow::createLanguageMenu()
{
    // Written in both languages and never translated: whoever reads neither the window's
    // language nor the other still finds the way to their own.
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Язык / Language"));
    menu->setObjectName(QStringLiteral("languageMenu"));
    // The group has the menu as its parent and makes the two language entries mutually exclusive.
    auto *group = new QActionGroup(menu);
    const std::pair<Translations::Language, const char *> entries[] = {
        {Translations::Language::Russian, "Русский"}, {Translations::Language::English, "English"}};
    for (const auto &[language, name] : entries) {
        QAction *action = menu->addAction(QString::fromUtf8(name));
        // The entries get the object names "languageEn" and "languageRu".
        action->setObjectName(QStringLiteral("language") +
                              (language == Translations::Language::English ? QStringLiteral("En")
                                                                           : QStringLiteral("Ru")));
        action->setCheckable(true);
        action->setChecked(language == Translations::current());
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, language = language] { chooseLanguage(language); });
    }
}

void MainWindow::chooseLanguage(Translations::Language language)
{
    const SettingsFile settings;
    // The choice is saved before anything else; if the settings file can't be written, the error
    // names its path and nothing else changes.
    if (!settings.setLanguage(Translations::code(language))) {
        ShowError(this, QStringLiteral("Язык / Language"),
                  tr("Не удалось записать файл настроек «%1»")
                      .arg(QDir::toNativeSeparators(settings.path())));
        return;
    }
    // The window is built in one language; the choice takes effect at the next start.
    if (language != Translations::current())
        ShowNotice(QStringLiteral("Язык / Language"),
                   QStringLiteral("Язык окна сменится при следующем запуске программы.\n"
                                  "The window's language changes when the program starts "
                                  "next time."));
}

QWidget *MainWindow::createOrdersTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto *inner = new QTabWidget(page);
    // This name is how the tradeDrawn handler and showTab find the inner tab widget with
    // findChild.
    inner->setObjectName(QStringLiteral("PageControl2"));
    inner->setGeometry(0, 0, 938, 574);
    (new AnchorLayout(page, kPageSize))->anchor(inner, AnchorLayout::Stretch);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("TabSheet9"));
    m_orderList = new OrderListView(m_orders, list);
    m_orderList->setObjectName(QStringLiteral("st1"));
    m_orderList->setGeometry(-1, 2, 924, 529);
    // Moving the current cell in the list selects that row's trade for the chart page.
    connect(m_orderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { showSelectedTrade(current); });
    (new AnchorLayout(list, kInnerPageSize))->anchor(m_orderList, AnchorLayout::Stretch);

    inner->addTab(list, tr("Список"));
    m_chartPage = new QuoteChartPage(m_orders->decimalSeparator());
    connect(m_chartPage, &QuoteChartPage::message, this,
            [this](const QString &text) { statusBar()->showMessage(text, 10000); });
    inner->addTab(m_chartPage, tr("На графике"));
    // The inner tabs open on the chart page; showTab(0) switches them back to the list.
    inner->setCurrentIndex(1);
    return page;
}

void MainWindow::calculateAll()
{
    // Only tabs whose calculate button is enabled are calculated. importStatementFile enables
    // those buttons, so before any import nothing runs.
    for (AnalysisTab *tab : std::as_const(m_analysisTabs))
        if (tab->calculateButton()->isEnabled())
            tab->calculate();
}

void MainWindow::filterChanged()
{
    // The tabs' figures belonged to the rows chosen before: emptied, as by an import.
    const bool nothing = !m_orders->filter().isEmpty() && m_filterBar->shownCount() == 0;
    for (AnalysisTab *tab : std::as_const(m_analysisTabs)) {
        tab->reset();
        tab->setNothingSelected(nothing);
    }
}

void MainWindow::showTab(int index)
{
    m_pages->setCurrentIndex(index);
    if (index == 0) // the orders themselves, not the chart page
        m_pages->findChild<QTabWidget *>(QStringLiteral("PageControl2"))->setCurrentIndex(0);
}

void MainWindow::showSelectedTrade(const QModelIndex &current)
{
    // The view may be sorted: its row stands for the table row behind it.
    const int row = current.isValid() ? m_orderList->tableRow(current.row()) : 0;
    if (row > 0)
        m_chartPage->setSelectedTrade(SelectTrade(m_orders->table(), row));
}

QString MainWindow::StartHint()
{
    return tr("Импортируйте выписку: File > Import(csv) или F2, или перетащите файл в окно");
}

void MainWindow::showChartHints(bool imported)
{
    for (AnalysisTab *tab : std::as_const(m_analysisTabs))
        for (ExplorableChartView *chart : tab->findChildren<ExplorableChartView *>())
            chart->setEmptyText(imported ? tr("Нажмите «%1»").arg(tab->calculateButton()->text())
                                         : StartHint());
    m_chartPage->setEmptyText(imported ? tr("Выберите сделку в «Список» и нажмите «Показать»")
                                       : StartHint());
}

QFileDialog *MainWindow::createOpenDialog()
{
    // It starts where the last import came from, showing every kind of statement.
    auto *dialog = new QFileDialog(this, tr("Import(csv)"), SettingsFile().importFolder());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(StatementFileFilter());
    return dialog;
}

void MainWindow::openStatement()
{
    // runImport spins a nested event loop, so F2, the menu item or a drop could call this again
    // while an import is running; such calls are ignored.
    if (m_importing)
        return;
    const QString path = m_chooseFile();
    if (!path.isEmpty())
        importStatementFile(path);
}

ImportResult MainWindow::runImport(const QString &path)
{
    // The worker writes how far it is and reads whether to stop; the dialog is updated here.
    struct Shared {
        // These values are atomic because the worker thread writes them while the GUI thread's
        // timer and cancel handler read and write them.
        std::atomic<qint64> done{0};
        std::atomic<qint64> total{0};
        std::atomic<bool> cancel{false};
    };
    // The Shared block is reference-counted, so the progress callback, the cancel handler and the
    // poll timer all share one block.
    auto shared = std::make_shared<Shared>();
    ImportOptions options;
    // The callback returns true to let the import go on, and false once the user has cancelled.
    options.progress = [shared](qint64 done, qint64 total) {
        shared->total = total;
        shared->done = done;
        return !shared->cancel;
    };
    ImportResult result;
    // result is written on the worker thread and read here only after wait() returns. The importer
    // is copied, so the thread never touches m_importer.
    QThread *worker = QThread::create(
        [&result, options, path, importer = m_importer] { result = importer(path, options); });

    // The range 0 to 1000 gives the progress in thousandths.
    QProgressDialog dialog(tr("Импорт файла «%1»…").arg(QFileInfo(path).fileName()), tr("Отмена"),
                           0, 1000, this);
    dialog.setObjectName(QStringLiteral("importProgress"));
    dialog.setWindowTitle(tr("Import(csv)"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    // Auto close and auto reset are off, so the dialog stays until this function returns.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0); // starts the half second after which the dialog shows
    connect(&dialog, &QProgressDialog::canceled, this, [shared] { shared->cancel = true; });
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&dialog, shared] {
        const qint64 total = shared->total;
        if (total > 0 && !shared->cancel)
            dialog.setValue(int(std::min<qint64>(999, shared->done * 1000 / total)));
    });
    poll.start(50);
    QEventLoop loop;
    // The finished signal is connected before start(), so a quick import can't end before the loop
    // is told to quit.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The nested loop keeps the window painted and the Cancel button working until the worker
    // finishes.
    loop.exec();
    worker->wait();
    // QThread::create gives the thread no parent, so it is deleted here.
    delete worker;
    if (shared->cancel && !result.cancelled) {
        // Cancelled after the import's last look at the callback: dropped all the same.
        result = ImportResult();
        result.cancelled = true;
    }
    return result;
}

bool MainWindow::importStatementFile(const QString &path)
{
    if (m_importing)
        return false;
    m_importing = true;
    // The wait cursor is restored before any message box below appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer clock;
    clock.start();
    ImportResult result = runImport(path);
    // The time includes the whole of runImport, progress dialog and all.
    const qint64 milliseconds = clock.elapsed();
    QApplication::restoreOverrideCursor();
    m_importing = false;
    // A cancelled import ends silently, with the model and tabs untouched.
    if (result.cancelled)
        return false;
    // A result without a table is a failure, and its error text is shown beside the file's path.
    if (!result.table) {
        ShowError(this, tr("Import(csv)"),
                  tr("Не удалось прочитать файл «%1»: %2")
                      .arg(QDir::toNativeSeparators(path), result.error));
        return false;
    }
    // Asked only once the file turned out to be a statement: a file that can't be read leaves
    // the order list and its edits as they are anyway.
    if (!confirmDroppingEdits())
        return false;
    // The notes are copied first because the result is moved into the model on the next line.
    const QStringList notes = result.notes;
    m_orders->setImported(std::move(result));
    // The tabs' figures and readouts, and the trade on the chart, belonged to the statement
    // before.
    for (AnalysisTab *tab : std::as_const(m_analysisTabs)) {
        tab->reset();
        tab->setNothingSelected(false);
        // Enabling the button is what lets calculateAll compute each tab.
        tab->calculateButton()->setEnabled(true);
    }
    m_filterBar->setEnabled(true);
    m_chartPage->clearTrade();
    showChartHints(true);
    m_statementPath = path;
    // The folder remembered here is where the open and save dialogs start.
    SettingsFile().setImportFolder(QFileInfo(path).absolutePath());
    if (!notes.isEmpty())
        ShowError(this, tr("Import(csv)"),
                  tr("Файл «%1» прочитан, но не все строки удалось взять:\n%2")
                      .arg(QDir::toNativeSeparators(path), notes.join(QLatin1Char('\n'))));
    // The row count and the seconds use the user's locale; the time is shown with two decimals.
    m_importStatus->setText(tr("%1 — строк: %2 — загружен за %3 с")
                                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
                                .arg(QLocale().toString(m_orders->rowCount()))
                                .arg(QLocale().toString(double(milliseconds) / 1000.0, 'f', 2)));
    updateWindowTitle();
    // After an import, the window shows the order list itself rather than the chart page.
    showTab(0);
    return true;
}

QString MainWindow::importStatus() const
{
    return m_importStatus->text();
}

void MainWindow::updateWindowTitle()
{
    QString title = QStringLiteral("Veltrano V 1.0");
    // A report that names its account: the account and the broker beside the file.
    if (const std::optional<Mt5Account> &account = m_orders->reportAccount())
        title = tr("счёт %1 — %2").arg(account->describe(), title);
    if (!m_statementPath.isEmpty())
        title = QFileInfo(m_statementPath).fileName() +
                (m_orders->isModified() ? QStringLiteral("*") : QString()) + QStringLiteral(" — ") +
                title;
    setWindowTitle(title);
}

void MainWindow::saveStatementAs()
{
    const QString path = m_chooseSaveFile();
    if (!path.isEmpty())
        saveStatementFile(path);
}

bool MainWindow::saveStatementFile(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The table is written in the model's encoding; an empty error string means the file was
    // written.
    const QString error = WriteSemicolonFile(m_orders->table(), path, m_orders->encoding());
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        ShowError(
            this, tr("Сохранить как"),
            tr("Не удалось сохранить файл «%1»: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // The saved file becomes the current statement, so the title and the next save dialog use it.
    m_statementPath = path;
    m_orders->setModified(false);
    m_importStatus->setText(tr("%1 — строк: %2 — сохранён")
                                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
                                .arg(QLocale().toString(m_orders->rowCount())));
    updateWindowTitle();
    return true;
}

bool MainWindow::confirmDroppingEdits()
{
    if (!m_orders->isModified())
        return true;
    switch (m_askAboutUnsavedEdits()) {
    case QMessageBox::Save: {
        // Choosing Save still keeps the edits when the save dialog is cancelled or the write
        // fails.
        const QString path = m_chooseSaveFile();
        return !path.isEmpty() && saveStatementFile(path);
    }
    case QMessageBox::Discard:
        return true;
    // Cancel, and closing the box without a choice, keep the edits.
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing is refused while an import runs in its nested loop.
    if (!m_importing && confirmDroppingEdits())
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL is checked, and any local file is accepted; importStatementFile decides
    // whether it is a statement.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // Only the first dropped file is imported; it goes through the same checks and questions as an
    // import from the menu.
    importStatementFile(urls.first().toLocalFile());
}
