// veltrano-report: imports a statement exactly as the desktop program does and prints the analyses.
#include "batchreport.h"
#include "formats/statementimport.h"
#include "quotes/timeframe.h"
#include "report.h"
#include "statement/parsenumber.h"
#include "statement/tradereadout.h"
#include "translations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Prints the message and the first line of the help text (the usage line) to standard error, then
// points to --help. Every caller returns its value, so each usage error ends the program with
// status 2.
int fail(const QCommandLineParser &parser, const QString &message)
{
    std::fprintf(stderr, "veltrano-report: %s\n%s", message.toLocal8Bit().constData(),
                 parser.helpText().section(QLatin1Char('\n'), 0, 0).toLocal8Bit().constData());
    std::fputs("\nTry --help for the options.\n", stderr);
    return 2;
}

} // namespace

// Parses and checks every option before reading any file. --batch hands all of its paths to
// RunBatchReport. Otherwise exactly one statement is imported and WriteReport prints it to
// standard output. Exit status: 2 for usage errors, an unreadable statement or an unknown quote
// ticket; 1 when WriteReport fails; 0 otherwise; in batch mode, RunBatchReport's own status.
int main(int argc, char *argv[])
{
#if defined(__GLIBC__)
    // Keep freed memory in the process: each analysis reuses the pages of the one before
    // instead of getting fresh zeroed pages from the kernel.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    // 1 << 30 bytes is 1 GiB: freed memory at the top of the heap is kept until that much is free,
    // instead of being handed back after each analysis.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltrano-report"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the analyses of a statement file, as text or as one JSON object."));
    // No version option is added, unlike the desktop program.
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("STATEMENT"),
                                 QStringLiteral("The statement file."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print one JSON object."));
    const QCommandLineOption locale(
        QStringLiteral("locale"),
        QStringLiteral("Decimal separator of locale NAME (default: the system's)."),
        QStringLiteral("NAME"));
    // A default-built ReportOptions supplies the defaults shown in the help texts; these are the
    // same values that the options built below start from.
    const ReportOptions defaults;
    const QCommandLineOption serverOffset(
        QStringLiteral("server-offset"),
        QStringLiteral("Server offset from GMT in hours (default %1).").arg(defaults.serverOffset),
        QStringLiteral("N"));
    const QCommandLineOption balance(
        QStringLiteral("balance"),
        QStringLiteral("Initial balance of the statistics and the summary (default: the "
                       "statement's own, else %1).")
            .arg(defaults.balance),
        QStringLiteral("N"));
    const QCommandLineOption riskBalance(
        QStringLiteral("risk-balance"),
        QStringLiteral(
            "Initial balance of the risk analysis (default: the statement's own, else %1).")
            .arg(defaults.riskBalance),
        QStringLiteral("N"));
    const QCommandLineOption quote(
        QStringLiteral("quote"),
        QStringLiteral("Draw the first order whose Ticket is TICKET over its price history, as the "
                       "quote chart's \"Показать\" does (section quote; needs --history)."),
        QStringLiteral("TICKET"));
    const QCommandLineOption excursions(
        QStringLiteral("excursions"),
        QStringLiteral("Measure every trade's MAE and MFE over the price history, as the tab "
                       "\"MAE/MFE\" does (section excursions; needs --history)."));
    const QCommandLineOption history(
        QStringLiteral("history"),
        QStringLiteral("The trading terminal's history folder for --quote and --excursions."),
        QStringLiteral("DIR"));
    // The default is shown by looking up the caption at the default timeframe's index in
    // Timeframes().
    const QCommandLineOption timeframe(
        QStringLiteral("timeframe"),
        QStringLiteral("Timeframe for --quote: М1, М5, М15, М30, Н1, Н4, D1, or the same in Latin "
                       "letters (default %1).")
            .arg(Timeframes()[size_t(defaults.timeframe)].caption),
        QStringLiteral("TF"));
    const QCommandLineOption bars(
        QStringLiteral("bars"),
        QStringLiteral("Bar limit for --quote (default %1).").arg(defaults.bars),
        QStringLiteral("N"));
    const QCommandLineOption gmtShift(
        QStringLiteral("gmt-shift"),
        QStringLiteral("GMT shift for --quote and --excursions in hours (default %1).")
            .arg(defaults.gmtShift),
        QStringLiteral("N"));
    const QCommandLineOption dailyLimit(
        QStringLiteral("daily-limit"),
        QStringLiteral("Daily loss limit of the returns section, in percent of the initial "
                       "deposit (default %1).")
            .arg(defaults.dailyLimit),
        QStringLiteral("N"));
    const QCommandLineOption maxLimit(
        QStringLiteral("max-limit"),
        QStringLiteral("Overall loss limit of the returns section, in percent of the initial "
                       "deposit (default %1).")
            .arg(defaults.maxLimit),
        QStringLiteral("N"));
    parser.addOptions({json, locale, serverOffset, balance, riskBalance, quote, history, timeframe,
                       bars, gmtShift});
    parser.addOptions({dailyLimit, maxLimit, excursions});
    const QCommandLineOption from(
        QStringLiteral("from"),
        QStringLiteral("Only rows whose CloseDate is this day or later (YYYY.MM.DD)."),
        QStringLiteral("DATE"));
    const QCommandLineOption to(
        QStringLiteral("to"),
        QStringLiteral("Only rows whose CloseDate is this day or earlier (YYYY.MM.DD)."),
        QStringLiteral("DATE"));
    const QCommandLineOption symbol(
        QStringLiteral("symbol"),
        QStringLiteral("Only rows of this Symbol; repeat it for several (any of them passes)."),
        QStringLiteral("S"));
    const QCommandLineOption side(QStringLiteral("side"),
                                  QStringLiteral("Only buy or only sell rows: buy or sell."),
                                  QStringLiteral("buy|sell"));
    parser.addOptions({from, to, symbol, side});
    const QCommandLineOption batch(
        QStringLiteral("batch"),
        QStringLiteral("Write one JSON line per statement of the files and folders given (PATH "
                       "...; folders with their subfolders) to OUT, \"-\" for standard output."),
        QStringLiteral("OUT"));
    const QCommandLineOption threads(
        QStringLiteral("threads"),
        QStringLiteral("Statements read at once by --batch (default: one per core)."),
        QStringLiteral("N"));
    parser.addOptions({batch, threads});
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Language of the report's texts: ru (default) or en. JSON keys never "
                       "change."),
        QStringLiteral("CODE"));
    parser.addOption(lang);
    // parse() rather than process(), so parse errors go through fail() with status 2 and help is
    // printed by hand to standard output with status 0.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(parser, parser.errorText());
    // Looked up by name because the option that addHelpOption() returns is not kept.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    if (parser.isSet(lang)) {
        const auto language = Translations::parse(parser.value(lang));
        if (!language)
            return fail(parser,
                        QStringLiteral("unknown language: %1 (ru or en)").arg(parser.value(lang)));
        // Russian is the language of the sources: only English needs its file.
        if (*language != Translations::Language::Russian &&
            Translations::install(
                *language, Translations::folder(QCoreApplication::applicationDirPath()), false)
                .isEmpty())
            return fail(
                parser,
                QStringLiteral("the translation \"%1\" is not installed").arg(parser.value(lang)));
    }

    ReportOptions options;
    options.json = parser.isSet(json);
    // The separator must be settled here, before the percent limits below, because ParseNumber
    // reads them with it.
    options.decimalSeparator = SystemDecimalSeparator();
    if (parser.isSet(locale)) {
        const auto separator = DecimalSeparatorOfLocale(parser.value(locale));
        if (!separator)
            return fail(parser, QStringLiteral("unknown locale: %1").arg(parser.value(locale)));
        options.decimalSeparator = *separator;
    }
    // Each option's text is parsed and written into its field; options not given keep the
    // defaults.
    const std::pair<const QCommandLineOption *, int *> wholeNumbers[] = {
        {&serverOffset, &options.serverOffset},
        {&balance, &options.balance},
        {&riskBalance, &options.riskBalance},
        {&bars, &options.bars},
        {&gmtShift, &options.gmtShift}};
    for (const auto &[option, target] : wholeNumbers) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        const auto number = ParseInteger(value);
        // ParseInteger's result is range-checked before narrowing to int. For example,
        // "3000000000" is above INT_MAX and is refused rather than wrapped.
        if (!number || *number < INT_MIN || *number > INT_MAX)
            return fail(parser, QStringLiteral("--%1 needs a whole number, not \"%2\"")
                                    .arg(option->names().constFirst(), value));
        *target = int(*number);
    }
    // The limits are checked as numbers but stored as the text given. With a ',' separator, "2,5"
    // passes and is kept as "2,5"; "-1", "inf" and "nan" are refused.
    const std::pair<const QCommandLineOption *, QString *> percents[] = {
        {&dailyLimit, &options.dailyLimit}, {&maxLimit, &options.maxLimit}};
    for (const auto &[option, target] : percents) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        const auto number = ParseNumber(value, options.decimalSeparator);
        if (!number || !std::isfinite(*number) || *number < 0)
            return fail(parser, QStringLiteral("--%1 needs a number of percent from 0, not \"%2\"")
                                    .arg(option->names().constFirst(), value));
        *target = value;
    }
    // The parsed date is written into the filter first, and an empty result then reports the
    // error.
    const std::pair<const QCommandLineOption *, std::optional<QDate> *> dates[] = {
        {&from, &options.filter.from}, {&to, &options.filter.to}};
    for (const auto &[option, target] : dates) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        *target = ParseFilterDate(value);
        if (!*target)
            return fail(parser, QStringLiteral("--%1 needs a date YYYY.MM.DD, not \"%2\"")
                                    .arg(option->names().constFirst(), value));
    }
    if (parser.isSet(symbol))
        options.filter.symbols = parser.values(symbol);
    if (parser.isSet(side)) {
        const QString value = parser.value(side);
        // Only the exact lower-case words are accepted.
        if (value == QLatin1String("buy"))
            options.filter.side = TradeSide::Buy;
        else if (value == QLatin1String("sell"))
            options.filter.side = TradeSide::Sell;
        else
            return fail(parser, QStringLiteral("--side needs buy or sell, not \"%1\"").arg(value));
    }
    // These flags record whether a balance was typed, because the fields above already hold a
    // default either way and the help promises the statement's own balance when none is given.
    options.balanceGiven = parser.isSet(balance);
    options.riskBalanceGiven = parser.isSet(riskBalance);
    options.excursions = parser.isSet(excursions);
    // An empty ticket and a missing --history are refused here; the ticket itself is checked
    // against the statement only after the import.
    if (parser.isSet(quote)) {
        options.quoteTicket = parser.value(quote);
        if (options.quoteTicket.isEmpty())
            return fail(parser, QStringLiteral("--quote needs a ticket"));
        if (!parser.isSet(history))
            return fail(parser, QStringLiteral("--quote needs --history"));
        if (parser.isSet(timeframe)) {
            const auto index = TimeframeIndex(parser.value(timeframe));
            if (!index)
                return fail(parser,
                            QStringLiteral("unknown timeframe: %1").arg(parser.value(timeframe)));
            options.timeframe = *index;
        }
    } else {
        // --timeframe and --bars are only meaningful with --quote, so without it they are refused
        // instead of silently ignored.
        for (const QCommandLineOption *option : {&timeframe, &bars})
            if (parser.isSet(*option))
                return fail(
                    parser,
                    QStringLiteral("--%1 goes with --quote").arg(option->names().constFirst()));
    }
    if (options.excursions && !parser.isSet(history))
        return fail(parser, QStringLiteral("--excursions needs --history"));
    // --history and --gmt-shift need at least one of --quote and --excursions.
    if (!parser.isSet(quote) && !options.excursions) {
        for (const QCommandLineOption *option : {&history, &gmtShift})
            if (parser.isSet(*option))
                return fail(parser, QStringLiteral("--%1 goes with --quote or --excursions")
                                        .arg(option->names().constFirst()));
    }
    // value() gives an empty string when --history is not set.
    options.historyFolder = parser.value(history);
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(batch)) {
        // JSON lines are the batch's only output, and the quote and excursion sections are not
        // allowed with it.
        for (const QCommandLineOption *option : {&json, &quote, &excursions})
            if (parser.isSet(*option))
                return fail(parser, QStringLiteral("--%1 does not go with --batch")
                                        .arg(option->names().constFirst()));
        BatchOptions batchOptions;
        batchOptions.output = parser.value(batch);
        if (batchOptions.output.isEmpty())
            return fail(parser, QStringLiteral("--batch needs an output file"));
        if (parser.isSet(threads)) {
            const auto number = ParseInteger(parser.value(threads));
            // The accepted range is 1 to 1024. Without --threads the field stays 0, which
            // RunBatchReport takes as one thread per core.
            if (!number || *number < 1 || *number > 1024)
                return fail(parser, QStringLiteral("--threads needs a whole number from 1 to "
                                                   "1024, not \"%1\"")
                                        .arg(parser.value(threads)));
            batchOptions.threads = int(*number);
        }
        if (files.isEmpty())
            return fail(parser, QStringLiteral("no statement file or folder given"));
        batchOptions.paths = files;
#if defined(Q_OS_UNIX)
        // Progress is shown only when standard error is a terminal; elsewhere it stays false.
        batchOptions.progress = isatty(fileno(stderr));
#endif
        batchOptions.report = options;
        // The batch's exit status is the program's.
        return RunBatchReport(batchOptions);
    }
    // --threads without --batch is refused.
    if (parser.isSet(threads))
        return fail(parser, QStringLiteral("--threads goes with --batch"));
    if (files.isEmpty())
        return fail(parser, QStringLiteral("no statement file given"));
    if (files.size() > 1)
        return fail(parser, QStringLiteral("only one statement file can be given"));
    const QString &path = files.constFirst();

    ImportResult imported = ImportStatement(path);
    if (!imported.table) {
        // An unreadable statement gives status 2, the same as a usage error, but without the usage
        // text.
        std::fprintf(stderr, "veltrano-report: cannot read %s: %s\n",
                     path.toLocal8Bit().constData(), imported.error.toLocal8Bit().constData());
        return 2;
    }
    // Notes go to standard error, so standard output carries only the report.
    for (const QString &note : std::as_const(imported.notes))
        std::fprintf(stderr, "veltrano-report: %s: %s\n", path.toLocal8Bit().constData(),
                     note.toLocal8Bit().constData());
    // The statement's account, format and terminal data are moved into the options, and the table
    // stays in `imported` for WriteReport.
    options.account = std::move(imported.account);
    options.format = imported.format;
    options.reportAccount = std::move(imported.reportAccount);
    options.mt5 = std::move(imported.mt5);
    if (!options.quoteTicket.isEmpty() &&
        FirstRowWithTicket(*imported.table, options.quoteTicket) < 0)
        return fail(parser, QStringLiteral("no order with ticket %1").arg(options.quoteTicket));
    // Status 0 when the report was written, 1 when WriteReport reports failure.
    return WriteReport(stdout, path, *imported.table, options) ? 0 : 1;
}
