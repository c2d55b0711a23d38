// veltrano-batch-bench [FOLDER] [FILES]: the batch report over generated statements against
// `veltrano-report --json` run once per file one after the other: times and peak memory.
#include "statementgenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The outcome of one veltrano-report process: ok is set only when the process exited normally with
// status 0. On any failure, seconds and peakMiB stay 0.
struct Run {
    bool ok = false;
    double seconds = 0;
    double peakMiB = 0;
};

/// Runs veltrano-report with `args` as a process of its own, its standard output thrown away,
/// as a user runs it; its time and peak resident memory.
Run runReport(const QStringList &args)
{
    // Every argument is turned into bytes before any pointer is taken, and bytes lives until
    // execv, so the argv pointers stay valid in the child. argv starts with the program path as
    // argv[0] and ends with the null pointer that execv needs.
    std::vector<QByteArray> bytes;
    for (const QString &arg : args)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char *> argv{const_cast<char *>(VELTRANO_REPORT)};
    for (QByteArray &arg : bytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    // The timer starts before fork, so the time includes starting the process and waiting for it,
    // as a user would see it.
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child, standard output and standard error both go to /dev/null. If opening it
        // fails, the child keeps the parent's streams.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(VELTRANO_REPORT, argv.data());
        // Reached only when execv fails; status 127 makes the parent's check count the run as
        // failed.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    Run run;
    // wait4 reaps the child and fills usage with the child's own resources. A failed fork, a wait
    // error, a death by signal or any nonzero exit leaves run.ok false.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return run;
    run.ok = true;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    // On Linux ru_maxrss is in kibibytes, so dividing by 1024 gives MiB.
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

/// The generated statements: 500 to 5,000 trades spread over the files, every other one the
/// terminal's HTML statement, each with a seed of its own. Written where missing.
QStringList generate(const QString &folder, int files)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        // Odd indices get the HTML statement and even ones the semicolon file: csv for 0, htm for
        // 1.
        const bool html = i % 2;
        // The remainder is 0..4500, so trades stays in 500..5000. File 0 gets 500; file 1 gets 500
        // + 2654435761 % 4501 = 500 + 2518 = 3018.
        const long long trades = 500 + (i * 2654435761LL) % 4501;
        // Names are zero-padded to four digits, e.g. statement-0007.htm, so they sort in index
        // order up to 9999.
        const QString path = QStringLiteral("%1/statement-%2.%3")
                                 .arg(folder)
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(html ? QStringLiteral("htm") : QStringLiteral("csv"));
        // Files already there are kept whatever their content, so a second run on the same folder
        // skips the writing.
        if (!QFileInfo::exists(path)) {
            const std::uint64_t seed = 20261209 + std::uint64_t(i);
            // One failed write empties the whole list, which main reports as a folder it cannot
            // write into.
            if (!(html ? WriteHtmlStatement(path, trades, seed)
                       : WriteStatement(path, trades, seed)))
                return {};
        }
        paths.append(path);
    }
    return paths;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString folder = args.size() > 1 ? args[1] : QStringLiteral("/tmp/batch-bench");
    const int files = args.size() > 2 ? args[2].toInt() : 2000;
    // The batch writes its lines to a sibling file, the folder's path plus .jsonl, outside the
    // folder it reads.
    const QString output = folder + QStringLiteral(".jsonl");
    std::printf("%d statements in %s\n", files, qPrintable(folder));
    std::fflush(stdout);
    const QStringList paths = generate(folder, files);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "veltrano-batch-bench: cannot write into %s\n", qPrintable(folder));
        return 1;
    }
    qint64 bytes = 0, largest = 0;
    for (const QString &path : paths) {
        const qint64 size = QFileInfo(path).size();
        bytes += size;
        largest = std::max(largest, size);
    }
    std::printf("%.1f MiB in all, the largest file %.2f MiB\n", double(bytes) / 1048576.0,
                double(largest) / 1048576.0);

    // One process per file, one after the other, as a script would run the single report.
    double oneByOne = 0, largestPeak = 0, anyPeak = 0;
    for (const QString &path : paths) {
        const Run run = runReport(
            {QStringLiteral("--json"), QStringLiteral("--locale"), QStringLiteral("C"), path});
        if (!run.ok) {
            std::fprintf(stderr, "veltrano-batch-bench: the report failed on %s\n",
                         qPrintable(path));
            return 1;
        }
        oneByOne += run.seconds;
        anyPeak = std::max(anyPeak, run.peakMiB);
        // Only runs on files of the largest size count toward largestPeak; when several files
        // share that size, the highest of their peaks is kept.
        if (QFileInfo(path).size() == largest)
            largestPeak = std::max(largestPeak, run.peakMiB);
    }
    std::printf("veltrano-report --json once per file: %.2f s, peak %.1f MiB on the largest file "
                "(%.1f MiB at most on any)\n",
                oneByOne, largestPeak, anyPeak);

    // hardware_concurrency may return 0, hence at least 1. A single-core machine times only the
    // one-thread batch.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> threadCounts{1};
    if (cores > 1)
        threadCounts.push_back(cores);
    for (const int threads : threadCounts) {
        // The batch is given the folder itself rather than the list of paths, with the same C
        // locale as the single runs.
        const Run run = runReport({QStringLiteral("--batch"), output, QStringLiteral("--locale"),
                                   QStringLiteral("C"), QStringLiteral("--threads"),
                                   QString::number(threads), folder});
        if (!run.ok) {
            std::fprintf(stderr, "veltrano-batch-bench: the batch failed\n");
            return 1;
        }
        // The yardstick grows with the threads: a largest-file peak of 40 MiB with 8 threads gives
        // 2 × 40 × 8 = 640 MiB, and a printed factor below 1 stays under it.
        const double memoryLimit = 2 * largestPeak * threads;
        std::printf("--batch --threads %d: %.2f s, %.2f times the one-by-one time; peak %.1f MiB, "
                    "%.2f times 2 x the largest file's peak x %d threads (%.1f MiB)\n",
                    threads, run.seconds, run.seconds / oneByOne, run.peakMiB,
                    run.peakMiB / memoryLimit, threads, memoryLimit);
    }
    return 0;
}
