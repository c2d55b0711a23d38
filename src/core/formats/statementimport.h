// Reading a statement file into a StatementTable: the format told by content, the checks made
// on the file, and the import's progress.
#pragma once

#include "formats/textencoding.h"
#include "statement/accountoperations.h"
#include "statement/largearray.h"
#include "statement/statementtable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The kind of file a statement was read from, told by its content.
enum class StatementFormat { Semicolon, Html };

/// The format's name as the batch report writes it: "semicolon", "html".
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
    /// Balance and credit rows and the starting balance of a statement that lists them (HTML).
    std::optional<AccountOperations> account;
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

/// Reads the whole file at `path`, choosing the format by content: a file that begins like an
/// HTML document is read as the terminal's HTML statement (its charset from a byte-order mark,
/// else its <meta> tag, else UTF-8 when valid, Shift_JIS when its labels are the Japanese
/// template's, else Windows-1251); any other as semicolon text (CheckSemicolonHead must accept
/// it). An HTML statement in UTF-8 (or ASCII) is read a chunk at a time, straight from the
/// file, which is never held whole. Only a regular file is opened (a directory, pipe or device
/// is refused before, so the import never waits for a writer), and only when CheckImportMemory
/// accepts its size. On failure `table` is empty and `error` names the reason (also for HTML
/// without a closed-transactions table).
ImportResult ImportStatement(const QString &path, const ImportOptions &options = {});

/// The same for a file's bytes already in memory (the format, charset and table as above; the
/// memory is not checked, the progress only between the stages).
ImportResult ImportStatementBytes(LargeArray<char> bytes, const ImportOptions &options = {});
