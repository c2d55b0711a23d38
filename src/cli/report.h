// The headless report: the same analyses the tabs show, as text tables or one JSON object.
#pragma once

#include "analysis/returns.h"
#include "analysis/riskresults.h"
#include "analysis/sessionstatistics.h"
#include "formats/mt5report.h"
#include "formats/statementimport.h"
#include "quotes/timeframe.h"
#include "statement/accountoperations.h"
#include "statement/mt5openingdeals.h"
#include "statement/rowfilter.h"
#include "statement/statementtable.h"

#include <QChar>
#include <QString>

#include <cstdio>
#include <optional>
#include <string>

struct ReportOptions {
    QChar decimalSeparator = QLatin1Char('.');
    int serverOffset = kDefaultServerOffset;
    int balance = kDefaultStatisticsBalance;
    int riskBalance = kDefaultRiskBalance;
    bool json = false;
    // The quote section: the first row whose Ticket is quoteTicket drawn as "Показать" draws it;
    // no section when quoteTicket is empty.
    QString quoteTicket;
    QString historyFolder;
    int timeframe = kDefaultTimeframe; ///< position in Timeframes()
    int bars = 30;
    int gmtShift = 0;
    /// The excursions section (MAE/MFE) over the bars in historyFolder, with gmtShift.
    bool excursions = false;
    /// The statement's money rows and starting balance (an HTML statement). The statistics and
    /// summary sections start from that balance unless `balance` was given, the risk section
    /// unless `riskBalance` was.
    std::optional<AccountOperations> account;
    bool balanceGiven = false;
    bool riskBalanceGiven = false;
    /// The kind of file the statement was read from.
    StatementFormat format = StatementFormat::Semicolon;
    /// The account and broker a Trade History Report names.
    std::optional<Mt5Account> reportAccount;
    /// What a Trade History Report's figures take beyond the table: with it the summary is the
    /// newer terminal's.
    std::optional<Mt5OpeningDeals> mt5;
    /// The returns section's loss limits in percent of the initial deposit, as typed (decimals
    /// allowed).
    QString dailyLimit = QString::number(kDefaultDailyLimitPercent);
    QString maxLimit = QString::number(kDefaultMaxLimitPercent);
    /// Compute the sections one after another on the calling thread instead of on one thread
    /// per core but one (the batch report reads a statement per thread).
    bool sectionsOnCallingThread = false;
    /// The rows every section computes over (--from, --to, --symbol, --side); empty: all.
    RowFilter filter;
};

/// Runs every analysis over `table` and writes each section to `out` as soon as it is computed.
/// Returns false when a section reports an error (it is still written).
bool WriteReport(FILE *out, const QString &file, const StatementTable &table,
                 const ReportOptions &options);

/// Appends one statement's line of the batch report (docs/batch.md) to `line`, newline included:
/// the file, the import's format, the rows, the summary section whole, the returns section's
/// gain and monthly table and the statistics totals, each computed by the section WriteReport
/// computes. The statement's money rows are the import's (`options.account` is not read);
/// `imported` must hold a table. When a section reports an error the line is the error line
/// instead, naming the section and the cell, and the result is false.
bool WriteReportLine(std::string &line, const QString &file, const ImportResult &imported,
                     const ReportOptions &options);

/// Appends the batch report's line of a file that could not be read: {"file", "error"}.
void WriteErrorLine(std::string &line, const QString &file, const QString &error);
