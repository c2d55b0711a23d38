// Reading a statement file into a StatementTable: the format told by content, the checks made
// on the file, and the import's progress.
#pragma once

#include "formats/mt5report.h"
#include "formats/textencoding.h"
#include "statement/accountoperations.h"
#include "statement/largearray.h"
#include "statement/mt5openingdeals.h"
#include "statement/statementtable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The kind of file a statement was read from, told by its content: a semicolon file, the
/// older terminal's HTML statement, or the newer terminal's Trade History Report as HTML or as
/// an Excel workbook.
enum class StatementFormat { Semicolon, Html, Mt5Html, Mt5Xlsx };

/// The format's name as the report writes it: "semicolon", "html", "mt5-html", "mt5-xlsx".
QString StatementFormatName(StatementFormat format);

struct ImportResult {
    std::optional<StatementTable> table; ///< set on success
    QString error;                       ///< why the file could not be read, otherwise empty
    /// Refused for what the file holds: it is no statement of any format read (empty, blank,
    /// binary, without a `;`, a page without a closed-transactions table, a folder or device).
    /// False for a file that could not be opened, fit into memory or be read to its end.
    bool notStatement = false;
    TextEncoding encoding = TextEncoding::Utf8;
    QString declaredCharset; ///< the charset an HTML file names in its <meta> tag, if any
    StatementFormat format = StatementFormat::Semicolon;
    /// Balance and credit rows and the starting balance of a statement that lists them (HTML,
    /// Trade History Report).
    std::optional<AccountOperations> account;
    /// The account and broker a Trade History Report names.
    std::optional<Mt5Account> reportAccount;
    /// What a Trade History Report's Results figures and equity take beyond the table: the
    /// opening deals, where its balance curve starts, the result of the positions still open.
    std::optional<Mt5OpeningDeals> mt5;
    QStringList notes;      ///< rows the import left out, one line each
    bool cancelled = false; ///< the progress callback asked to stop; `error` says so
};

/// What an import is told besides the file.
struct ImportOptions {
    /// Called while the file is read (8 MiB at a time; an HTML statement read a chunk at a time,
    /// after each chunk) and between the stages after it, with the work done and the whole
    /// work: `total` counts the file's bytes twice, once for reading them and once for building
    /// the table. Returning false abandons the import: no table, `cancelled` set. May be empty.
    std::function<bool(qint64 done, qint64 total)> progress;
    /// Bytes of memory the import may count on; negative asks the system (AvailableMemory()).
    qint64 availableMemory = -1;
};

/// Reads the whole file at `path`, choosing the format by content: a zip archive is read as the
/// newer terminal's Trade History Report in Excel form (straight from the file, a sheet a piece
/// at a time; a zip that is no such report is refused with the reason); an HTML text in UTF-16
/// or UTF-8 that begins like that report (BeginsLikeMt5ReportHtml) as the report, a chunk at a
/// time; either becomes the table of TradesOfMt5Report. Any other file that begins like an
/// HTML document is read as the older terminal's HTML statement (its charset from a byte-order
/// mark, else its <meta> tag, else UTF-8 when valid, Shift_JIS when its labels are the Japanese
/// template's, else Windows-1251); any other as semicolon text (CheckSemicolonHead must accept
/// it). An HTML statement in UTF-8 (or ASCII) is read a chunk at a time, straight from the
/// file, which is never held whole. Only a regular file is opened (a directory, pipe or device
/// is refused before, so the import never waits for a writer), and only when CheckImportMemory
/// accepts its size. On failure `table` is empty and `error` names the reason (also for HTML
/// without a closed-transactions table).
ImportResult ImportStatement(const QString &path, const ImportOptions &options = {});

/// The same for a file's bytes already in memory (the format, charset and table as above; the
/// memory is not checked, the progress only between the stages, an Excel report's while it is
/// read).
ImportResult ImportStatementBytes(LargeArray<char> bytes, const ImportOptions &options = {});
