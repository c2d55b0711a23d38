// Opening the bars of a symbol and timeframe from whichever file holds them.
#include "quotes/symbolbars.h"

#include "quotes/groupedbarstream.h"
#include "quotes/historyfilepath.h"
#include "quotes/historyfilestream.h"
#include "quotes/memorybarstream.h"
#include "quotes/timeframe.h"

#include <QCoreApplication>

// For a history file only the first path is opened, through a HistoryReader moved into the result
// because the HistoryFileStream reads through it. For an export, every path is read into memory
// and a single one is kept.
SymbolBars OpenBarFile(const BarFile &file)
{
    SymbolBars result;
    result.kind = file.kind;
    // The first path names the result even before anything opens, so an early error already points
    // at a file. QList::value gives an empty string when there are no paths.
    result.file = file.paths.value(0);
    if (file.kind == BarFileKind::History) {
        result.reader = std::make_unique<HistoryReader>();
        if (!result.reader->open(result.file)) {
            result.error = result.reader->errorMessage();
            return result;
        }
        result.version = result.reader->version();
        result.bars = std::make_unique<HistoryFileStream>(*result.reader);
        return result;
    }
    const BarExportKind kind =
        file.kind == BarFileKind::Mt4Export ? BarExportKind::Mt4 : BarExportKind::Mt5;
    std::optional<BarExport> chosen;
    for (const QString &path : file.paths) {
        BarExport read = ReadBarExport(path, kind);
        // A failed read sets the error and file only while nothing has been chosen. When every
        // path fails, the result ends with the last path's error and file; a later good read
        // clears the error.
        if (read.error) {
            if (!chosen) {
                result.error = read.error;
                result.file = path;
            }
            continue;
        }
        // A read replaces the chosen one only if its last bar is strictly later, so on a tie the
        // earlier path stays. An empty export never replaces a chosen one, but a non-empty one
        // replaces an empty one.
        const bool later =
            !chosen || (!read.bars.empty() &&
                        (chosen->bars.empty() || read.bars.back().time > chosen->bars.back().time));
        if (later) {
            chosen = std::move(read);
            result.file = path;
            result.error.reset();
        }
    }
    if (!chosen)
        return result;
    result.skipped = chosen->skipped;
    result.bars = std::make_unique<MemoryBarStream>(std::move(chosen->bars));
    return result;
}

SymbolBars OpenSymbolBars(const QString &folder, const QString &symbol, int timeframe, bool build)
{
    if (const std::optional<BarFile> file = FindBarFile(folder, symbol, timeframe))
        return OpenBarFile(*file);
    const std::vector<Timeframe> &timeframes = Timeframes();
    const int minutes = timeframes.at(size_t(timeframe)).minutes;
    if (build) {
        // Only positions before `timeframe` whose minutes divide this one are tried, from position
        // 0 upward, and the first with a file is used. For example, 60 minutes takes a 5-minute
        // file when none of 1 minute exists.
        for (int finer = 0; finer < timeframe; ++finer) {
            if (minutes % timeframes[size_t(finer)].minutes != 0)
                continue;
            const std::optional<BarFile> file = FindBarFile(folder, symbol, finer);
            if (!file)
                continue;
            SymbolBars result = OpenBarFile(*file);
            // A finer file that exists but fails ends the search with its error; the next finer
            // timeframe is not tried.
            if (result.error)
                return result;
            result.builtFrom = finer;
            result.bars = std::make_unique<GroupedBarStream>(std::move(result.bars), minutes);
            return result;
        }
    }
    SymbolBars none;
    // With no file found, the error names the history file this timeframe's minutes would use.
    none.file = HistoryFilePath(folder, symbol, minutes);
    none.error = QCoreApplication::translate("OpenSymbolBars", "Не могу открыть файл");
    return none;
}
