// The command line of the benches that time analyses over a statement: `NAME FILE [RUNS]`.
#pragma once

#include "formats/statementimport.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

/// Imports the FILE of `args` and sets `runs` (7 unless given); prints the usage, or why the
/// import failed, and gives nothing when it can't.
inline std::optional<ImportResult> ImportBenchStatement(const QStringList &args, const char *name,
                                                        int *runs)
{
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: %s FILE [RUNS]\n"
                     "  FILE: a statement, e.g. from veltrano-generate\n",
                     name);
        return std::nullopt;
    }
    *runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 7;
    ImportResult imported = ImportStatement(args[1]);
    if (!imported.table) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.error));
        return std::nullopt;
    }
    return imported;
}
