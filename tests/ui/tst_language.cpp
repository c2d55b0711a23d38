// The window's language: Qt's own dialogs in Russian for the Russian window, every caption in
// English for the English one, the choice in "Язык / Language" remembered in the settings file,
// and F1 opening the manual of the chosen language.
#include "aboutdialog.h"
#include "mainwindow.h"
#include "messages.h"
#include "settingsfile.h"
#include "tabs/analysistab.h"
#include "translations.h"
#include "web/siteaddresses.h"

#include <QAbstractButton>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

// Each private slot is a Qt Test case. A slot with a matching _data slot runs once per row added
// there, and cleanup runs after every case.
class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every case. It puts the process back on Russian, whatever a case installed, and
    // drops any error sink a case set.
    void cleanup();
    void codes_data();
    void codes();
    void russianQtDialogs_data();
    void russianQtDialogs();
    void russianWindowKeepsItsTexts();
    void englishCaptions_data();
    void englishCaptions();
    void englishWindowHasNoRussianLeft();
    void menuRemembersTheChoice();
    void helpOpensTheManualOfTheLanguage();
    void aboutTextFits_data();
    void aboutTextFits();
};

namespace {

// The translation folder comes from a compile-time macro, and every install call in this file
// passes it.
const QString kFolder = QStringLiteral(VELTRANO_TRANSLATIONS_DIR);

// Returns true as soon as one character lies in U+0400..U+04FF. For example, "Risk" gives false
// and "Ордера" gives true; an empty string gives false.
bool hasCyrillic(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x400 && c.unicode() <= 0x4ff)
            return true;
    return false;
}

// Every text the window shows at start: widgets, tabs, menus, chart titles, grid headers.
QStringList shownTexts(const MainWindow &window)
{
    // The title comes first. Tooltips are gathered beside the visible texts, so untranslated hover
    // text fails the check as well. Empty texts are kept; hasCyrillic returns false for them.
    QStringList texts{window.windowTitle()};
    for (const QLabel *w : window.findChildren<QLabel *>())
        texts << w->text() << w->toolTip();
    for (const QAbstractButton *w : window.findChildren<QAbstractButton *>())
        texts << w->text() << w->toolTip();
    for (const QGroupBox *w : window.findChildren<QGroupBox *>())
        texts << w->title();
    for (const QPlainTextEdit *w : window.findChildren<QPlainTextEdit *>())
        texts << w->toPlainText();
    for (const QTabWidget *w : window.findChildren<QTabWidget *>())
        for (int i = 0; i < w->count(); ++i)
            texts << w->tabText(i);
    for (const QAction *a : window.findChildren<QAction *>())
        texts << a->text() << a->toolTip();
    for (const QChartView *v : window.findChildren<QChartView *>())
        texts << v->chart()->title();
    // Grid headers are read from the model, because the view holds no captions of its own. A
    // header view without a model is skipped. A horizontal header gives one entry per column, a
    // vertical one gives one entry per row.
    for (const QHeaderView *h : window.findChildren<QHeaderView *>()) {
        const QAbstractItemModel *model = h->model();
        if (!model)
            continue;
        const int count =
            h->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
        for (int i = 0; i < count; ++i)
            texts << model->headerData(i, h->orientation()).toString();
    }
    return texts;
}

} // namespace

void TestLanguage::cleanup()
{
    // Russian is the state each case starts from. The third argument is false here, as in
    // aboutTextFits.
    Translations::install(Translations::Language::Russian, kFolder, false);
    // Replaces the sink with an empty one. The lambda set in menuRemembersTheChoice captures that
    // case's local list by reference, and this keeps it from outliving the list.
    SetErrorSink({});
}

void TestLanguage::codes_data()
{
    QTest::addColumn<QString>("code");
    // The enum is stored as an int so that -1 can stand for "no language".
    QTest::addColumn<int>("language"); // -1: none
    QTest::newRow("ru") << "ru" << int(Translations::Language::Russian);
    QTest::newRow("en") << "en" << int(Translations::Language::English);
    // Parsing trims and ignores case: " EN " gives English. The round trip then compares
    // code(English) with " EN ".trimmed().toLower(), which is "en".
    QTest::newRow("capitals and blanks") << " EN " << int(Translations::Language::English);
    QTest::newRow("another language") << "de" << -1;
    // Locale names are rejected; only the bare codes parse.
    QTest::newRow("a locale name") << "en_US" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestLanguage::codes()
{
    QFETCH(QString, code);
    QFETCH(int, language);
    const auto parsed = Translations::parse(code);
    // parse returns something that tests false when nothing matched and is dereferenced with *.
    // The ternary maps the no-match case to -1 to match the column.
    QCOMPARE(parsed ? int(*parsed) : -1, language);
    // The round trip is checked only for codes that parsed.
    if (parsed)
        QCOMPARE(Translations::code(*parsed), code.trimmed().toLower());
}

void TestLanguage::russianQtDialogs_data()
{
    // The button column holds a QMessageBox::StandardButton as an int, and the test casts it back.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // The unsaved-edits question's buttons, drawn by Qt.
    QTest::newRow("save") << int(QMessageBox::Save) << "Сохранить";
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "Отмена";
}

void TestLanguage::russianQtDialogs()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // install returns the names of the translation files it loaded. An empty list would mean Qt's
    // own texts stay untranslated.
    QVERIFY(!Translations::install(Translations::Language::Russian, kFolder, true).isEmpty());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Veltrano"), QStringLiteral("?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // QMessageBox fills in the standard captions itself. The '&' mnemonic marks are removed first,
    // because a translation may place one anywhere.
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove(QLatin1Char('&')),
             text);

    // The open dialog of File > Import(csv) too.
    MainWindow window;
    // The test owns the dialog createOpenDialog returns, and the unique_ptr deletes it when the
    // case ends.
    const std::unique_ptr<QFileDialog> dialog(window.createOpenDialog());
    // Forces Qt's own dialog, so a QDialogButtonBox exists among its children to search.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const QDialogButtonBox *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    QStringList captions;
    for (const QAbstractButton *b : buttons->buttons())
        captions << b->text().remove(QLatin1Char('&'));
    // On failure, the message lists every caption found.
    QVERIFY2(captions.contains(QStringLiteral("Отмена")), qPrintable(captions.join(u',')));
    QVERIFY2(captions.contains(QStringLiteral("Открыть")), qPrintable(captions.join(u',')));
}

void TestLanguage::russianWindowKeepsItsTexts()
{
    // With Qt's Russian loaded, the program's own texts are its sources, exactly.
    Translations::install(Translations::Language::Russian, kFolder, true);
    // The window is built after install, so its texts are set while the Russian translators are
    // loaded.
    MainWindow window;
    const auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QCOMPARE(pages->tabText(0), QStringLiteral("Ордера"));
    // Compared literally, spacing included: the Russian window must show its source strings
    // unchanged.
    QCOMPARE(pages->tabText(4), QStringLiteral("Риск-менеджмент/Мани -м-ент/недоборы"));
    QCOMPARE(window.findChild<QAction *>(QStringLiteral("SaveAs1"))->text(),
             QStringLiteral("Сохранить как…"));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Button2"))->text(),
             QStringLiteral("Расчет"));
    // The language menu checks the item of the installed language.
    QVERIFY(window.findChild<QAction *>(QStringLiteral("languageRu"))->isChecked());
    QVERIFY(!window.findChild<QAction *>(QStringLiteral("languageEn"))->isChecked());
}

void TestLanguage::englishCaptions_data()
{
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<int>("index");
    // Each row gives a tab widget's object name, a tab index and the English caption expected
    // there.
    QTest::addColumn<QString>("caption");
    QTest::newRow("orders") << "PageControl1" << 0 << "Orders";
    QTest::newRow("statistics") << "PageControl1" << 1 << "Statistics";
    QTest::newRow("pairs") << "PageControl1" << 2 << "Pairs";
    QTest::newRow("weekdays") << "PageControl1" << 3 << "Weekdays";
    QTest::newRow("risk") << "PageControl1" << 4 << "Risk";
    QTest::newRow("signals") << "PageControl1" << 5 << "Online signals";
    QTest::newRow("outcomes") << "PageControl1" << 6 << "Outcomes";
    QTest::newRow("streaks") << "PageControl1" << 7 << "Streaks";
    QTest::newRow("summary") << "PageControl1" << 8 << "Summary";
    QTest::newRow("returns") << "PageControl1" << 9 << "Returns";
    // PageControl2 is the inner tab widget, holding the list and the chart.
    QTest::newRow("order list") << "PageControl2" << 0 << "Order list";
    QTest::newRow("chart") << "PageControl2" << 1 << "Chart";
}

void TestLanguage::englishCaptions()
{
    QFETCH(QString, tabs);
    QFETCH(int, index);
    QFETCH(QString, caption);
    const QStringList loaded =
        Translations::install(Translations::Language::English, kFolder, true);
    // Without veltrano_en among the loaded files, every caption below would stay Russian. The
    // loaded names are printed on failure.
    QVERIFY2(loaded.contains(QStringLiteral("veltrano_en")), qPrintable(loaded.join(u',')));
    MainWindow window;
    QCOMPARE(window.findChild<QTabWidget *>(tabs)->tabText(index), caption);
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("Button2"))->text(),
             QStringLiteral("Calculate"));
    QVERIFY(window.findChild<QAction *>(QStringLiteral("languageEn"))->isChecked());
}

void TestLanguage::englishWindowHasNoRussianLeft()
{
    // The sample is imported and every calculation is run, so results, chart titles and grid
    // headers are checked along with the start-up texts.
    Translations::install(Translations::Language::English, kFolder, true);
    MainWindow window;
    window.importStatementFile(QStringLiteral(SAMPLE_STATEMENT));
    window.calculateAll();
    // Only the language menu speaks both languages on purpose.
    const QStringList bilingual{QStringLiteral("Язык / Language"), QStringLiteral("Русский")};
    // The allowed texts are matched as whole strings; any other text containing Cyrillic fails and
    // is named in the message.
    for (const QString &text : shownTexts(window))
        if (!bilingual.contains(text))
            QVERIFY2(!hasCyrillic(text), qPrintable(text));
}

void TestLanguage::menuRemembersTheChoice()
{
    // Triggering the menu writes to the real settings file. So its bytes are saved first and put
    // back at the end.
    const SettingsFile settings;
    QFile file(settings.path());
    // Decides at the end whether to restore the old bytes or delete the file.
    const bool existed = file.exists();
    QByteArray before;
    if (existed) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        before = file.readAll();
        file.close();
    }
    QStringList notices;
    // Collects the notices instead of showing them, so the test can count them.
    SetErrorSink([&](const QString &, const QString &text) { notices.append(text); });
    {
        // The window lives in an inner scope, so all use of it ends before the settings file is
        // restored.
        MainWindow window;
        QMenu *menu = window.menuBar()->findChild<QMenu *>(QStringLiteral("languageMenu"));
        QVERIFY(menu);
        // The menu title shows both languages whichever one is installed.
        QCOMPARE(menu->title(), QStringLiteral("Язык / Language"));
        // trigger() runs the action as if the item had been chosen from the menu.
        window.findChild<QAction *>(QStringLiteral("languageEn"))->trigger();
        QCOMPARE(settings.language(), QStringLiteral("en"));
        QCOMPARE(notices.size(), 1); // it takes effect at the next start
        QVERIFY(window.findChild<QAction *>(QStringLiteral("languageEn"))->isChecked());
        window.findChild<QAction *>(QStringLiteral("languageRu"))->trigger();
        QCOMPARE(settings.language(), QStringLiteral("ru"));
        QCOMPARE(notices.size(), 1); // back to the window's own language: nothing to say
    }
    // Leave the settings file as it was.
    if (existed) {
        // Truncate makes the saved bytes replace the file completely, even when they are shorter
        // than what the test wrote.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(before);
    } else {
        // There was no file before, so the one the language choice created is removed.
        QFile::remove(settings.path());
    }
}

void TestLanguage::helpOpensTheManualOfTheLanguage()
{
    // The directory and the manuals created in it are removed when the case ends.
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // Creates the parent folders and an empty file, and returns whether the file could be opened.
    // The QFile closes at the end of the lambda.
    auto create = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    };
    // Called without a language, manualFile gives the Russian manual. The English one must sit in
    // the same folder under a different name.
    const QString russian = SiteAddresses::manualFile(bin);
    const QString english = SiteAddresses::manualFile(bin, Translations::Language::English);
    QCOMPARE(QFileInfo(english).absolutePath(), QFileInfo(russian).absolutePath());
    QVERIFY(english != russian);

    // Without an English manual the Russian one still helps more than the web site.
    QVERIFY(create(russian));
    QCOMPARE(SiteAddresses::built(bin, Translations::Language::English).helpPage,
             QUrl::fromLocalFile(russian));
    QVERIFY(create(english));
    QCOMPARE(SiteAddresses::built(bin, Translations::Language::English).helpPage,
             QUrl::fromLocalFile(english));
    // With both manuals present, the default language still gets the Russian one.
    QCOMPARE(SiteAddresses::built(bin).helpPage, QUrl::fromLocalFile(russian));
}

void TestLanguage::aboutTextFits_data()
{
    QTest::addColumn<int>("language");
    QTest::newRow("ru") << int(Translations::Language::Russian);
    QTest::newRow("en") << int(Translations::Language::English);
}

// The About window's text fits its place in either language: nothing to scroll to.
void TestLanguage::aboutTextFits()
{
    QFETCH(int, language);
    // The int column is cast back to the enum. The third argument is false, as in cleanup.
    Translations::install(Translations::Language(language), kFolder, false);
    AboutDialog about;
    about.show();
    // The dialog is shown and exposed so its layout is done and the scroll bar range is computed.
    // A maximum of 0 then means the text fits without scrolling.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto *text = about.findChild<QTextBrowser *>();
    QVERIFY(text);
    QCOMPARE(text->verticalScrollBar()->maximum(), 0);
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
