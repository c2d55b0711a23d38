// veltrano-returns-bench FILE [RUNS]: times "Доходность" against "Сводка" on the same imported
// statement, in turns, and prints the fastest and median times and their ratio.
#include "analysis/accountsummary.h"
#include "analysis/returns.h"
#include "benchstatementfile.h"
#include "benchtimes.h"
#include "formats/statementimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

// Runs the two account calculations on one imported statement so their cost can be compared on the
// same input. The import helper also sets the run count. A failed import exits with 2 when no file
// argument was given, and with 1 otherwise. Each run times one Сводка call and then one Доходность
// call, so changes in machine load over the session reach both series alike. The process exits 1
// if any call in any run reported an error.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 0;
    const std::optional<ImportResult> read =
        ImportBenchStatement(args, "veltrano-returns-bench", &runs);
    if (!read)
        return args.size() < 2 ? 2 : 1;
    const ImportResult &imported = *read;
    const StatementTable &table = *imported.table;

    // Both start from the statement's own balance and money rows when it has them, as the tabs do.
    SummarySettings account;
    if (imported.account) {
        account.startingBalance = imported.account->startingBalance;
        account.operations = imported.account->operations;
    }
    ReturnsSettings returns;
    // Assigned only after account is complete, so the returns calculation starts from the same
    // balance and money rows as the summary.
    returns.account = account;

    Times summaryTimes, returnsTimes;
    bool failed = false;
    for (int run = 0; run < runs; ++run) {
        summaryTimes.ms.push_back(timeMs([&] {
            const AccountSummaryResult r = CalculateAccountSummary(table, account);
            // failed only ever turns true: one error in any run marks the benchmark failed, yet
            // the remaining runs are still timed.
            failed = failed || r.error;
        }));
        returnsTimes.ms.push_back(timeMs([&] {
            const ReturnsResult r = CalculateReturns(table, returns);
            failed = failed || r.error;
        }));
    }
    std::printf("%d trade rows, %zu money rows, %d runs each, in turns\n", table.rowCount() - 1,
                imported.account ? imported.account->operations.size() : size_t(0), runs);
    std::printf("Сводка      fastest %8.1f ms  median %8.1f ms\n", summaryTimes.fastest(),
                summaryTimes.median());
    std::printf("Доходность  fastest %8.1f ms  median %8.1f ms\n", returnsTimes.fastest(),
                returnsTimes.median());
    // Each ratio divides Доходность by Сводка, fastest by fastest and median by median; 1.50 would
    // mean Доходность takes half again as long.
    std::printf("ratio       fastest %8.2f     median %8.2f\n",
                returnsTimes.fastest() / summaryTimes.fastest(),
                returnsTimes.median() / summaryTimes.median());
    if (failed)
        std::fprintf(stderr, "a calculation reported an error\n");
    return failed ? 1 : 0;
}
