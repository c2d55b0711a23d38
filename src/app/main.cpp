// veltrano: the desktop program. `veltrano [STATEMENT]` opens the window, importing STATEMENT.
#include "mainwindow.h"
#include "orderlistmodel.h"
#include "settingsfile.h"
#include "statement/tradereadout.h"
#include "tabs/quotechartpage.h"
#include "translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Applies the command line in a fixed order: environment and attributes before the application
// exists, then font, options and language, all before the window is built. After that the
// statement is imported, then the history folder, the quoted trade, the calculations and the tab
// are applied, each after the import it depends on. The screenshot path returns without entering
// the event loop. Exit status is 2 for an unknown language, 1 for a failed screenshot or an
// exception, and otherwise 0 or the event loop's own.
int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // The web panes' engine refuses to start its sandbox for root and would end the process.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
    // The web engine shares its OpenGL contexts with the window's; it must be asked before start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Created only after the attribute above, which Qt reads when the application starts.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veltrano"));
    // The version option added below prints this text.
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    // The window is laid out to the pixel for a narrow 11-pixel font.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    // Pixels rather than points, so the size stays the same whatever the screen's DPI.
    font.setPixelSize(11);
    // Set before any widget is built, so every widget starts with this font.
    QApplication::setFont(font);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Veltrano: trade history analysis"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("statement"),
                                 QStringLiteral("Statement file to import at start."),
                                 QStringLiteral("[statement]"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the window to <file> and quit."), QStringLiteral("file"));
    const QCommandLineOption tab(QStringLiteral("tab"),
                                 QStringLiteral("Open tab <index> (0 = orders) at start."),
                                 QStringLiteral("index"));
    const QCommandLineOption calculate(
        QStringLiteral("calculate"),
        QStringLiteral("Press every calculation button after the import."));
    const QCommandLineOption history(
        QStringLiteral("history"),
        QStringLiteral("Use <folder> as the terminal's history folder for this run (not saved)."),
        QStringLiteral("folder"));
    const QCommandLineOption quote(
        QStringLiteral("quote"),
        QStringLiteral(
            "Draw the first order with ticket <ticket> on \"На графике\" after the import."),
        QStringLiteral("ticket"));
    const QCommandLineOption size(QStringLiteral("size"),
                                  QStringLiteral("Open the window at <width>x<height> pixels."),
                                  QStringLiteral("size"));
    const QCommandLineOption maximized(QStringLiteral("maximized"),
                                       QStringLiteral("Open the window maximised."));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Window language for this run: ru or en (default: the one chosen in the "
                       "menu, else ru)."),
        QStringLiteral("code"));
    parser.addOption(lang);
    parser.addOption(size);
    parser.addOption(maximized);
    parser.addOption(screenshot);
    parser.addOption(history);
    parser.addOption(quote);
    parser.addOption(tab);
    parser.addOption(calculate);
    // process() prints help or version, or the error for an unknown option, and ends the program
    // itself.
    parser.process(app);

    // The program's own language unless one was chosen: never the system's locale.
    Translations::Language language = Translations::Language::Russian;
    // An explicit --lang wins over the saved choice, which wins over Russian.
    if (parser.isSet(lang)) {
        const auto chosen = Translations::parse(parser.value(lang));
        if (!chosen) {
            std::fprintf(stderr, "veltrano: unknown language \"%s\" (ru or en)\n",
                         parser.value(lang).toLocal8Bit().constData());
            // Unlike a bad option, a bad language ends the run with status 2 before any window is
            // built.
            return 2;
        }
        language = *chosen;
    } else if (const auto saved = Translations::parse(SettingsFile().language())) {
        language = *saved;
    }
    // Installed before the window is constructed, so the texts it sets while being built are
    // already translated.
    Translations::install(language, Translations::folder(QCoreApplication::applicationDirPath()),
                          true);

    try {
        // Declared inside the try, so it is already destroyed when a catch below shows its
        // message.
        MainWindow window;
        // --maximized wins, and --size is then ignored.
        if (parser.isSet(maximized)) {
            window.showMaximized();
        } else {
            if (parser.isSet(size)) {
                // "1280x800" gives 1280 and 800. A value without exactly one 'x' is ignored. A
                // non-numeric part becomes 0.
                const QStringList wh = parser.value(size).split(QLatin1Char('x'));
                if (wh.size() == 2)
                    window.resize(wh[0].toInt(), wh[1].toInt());
            }
            window.show();
        }
        // Runs after show(), so frameGeometry() includes the window frame and the whole window is
        // centred on the available area.
        if (const QScreen *screen = window.screen()) {
            QRect frame = window.frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            window.move(frame.topLeft());
        }
        // Only the first positional argument is imported; any others are ignored.
        if (!parser.positionalArguments().isEmpty())
            window.importStatementFile(parser.positionalArguments().constFirst());
        if (parser.isSet(history))
            window.chartPage()->setHistoryFolder(parser.value(history));
        if (parser.isSet(quote)) {
            const StatementTable &table = window.orderModel()->table();
            // Looked up in the order model's table, the one the import above filled in, so the
            // quoted ticket must belong to the imported statement.
            const int row = FirstRowWithTicket(table, parser.value(quote));
            if (row > 0) {
                window.chartPage()->setSelectedTrade(SelectTrade(table, row));
                window.chartPage()->showTrade();
                // Found by object name; if there is no such tab widget, the chart is drawn without
                // its tab being brought forward.
                if (auto *orders = window.findChild<QTabWidget *>(QStringLiteral("PageControl2")))
                    orders->setCurrentWidget(window.chartPage());
            }
        }
        if (parser.isSet(calculate))
            window.calculateAll();
        // A value that is not a number becomes 0, the orders tab.
        if (parser.isSet(tab))
            window.showTab(parser.value(tab).toInt());
        if (parser.isSet(screenshot)) {
            // Lets pending layout and painting happen first, so the grab shows the window as built
            // by the steps above.
            QApplication::processEvents();
            const bool saved = window.grab().save(parser.value(screenshot));
            // Returns without app.exec(): 0 when the picture was saved, 1 when not.
            return saved ? 0 : 1;
        }
        return app.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Veltrano"),
                              QString::fromLocal8Bit(error.what()));
    } catch (...) {
        // Anything that is not a std::exception still gets a message, then status 1.
        QMessageBox::critical(nullptr, QStringLiteral("Veltrano"), QStringLiteral("Unknown error"));
    }
    return 1;
}
