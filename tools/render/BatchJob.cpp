/*
 * Renders many inputs with a pool of threads that share one atomic index. All output paths are
 * worked out and compared before any thread starts, so a name clash stops the batch with nothing
 * rendered. Each worker then claims an index, renders a single-file copy of the options and
 * updates the counters, while the calling thread redraws the progress line. The result is put
 * together from those counters after the threads are joined.
 */
#include "BatchJob.h"

#include "FileJob.h"
#include "Interruption.h"
#include "Platform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::filesystem::path outputFor(const std::filesystem::path& input, const RenderOptions& options)
{
    // The search resumes behind the inserted stem, so a stem that itself contains the placeholder
    // is not expanded again and the loop ends.
    if (options.outputPattern) {
        std::string name = *options.outputPattern;
        const std::string stem = input.stem().string();
        for (auto at = name.find(kNamePlaceholder); at != std::string::npos;
             at = name.find(kNamePlaceholder, at + stem.size()))
            name.replace(at, kNamePlaceholder.size(), stem);
        return name;
    }
    // Without a pattern, outputDirectory must be set: it is dereferenced unchecked below. The
    // input's own extension stays when no container is chosen.
    std::filesystem::path name = input.filename();
    if (options.container)
        name.replace_extension(extensionOf(*options.container));
    return *options.outputDirectory / name;
}

// "rendering 3 of 20 files done", redrawn on a terminal while the jobs run.
void showProgress(size_t done, size_t total)
{
    std::fprintf(stderr, "\rrendering: %zu of %zu files done ", done, total);
    std::fflush(stderr);
}

} // namespace

std::optional<Failure> renderBatch(const RenderOptions& options, const std::filesystem::path& pluginPath,
                                   const Console& console)
{
    const auto started = std::chrono::steady_clock::now();
    const size_t total = options.batchInputs.size();
    std::vector<std::filesystem::path> outputs;
    for (const auto& input : options.batchInputs) {
        outputs.push_back(outputFor(input, options));
        // Compares with the earlier outputs only, by normalised text: "out/a.wav" equals
        // "out/./a.wav", but links are not resolved. outputs and batchInputs share indices, which
        // is how the message finds the other input.
        const auto clash = std::find_if(outputs.begin(), outputs.end() - 1, [&](const std::filesystem::path& other) {
            return other.lexically_normal() == outputs.back().lexically_normal();
        });
        if (clash != outputs.end() - 1)
            return Failure{ExitCode::usage, options.batchInputs[static_cast<size_t>(clash - outputs.begin())].string() +
                                                " and " + input.string() + " would both be rendered into " +
                                                outputs.back().string()};
    }
    // No more threads than files: 3 inputs on 8 cores make 3 jobs. hardware_concurrency may answer
    // 0, hence the floor of 1.
    const size_t jobs = std::min<size_t>(
        total, options.jobs ? static_cast<size_t>(*options.jobs) : std::max(1u, std::thread::hardware_concurrency()));
    const bool drawProgress = jobs > 1 && console.showsProgress() && isTerminal(stderr);
    const Console jobConsole(options.quiet, jobs == 1, drawProgress);
    std::atomic<size_t> next{0}, done{0}, failed{0};
    std::mutex firstFailureLock;
    std::optional<ExitCode> firstFailure;

    auto work = [&] {
        // The atomic increment gives each index to one worker. An interruption is noticed before
        // the next file begins.
        for (size_t index = next++; index < total && !interruptionRequested(); index = next++) {
            RenderOptions single = options;
            single.batchInputs.clear();
            single.input = options.batchInputs[index];
            single.output = outputs[index];
            if (const auto failure = renderFile(single, pluginPath, jobConsole)) {
                // After an interruption the single failures stay unprinted but are still counted.
                if (!interruptionRequested())
                    jobConsole.fail(*failure);
                ++failed;
                // Keeps the code of whichever failure gets here first in time, not the one with
                // the lowest index.
                std::lock_guard<std::mutex> guard(firstFailureLock);
                if (!firstFailure)
                    firstFailure = failure->code;
            }
            ++done;
        }
    };
    std::vector<std::thread> workers;
    for (size_t i = 0; i < jobs; ++i)
        workers.emplace_back(work);
    while (drawProgress && done < total && !interruptionRequested()) {
        showProgress(done, total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (std::thread& worker : workers)
        worker.join();
    // Blanks the progress line with 40 spaces; "rendering: 3 of 20 files done " takes 30.
    if (drawProgress)
        std::fprintf(stderr, "\r%*s\r", 40, "");

    // done includes the failed files, so they are added back: with 20 files, 7 done and 2 of those
    // failed, 15 were not written.
    if (interruptionRequested())
        return Failure{ExitCode::failed, std::to_string(total - done + failed) + " of " + std::to_string(total) +
                                             " files not written"};
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (failed > 0)
        return Failure{*firstFailure, std::to_string(failed.load()) + " of " + std::to_string(total) + " files failed"};
    char summary[128];
    std::snprintf(summary, sizeof summary, "rendered %zu file%s, %zu at a time; took %.2f s", total,
                  total == 1 ? "" : "s", jobs, seconds);
    console.note(summary);
    return std::nullopt;
}
