// dualfilter-render: runs audio files, or a demo of its own, through the
// DualFilter plug-in binary as a host would, and writes the results.
#include "BatchJob.h"
#include "Console.h"
#include "DemoJob.h"
#include "EffectSetup.h"
#include "FileJob.h"
#include "Interruption.h"
#include "ParameterListing.h"
#include "RenderOptions.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const auto parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    // No options exist yet to ask for quiet, so a parse failure is reported through a console
    // built with false.
    if (const auto* failure = std::get_if<Failure>(&parsed))
        return Console(false).fail(*failure);
    const auto& options = std::get<RenderOptions>(parsed);
    if (options.help || options.version) {
        std::fputs(options.help ? helpText() : versionText().c_str(), stdout);
        return 0;
    }
    const Console console(options.quiet);
    watchForInterruption();
    const auto pluginPath = options.plugin.value_or(defaultPluginPath(argc > 0 ? argv[0] : nullptr));
    // The order settles which mode runs when several are requested: listing beats batch inputs,
    // batch beats a single input, and the demo runs when none of them is given.
    const auto failure = options.list                  ? printListing(options, pluginPath)
                         : !options.batchInputs.empty() ? renderBatch(options, pluginPath, console)
                         : options.input               ? renderFile(options, pluginPath, console)
                                                       : renderDemo(options, pluginPath, console);
    // A failure during an interruption is reported with the interruption's message in front, and
    // the process then ends through dieOfInterruption. Without a failure the exit code stays 0,
    // even if an interruption was requested meanwhile.
    if (failure && interruptionRequested()) {
        console.fail({failure->code, interruptionMessage() + ": " + failure->message});
        dieOfInterruption();
    }
    return failure ? console.fail(*failure) : 0;
}
