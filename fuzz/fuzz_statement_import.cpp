// Fuzz target: statement bytes through the import, then every analysis over the table.
#include "analysis/exitoutcomes.h"
#include "analysis/pairresults.h"
#include "analysis/returns.h"
#include "analysis/riskresults.h"
#include "analysis/sessionstatistics.h"
#include "analysis/streaks.h"
#include "analysis/weekdayresults.h"
#include "formats/statementimport.h"

#include <cstddef>
#include <cstdint>

// Returns 0 for every input, even one the import rejects, so only a crash or fault inside the
// import or an analysis counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LargeArray<char> bytes;
    bytes.append(reinterpret_cast<const char *>(data), size);
    // The copy is moved into the import and is not used afterwards.
    const ImportResult imported = ImportStatementBytes(std::move(bytes));
    // Without a table there is nothing for the analyses to read.
    if (!imported.table)
        return 0;
    const StatementTable &table = *imported.table;
    // Every analysis runs twice over the same table, once with each decimal separator, so both
    // readings of its number cells are exercised.
    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        StatisticsSettings statistics;
        statistics.decimalSeparator = separator;
        CalculateSessionStatistics(table, statistics);
        CalculatePairResults(table, separator);
        CalculateWeekdayResults(table, separator);
        RiskSettings risk;
        risk.decimalSeparator = separator;
        CalculateRiskResults(table, risk);
        CalculateExitOutcomes(table, separator);
        CalculateStreaks(table, separator);
        ReturnsSettings returns;
        returns.account.decimalSeparator = separator;
        // With no account read, starting balance and operations keep their defaults.
        if (imported.account) {
            returns.account.startingBalance = imported.account->startingBalance;
            returns.account.operations = imported.account->operations;
        }
        CalculateReturns(table, returns);
    }
    return 0;
}
