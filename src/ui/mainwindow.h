// The main window: banner strip, the eight tabs, the menu, the import and the order list.
#pragma once

#include "formats/statementimport.h"
#include "translations.h"

#include <QMainWindow>
#include <QMessageBox>

#include <functional>

class AnalysisTab;
class FilterBar;
class OrderListModel;
class OrderListView;
class QAction;
class QFileDialog;
class QTabWidget;
class QLabel;
class QuoteChartPage;
class WebLinks;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    /// Reads a statement into the order list; shows one message box when it can't be read. An
    /// import that takes longer than half a second shows a progress dialog ("importProgress")
    /// whose Cancel abandons it; the order list stays as it was then, without a message.
    bool importStatementFile(const QString &path);

    using StatementImporter = std::function<ImportResult(const QString &, const ImportOptions &)>;
    /// Replaces ImportStatement (tests); it runs on a worker thread.
    void setStatementImporter(StatementImporter importer) { m_importer = std::move(importer); }

    /// Replaces the open dialog (tests); it returns the chosen path or an empty text.
    void setFileChooser(std::function<QString()> chooser) { m_chooseFile = std::move(chooser); }
    /// The dialog File > "Import(csv)" shows: in the folder of the last import, its first filter
    /// every kind of statement (StatementFileFilter). The caller owns it.
    QFileDialog *createOpenDialog();
    /// Replaces the save dialog (tests); it returns the chosen path or an empty text.
    void setSaveFileChooser(std::function<QString()> chooser)
    {
        m_chooseSaveFile = std::move(chooser);
    }
    /// Replaces the question asked before unsaved edits are dropped (tests): Save, Discard or
    /// Cancel.
    void setUnsavedEditsQuestion(std::function<QMessageBox::StandardButton()> question)
    {
        m_askAboutUnsavedEdits = std::move(question);
    }

    /// File > "Сохранить как…": writes the order list as it stands to `path`; true when written.
    bool saveStatementFile(const QString &path);
    /// The status line under the pages: the file imported or saved last, its rows, and the import
    /// time or that it was saved.
    QString importStatus() const;

    /// The hint on the empty charts at start, before any statement.
    static QString StartHint();

    OrderListModel *orderModel() const { return m_orders; }
    /// The order list grid (st1), sorted as the trader clicked its header.
    OrderListView *orderList() const { return m_orderList; }
    /// The filter bar above the tabs.
    FilterBar *filterBar() const { return m_filterBar; }
    /// The web panes, their timer and the Help links.
    WebLinks *webLinks() const { return m_web; }

    /// Presses every enabled calculation button (used by --calculate).
    void calculateAll();
    /// The analysis tabs, in page order.
    const QList<AnalysisTab *> &analysisTabs() const { return m_analysisTabs; }
    /// The "На графике" page inside the orders tab.
    QuoteChartPage *chartPage() const { return m_chartPage; }
    /// Opens tab `index` of the main page control (the order list itself for the orders tab).
    void showTab(int index);

public Q_SLOTS:
    /// File > "Import(csv)" (Open1) and F2.
    void openStatement();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createMenu();
    /// "Язык / Language" (languageMenu): Русский (languageRu) and English (languageEn).
    void createLanguageMenu();
    /// Remembers `language` in the settings file ([Interface] Language) for the next start.
    void chooseLanguage(Translations::Language language);
    QWidget *createOrdersTab();
    /// File > "Сохранить как…" (SaveAs1).
    void saveStatementAs();
    /// Asks what to do with unsaved edits; false when the user cancels (or the save failed).
    bool confirmDroppingEdits();
    void updateWindowTitle();
    /// Runs the importer on a worker thread, the events going on meanwhile; shows the progress
    /// dialog once the import has taken half a second.
    ImportResult runImport(const QString &path);
    /// Copies the row of the order list's current cell into the chart page's readout.
    void showSelectedTrade(const QModelIndex &current);
    /// The filter changed: the tabs are emptied and told whether any row passes.
    void filterChanged();
    /// The hints of the empty charts: how to import, or (after an import) what to press.
    void showChartHints(bool imported);

    OrderListModel *m_orders = nullptr;
    QTabWidget *m_pages = nullptr; // PageControl1
    FilterBar *m_filterBar = nullptr;
    OrderListView *m_orderList = nullptr;  // st1
    QuoteChartPage *m_chartPage = nullptr; // TabSheet10
    QList<AnalysisTab *> m_analysisTabs;
    QLabel *m_importStatus = nullptr;
    QString m_statementPath; ///< the file imported or saved last, empty before any
    std::function<QString()> m_chooseFile;
    WebLinks *m_web = nullptr;
    std::function<QString()> m_chooseSaveFile;
    std::function<QMessageBox::StandardButton()> m_askAboutUnsavedEdits;
    StatementImporter m_importer;
    bool m_importing = false; ///< an import runs: another one, or closing, waits for it
};
