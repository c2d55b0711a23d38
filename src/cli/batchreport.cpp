// The batch report: the files found, read and computed by a pool of threads, written in order.
#include "batchreport.h"

#include "formats/statementimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A file to read as the search found it.
struct Candidate {
    QString path;       ///< as the line names it
    std::string order;  ///< the path's UTF-8 bytes, by which the lines are sorted
    bool named = false; ///< given on the command line rather than found in a folder
    QString error;      ///< a folder that could not be searched
};

/// Adds the files of `folder` and of its subfolders. Names starting with a dot (hidden files and
/// folders) are left out, and linked folders are not entered, so no link leads in a circle.
void searchFolder(const QString &folder, std::vector<Candidate> &found)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        if (!entry.isDir()) {
            found.push_back({path, path.toStdString(), false, QString()});
        } else if (!entry.isSymLink()) {
            if (entry.isReadable() && entry.isExecutable())
                searchFolder(path, found);
            else
                found.push_back({path, path.toStdString(), false,
                                 QCoreApplication::translate(
                                     "BatchReport", "папку нельзя прочитать, её файлы пропущены")});
        }
    }
}

/// The files to read under `paths`, sorted by path, each file once (by its real path), without
/// the file `output` being written.
std::vector<Candidate> findFiles(const QStringList &paths, const QString &output)
{
    std::vector<Candidate> found;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            searchFolder(QDir(path).path(), found);
        else
            found.push_back({path, path.toStdString(), true, QString()});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate &a, const Candidate &b) { return a.order < b.order; });
    const QString outputFile =
        output == QLatin1String("-") ? QString() : QFileInfo(output).canonicalFilePath();
    std::set<QString> seen;
    std::vector<Candidate> files;
    for (Candidate &candidate : found) {
        const QString real = QFileInfo(candidate.path).canonicalFilePath();
        if (!real.isEmpty() && (real == outputFile || !seen.insert(real).second))
            continue;
        files.push_back(std::move(candidate));
    }
    return files;
}

enum class Outcome { Pending, Statement, Error, Skipped };

/// What reading one file gave: its line (empty for a skipped file) and the import's notes.
struct FileResult {
    Outcome outcome = Outcome::Pending;
    std::string line;
    QStringList notes;
};

/// Reads one file and computes its line, all on the calling thread.
FileResult readFile(const Candidate &file, const ReportOptions &options)
{
    FileResult result;
    if (!file.error.isEmpty()) {
        WriteErrorLine(result.line, file.path, file.error);
        result.outcome = Outcome::Error;
        return result;
    }
    try {
        const ImportResult imported = ImportStatement(file.path);
        if (!imported.table) {
            // A folder holds other files besides statements: those are no concern of the
            // batch. A file named on the command line was meant to be one.
            if (imported.notStatement && !file.named) {
                result.outcome = Outcome::Skipped;
                return result;
            }
            WriteErrorLine(result.line, file.path, imported.error);
            result.outcome = Outcome::Error;
            return result;
        }
        result.notes = imported.notes;
        result.outcome = WriteReportLine(result.line, file.path, imported, options)
                             ? Outcome::Statement
                             : Outcome::Error;
    } catch (const std::bad_alloc &) {
        result.line.clear();
        WriteErrorLine(result.line, file.path,
                       QCoreApplication::translate("BatchReport", "не хватило памяти"));
        result.outcome = Outcome::Error;
    }
    return result;
}

/// The counts shown while the batch runs and at its end.
struct Counts {
    size_t done = 0;
    size_t statements = 0;
    size_t errors = 0;
    size_t skipped = 0;

    void add(Outcome outcome)
    {
        ++done;
        statements += outcome == Outcome::Statement;
        errors += outcome == Outcome::Error;
        skipped += outcome == Outcome::Skipped;
    }
};

void printProgress(const Counts &counts, size_t total)
{
    std::fprintf(stderr, "\r\x1b[Kveltrano-report: %zu/%zu files, %zu not read", counts.done, total,
                 counts.errors);
    std::fflush(stderr);
}

} // namespace

int RunBatchReport(const BatchOptions &options)
{
    const bool toStdout = options.output == QLatin1String("-");
    FILE *out = toStdout ? stdout : std::fopen(QFile::encodeName(options.output).constData(), "wb");
    if (!out) {
        std::fprintf(stderr, "veltrano-report: cannot write %s: %s\n",
                     options.output.toLocal8Bit().constData(), std::strerror(errno));
        return 2;
    }
    const std::vector<Candidate> files = findFiles(options.paths, options.output);
    const size_t total = files.size();
    ReportOptions reportOptions = options.report;
    // Each statement is read and computed on one thread: the files are what runs in parallel.
    reportOptions.sectionsOnCallingThread = true;

    // A file is taken only while its line is at most kAhead lines after the next one to write:
    // a slow file holds the others back a little instead of letting finished lines pile up, so
    // the memory stays that of the statements being read (and kAhead short lines).
    constexpr size_t kAhead = 1024;
    std::vector<FileResult> ring(std::min(kAhead, std::max<size_t>(total, 1)));
    std::mutex mutex;
    std::condition_variable finished, room;
    size_t next = 0;    // the next file to take
    size_t written = 0; // the next line to write
    bool stop = false;  // the output failed
    Counts counts;

    const auto work = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            room.wait(lock, [&] { return stop || next >= total || next < written + kAhead; });
            if (stop || next >= total)
                return;
            const size_t i = next++;
            lock.unlock();
            FileResult result = readFile(files[i], reportOptions);
            lock.lock();
            counts.add(result.outcome);
            ring[i % ring.size()] = std::move(result);
            finished.notify_one();
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::clamp<size_t>(options.threads > 0 ? size_t(options.threads) : cores,
                                              1, std::max<size_t>(total, 1));
    std::vector<std::thread> workers;
    for (size_t t = 0; t < threads && total > 0; ++t)
        workers.emplace_back(work);

    bool writeFailed = false;
    auto shown = std::chrono::steady_clock::time_point();
    std::unique_lock<std::mutex> lock(mutex);
    while (written < total) {
        FileResult &slot = ring[written % ring.size()];
        finished.wait_for(lock, std::chrono::milliseconds(200),
                          [&] { return slot.outcome != Outcome::Pending; });
        const auto now = std::chrono::steady_clock::now();
        if (options.progress && now - shown >= std::chrono::milliseconds(100)) {
            printProgress(counts, total);
            shown = now;
        }
        if (slot.outcome == Outcome::Pending)
            continue;
        const FileResult result = std::move(slot);
        slot = FileResult();
        ++written;
        lock.unlock();
        room.notify_all();
        if (options.progress && !result.notes.isEmpty())
            std::fputs("\r\x1b[K", stderr);
        const QByteArray path = files[written - 1].path.toLocal8Bit();
        for (const QString &note : result.notes)
            std::fprintf(stderr, "veltrano-report: %s: %s\n", path.constData(),
                         note.toLocal8Bit().constData());
        if (std::fwrite(result.line.data(), 1, result.line.size(), out) != result.line.size())
            writeFailed = true;
        lock.lock();
        if (writeFailed) {
            stop = true;
            room.notify_all();
            break;
        }
    }
    const Counts end = counts;
    lock.unlock();
    for (std::thread &worker : workers)
        worker.join();

    if (std::fflush(out) != 0 || std::ferror(out))
        writeFailed = true;
    if (!toStdout && std::fclose(out) != 0)
        writeFailed = true;
    if (options.progress)
        std::fputs("\r\x1b[K", stderr);
    if (writeFailed) {
        std::fprintf(stderr, "veltrano-report: cannot write %s: %s\n",
                     options.output.toLocal8Bit().constData(), std::strerror(errno));
        return 2;
    }
    std::fprintf(stderr, "veltrano-report: %zu read, %zu not read, %zu skipped (no statement)\n",
                 end.statements, end.errors, end.skipped);
    return end.errors ? 1 : 0;
}
