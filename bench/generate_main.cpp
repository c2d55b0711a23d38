// veltrano-generate [--html | --mt5-html | --mt5-xlsx] N FILE [SEED]: writes a generated
// statement of N trades (semicolon; the older terminal's HTML statement; the newer terminal's
// Trade History Report as HTML or as an Excel workbook).
#include "statementgenerator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool html = args.removeAll(QStringLiteral("--html")) > 0;
    const bool mt5Html = args.removeAll(QStringLiteral("--mt5-html")) > 0;
    const bool mt5Xlsx = args.removeAll(QStringLiteral("--mt5-xlsx")) > 0;
    if (args.size() < 3 || int(html) + int(mt5Html) + int(mt5Xlsx) > 1) {
        std::fprintf(stderr, "usage: veltrano-generate [--html | --mt5-html | --mt5-xlsx] TRADES "
                             "FILE [SEED]\n");
        return 2;
    }
    bool ok = false;
    const long long trades = args[1].toLongLong(&ok);
    if (!ok || trades < 0) {
        std::fprintf(stderr, "veltrano-generate: bad trade count\n");
        return 2;
    }
    const unsigned long long seed = args.size() > 3 ? args[3].toULongLong() : 20261209ULL;
    const bool written = html      ? WriteHtmlStatement(args[2], trades, seed)
                         : mt5Html ? WriteMt5HtmlReport(args[2], trades, seed)
                         : mt5Xlsx ? WriteMt5XlsxReport(args[2], trades, seed)
                                   : WriteStatement(args[2], trades, seed);
    if (!written) {
        std::fprintf(stderr, "veltrano-generate: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
