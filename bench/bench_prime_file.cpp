// The prime file with the primes up to 10^9 (50 847 534 primes, about 0.5 GB
// of text), each run beside its plain counterpart on the same file system:
// the save beside plain write() calls of the same bytes followed by
// fdatasync() and a rename; the load (with its check against the sieve, into
// a fresh list each time, as the program loads) beside a plain read and a
// straightforward std::from_chars parse into a vector of 64-bit numbers, in
// two forms:
// - PlainReadFreshVector: a new vector each time, grown by push_back from
//   empty: its 512 MiB of storage after the last doubling, and the copies
//   before it, are faulted in again at every load, which is most of its time;
// - PlainReadReusedVector: one vector, allocated and touched once before the
//   timing and emptied (its storage kept) before each load: the read and the
//   parse alone, the fairer peer of the load.
// The file cache is warm; each load fills fresh memory. Wall time and the process's CPU time are both
// reported. The peak resident size while loading is reported beside the
// list's own size (its memoryBytes()).
//
// ZV_BENCH_DIR chooses the folder of the files (default: the current folder).
#include "bench_memory.h"
#include "prime_file.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <primesieve.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const QByteArray label = "Nombre de Nombres Premiers";
constexpr std::uint64_t bound = 1'000'000'000;

std::string folder()
{
    const char* dir = std::getenv("ZV_BENCH_DIR");
    return dir != nullptr ? dir : ".";
}

std::string savedPath()
{
    return folder() + "/bench_prime_file_saved.txt";
}

std::string plainPath()
{
    return folder() + "/bench_prime_file_plain.txt";
}

const engines::PrimeList& primes()
{
    static const engines::PrimeList list = [] {
        engines::PrimeList l;
        l.clear();
        for (const std::uint64_t p : engines::PrimeSeed)
            l.push_back(p);
        std::atomic<bool> stop{false};
        engines::NbresPremCalc(l, bound, stop, std::nullopt, std::uint64_t{16} << 30);
        return l;
    }();
    return list;
}

// The file's bytes, as the writer makes them, for the plain writer to write.
const std::string& fileBytes()
{
    static const std::string bytes = [] {
        std::string text = label.toStdString() + " : " + std::to_string(primes().size()) + "\n";
        char digits[24];
        std::uint64_t index = 0;
        for (const std::uint64_t p : primes()) {
            if (index != 0)
                text += index % 10 == 0 ? '\n' : '\t';
            text.append(digits, std::to_chars(digits, digits + sizeof digits, p).ptr);
            ++index;
        }
        text += '\n';
        return text;
    }();
    return bytes;
}

void BM_SavePrimeFile(benchmark::State& state)
{
    const QString path = QString::fromStdString(savedPath());
    // Made before the timing: the first use computes the list.
    const engines::PrimeList& list = primes();
    PrimeFile::Progress progress;
    for (auto _ : state) {
        if (!PrimeFile::write(path, list, 10, label, progress))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}

void BM_SavePlainWriteFdatasyncRename(benchmark::State& state)
{
    const std::string& bytes = fileBytes();
    const std::string target = plainPath();
    const std::string temporary = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (fd >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 1 << 20));
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (fd < 0 || done != bytes.size() || ::fdatasync(fd) != 0 || ::close(fd) != 0
            || std::rename(temporary.c_str(), target.c_str()) != 0)
            state.SkipWithError("plain save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LoadPrimeFile(benchmark::State& state)
{
    const QString path = QString::fromStdString(savedPath());
    PrimeFile::Progress progress;
    {
        PrimeFile::Progress warm;
        PrimeFile::write(path, primes(), 10, label, warm);
    }
    long peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const long before = statusKiB("VmRSS:");
        state.ResumeTiming();
        PrimeFile::ReadResult result = PrimeFile::read(path, progress);
        if (result.outcome != PrimeFile::ReadOutcome::Valid || result.primes.size() != primes().size())
            state.SkipWithError("load failed");
        state.PauseTiming();
        peakAbove = std::max(peakAbove, statusKiB("VmHWM:") - before);
        engines::PrimeList().swap(result.primes);
        // What the list held goes back to the system, so that the next load
        // fills fresh memory as a program's first load does, whatever the
        // allocator kept.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["list_MiB"] = static_cast<double>(primes().memoryBytes()) / (1 << 20);
    state.counters["peak_growth_MiB"] = static_cast<double>(peakAbove) / 1024.0;
}

void BM_CountPrimesOneThread(benchmark::State& state)
{
    primesieve::set_num_threads(1);
    std::uint64_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = primesieve::count_primes(0, bound));
    if (count != primes().size())
        state.SkipWithError("count differs");
}

// Appends the numbers of the plain file to `numbers`: a plain read() in
// pieces of a megabyte and std::from_chars on every whole field, the header
// line skipped. False when the file could not be read.
bool plainRead(const std::string& path, std::vector<std::uint64_t>& numbers)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<char> buffer(1 << 20);
    std::string carry;
    bool header = true;
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
        carry.append(buffer.data(), static_cast<std::size_t>(n));
        const char* p = carry.data();
        const char* end = carry.data() + carry.size();
        if (header) {
            const char* eol = static_cast<const char*>(std::memchr(p, '\n', carry.size()));
            if (eol == nullptr)
                continue;
            p = eol + 1;
            header = false;
        }
        // Whole numbers only: a number cut by the end of the buffer waits for the next read.
        const char* last = end;
        while (last > p && last[-1] != '\t' && last[-1] != '\n')
            --last;
        while (p < last) {
            std::uint64_t v = 0;
            const auto parsed = std::from_chars(p, last, v);
            numbers.push_back(v);
            p = parsed.ptr + 1;
        }
        carry.erase(0, static_cast<std::size_t>(p - carry.data()));
    }
    ::close(fd);
    return n == 0;
}

// The plain file, written once for both plain loads.
const std::string& plainFile()
{
    static const std::string path = [] {
        const std::string p = plainPath();
        std::ofstream out(p, std::ios::binary);
        out.write(fileBytes().data(), static_cast<std::streamsize>(fileBytes().size()));
        return p;
    }();
    return path;
}

void BM_LoadPlainReadFreshVector(benchmark::State& state)
{
    const std::string& path = plainFile();
    for (auto _ : state) {
        std::vector<std::uint64_t> numbers;
        if (!plainRead(path, numbers) || numbers.size() != primes().size())
            state.SkipWithError("plain load failed");
        benchmark::DoNotOptimize(numbers.data());
    }
}

void BM_LoadPlainReadReusedVector(benchmark::State& state)
{
    const std::string& path = plainFile();
    // Room for every number, its pages touched before the timing: no load
    // below allocates or faults in a page of it.
    std::vector<std::uint64_t> numbers(primes().size(), 1);
    for (auto _ : state) {
        numbers.clear();
        if (!plainRead(path, numbers) || numbers.size() != primes().size())
            state.SkipWithError("plain load failed");
        benchmark::DoNotOptimize(numbers.data());
    }
}

} // namespace

BENCHMARK(BM_SavePrimeFile)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_SavePlainWriteFdatasyncRename)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadPrimeFile)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_CountPrimesOneThread)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadPlainReadFreshVector)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadPlainReadReusedVector)->Unit(benchmark::kMillisecond)->Iterations(3)
    ->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
