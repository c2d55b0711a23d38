// Fuzz target: a text bar export (MT4 History Center or MetaTrader 5) through its reader, then a
// trade drawn over it (bars grouped into a coarser timeframe too) and measured for MAE/MFE.
//
// The first 8 bytes choose: the export kind and its timeframe, the timeframe drawn, the trade's
// open instant (uint32 seconds after 2000-01-01) and length (uint16 minutes); the rest is the
// file.
#include "analysis/excursions.h"
#include "fuzzsupport.h"
#include "quotes/barexportfile.h"
#include "quotes/quotechart.h"
#include "quotes/timeframe.h"
#include "statement/statementtable.h"
#include "statement/tradereadout.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    const bool mt5 = data[0] & 1;
    const std::vector<Timeframe> &timeframes = Timeframes();
    const Timeframe &written = timeframes[size_t((data[0] >> 1) % timeframes.size())];
    const int drawn = data[1] % int(timeframes.size());
    std::uint32_t openOffset = 0;
    std::uint16_t minutes = 0;
    std::memcpy(&openOffset, data + 2, 4);
    std::memcpy(&minutes, data + 6, 2);

    // One export in the folder, named as its terminal names it.
    QDir dir(FuzzFolder());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    const QString name = mt5 ? QStringLiteral("EURUSD_%1.csv").arg(written.latin)
                             : QStringLiteral("EURUSD%1.csv").arg(written.minutes);
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data + 8), qint64(size - 8));
    file.close();

    const BarExport bars = ReadBarExport(path, mt5 ? BarExportKind::Mt5 : BarExportKind::Mt4);
    for (size_t i = 1; i < bars.bars.size(); ++i)
        if (bars.bars[i].time < bars.bars[i - 1].time)
            std::abort(); // the reader promises time order
    if (bars.skipped < 0)
        std::abort();

    const qint64 open = 946684800 + qint64(openOffset % 1000000000u);
    const qint64 close = open + qint64(minutes) * 60;
    SelectedTrade trade;
    trade.row = 1;
    trade.cells = FuzzTradeCells(open, close, openOffset & 1);
    QuoteSettings settings;
    settings.historyFolder = FuzzFolder();
    settings.timeframe = drawn;
    settings.timeframeText = timeframes[size_t(drawn)].caption;
    settings.barLimit = QString::number(data[1] % 120);
    settings.gmtShift = QStringLiteral("0");
    DrawTrade(trade, settings);

    ExcursionsSettings excursions;
    excursions.historyFolder = FuzzFolder();
    CalculateExcursions(StatementTable::fromRows({StatementHeaderCells(), trade.cells}),
                        excursions);
    return 0;
}
