// The batch report: many statements read in parallel into one JSON Lines file, a line each.
#pragma once

#include "report.h"

#include <QString>
#include <QStringList>

struct BatchOptions {
    QString output;    ///< the JSON Lines file written, "-" for standard output
    QStringList paths; ///< statement files and folders searched through their subfolders
    int threads = 0;   ///< statements read and computed at once; 0: one per core
    /// Standard error shows the files done while the batch runs (when it is a terminal).
    bool progress = false;
    ReportOptions report; ///< the analyses' options, the same for every statement
};

/// Writes one line per statement found under `options.paths` in the order of their paths
/// (docs/batch.md), each statement read and computed on one of `threads` threads, and returns
/// the exit status: 0 when every statement was read, 1 when a line is an error line, 2 when the
/// output can't be written. A file in a folder that the import refuses for its content is
/// skipped and counted; a file named on the command line never is.
int RunBatchReport(const BatchOptions &options);
