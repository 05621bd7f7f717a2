/*
 * Runs one design over a list of pictures named on the command line. parseArgs turns the words
 * into a BatchArgs, pictureList expands files and folders into one flat list, and runBatch cuts
 * that list to its slice, fills a BatchInputs and hands it to BatchRun with a BatchTerminal as
 * host. Bad words are thrown as UsageError before the run starts, while the fate of single
 * pictures comes back in a BatchResult, which printSummary prints and the exit status is drawn
 * from. The design's LayerStack stays in runBatch and is passed by pointer, so it has to outlive
 * the run.
 */
#include "BatchTerminal.h"
#include "Command.h"
#include "DesignArg.h"
#include "WriteOptionArgs.h"
#include "layers/DesignFile.h"
#include "layers/SimpleLayers.h"
#include "output/BatchRun.h"
#include "output/OutputNaming.h"
#include "output/PictureFiles.h"
#include "output/RenameRules.h"
#include "platform/Error.h"
#include "platform/text/FontEngine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>
#include <tuple>
#include <utility>

namespace lumigraf::cli {

namespace {

namespace fs = std::filesystem;

struct BatchArgs {
    std::string design;
    std::vector<std::string> inputs;
    std::optional<std::string> to;
    OutputSettings settings;
    OverwriteMode overwrite = OverwriteMode::Ask;
    // 0 stands for no --jobs: runBatch then takes the number of hardware threads. parseJobs never
    // returns 0, so the two cases can't be confused.
    int jobs = 0;
    std::size_t memory = 0; // bytes; 0 for the default
    // --shard K/N: this run makes slice K (from 0) of N.
    int shard = 0;
    // With 1 the slicing in runBatch is skipped and the whole list is run.
    int shards = 1;
    bool jpegBlocks = true; // --jpeg-lossless-outside auto (off: false)
};

// Compares with the names in outputFormats(), so a format added there is accepted here and listed
// in the message without a change to this code.
OutputFormat parseFormat(const std::string& value) {
    std::string names;
    for (const OutputFormatEntry& entry : outputFormats()) {
        if (value == entry.name) {
            return entry.format;
        }
        // The names are gathered while searching; when the throw is reached the loop has passed
        // every entry, so the list in the message is complete.
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    }
    throw UsageError("--format takes " + names + ", not \"" + value + "\"");
}

// from_chars takes no leading space or plus sign and stops at the first character that is no
// digit. Comparing its end with the end of the value therefore refuses "4x", which would otherwise
// pass as 4.
int parseJobs(const std::string& value) {
    int jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    if (error != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 256) {
        throw UsageError("--jobs takes a whole number from 1 to 256, not \"" + value + "\"");
    }
    return jobs;
}

// "K/N" with 0 <= K < N: the slice a machine takes of a batch spread over N.
std::pair<int, int> parseShard(const std::string& value) {
    const auto wrong = [&value] {
        return UsageError("--shard takes K/N, slice K (from 0) of N slices, not \"" + value + "\"");
    };
    // Only the first slash divides the value. In "1/2/3" the second number stops at the next
    // slash, short of the end, and the value is refused.
    const std::size_t slash = value.find('/');
    if (slash == std::string::npos) {
        throw wrong();
    }
    int shard = 0;
    int shards = 0;
    const char* begin = value.data();
    const char* middle = begin + slash;
    const char* end = begin + value.size();
    const auto first = std::from_chars(begin, middle, shard);
    const auto second = std::from_chars(middle + 1, end, shards);
    // Both numbers must fill their side of the slash, and K must stay below N: "3/4" gives {3, 4},
    // the last slice, while "4/4" and "/4" are refused.
    if (first.ec != std::errc() || first.ptr != middle || second.ec != std::errc() ||
        second.ptr != end || shards < 1 || shards > 100000 || shard < 0 || shard >= shards) {
        throw wrong();
    }
    return {shard, shards};
}

// Takes megabytes and returns bytes: "64" gives 64 << 20 = 67108864. The upper bound of 2^30
// megabytes keeps the shifted value at 2^50 or less, which a 64-bit size_t holds.
std::size_t parseMemory(const std::string& value) {
    std::size_t megabytes = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), megabytes);
    if (error != std::errc() || end != value.data() + value.size() || megabytes < 64 ||
        megabytes > (std::size_t(1) << 30)) {
        throw UsageError("--memory takes a number of megabytes, at least 64, not \"" + value +
                         "\"");
    }
    return megabytes << 20;
}

BatchArgs parseArgs(std::vector<std::string> words) {
    // After "--" every word is a design, picture or folder, even one that starts
    // with "-".
    std::vector<std::string> afterDashes;
    // The words after "--" are set aside before any option is looked for, so neither
    // takeWriteOptions nor the loop below can take one of them for an option. The "--" itself is
    // dropped.
    if (const auto dashes = std::find(words.begin(), words.end(), "--"); dashes != words.end()) {
        afterDashes.assign(dashes + 1, words.end());
        words.erase(dashes, words.end());
    }
    static const std::vector<std::string> kWriterOptions = {
        "--quality",     "--bits",      "--dither", "--compression",
        "--transparent", "--icon-size", "--rle",    "--lossless"};
    // Notes which writer options were typed, each once, so that applyWriteOptions can be told
    // which ones the user asked for. It has to be filled before takeWriteOptions, which takes
    // those words out of the list.
    std::vector<std::string> given; // without their dashes
    for (const std::string& word : words) {
        if (std::find(kWriterOptions.begin(), kWriterOptions.end(), word) != kWriterOptions.end() &&
            std::find(given.begin(), given.end(), word.substr(2)) == given.end()) {
            given.push_back(word.substr(2));
        }
    }
    const WriteOptions writer = takeWriteOptions(words);

    BatchArgs args;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Each option named here needs its own branch below: the closing else takes whatever is
        // left for --jobs.
        const bool takesValue = word == "--to" || word == "--format" || word == "--gif-palette" ||
                                word == "--overwrite" || word == "--jobs" || word == "--memory" ||
                                word == "--shard" || word == "--jpeg-lossless-outside";
        if (!takesValue) {
            // A lone "-" is not treated as an option; it goes on as a positional word.
            if (word.size() > 1 && word[0] == '-') {
                throw UsageError("unknown option \"" + word +
                                 "\" (a file whose name starts with \"-\" goes after \"--\")");
            }
            positional.push_back(word);
            continue;
        }
        if (i + 1 >= words.size()) {
            throw UsageError(word + " needs a value");
        }
        // Steps past the value so that the loop doesn't read it again as a word. The value is
        // taken as it stands, even when it begins with a dash.
        const std::string& value = words[++i];
        if (word == "--to") {
            args.to = value;
        } else if (word == "--format") {
            args.settings.format = parseFormat(value);
        } else if (word == "--gif-palette") {
            if (value == "adapt") {
                args.settings.gifAnimation = PaletteMethod::Adapt;
            } else if (value == "optimize") {
                args.settings.gifAnimation = PaletteMethod::Optimize;
            } else if (value == "jitter") {
                args.settings.gifAnimation = PaletteMethod::Jitter;
            } else {
                throw UsageError("--gif-palette takes adapt, optimize or jitter, not \"" + value +
                                 "\"");
            }
        } else if (word == "--overwrite") {
            if (value == "ask") {
                args.overwrite = OverwriteMode::Ask;
            } else if (value == "all") {
                args.overwrite = OverwriteMode::All;
            } else if (value == "none") {
                args.overwrite = OverwriteMode::None;
            } else {
                throw UsageError("--overwrite takes ask, all or none, not \"" + value + "\"");
            }
        } else if (word == "--memory") {
            args.memory = parseMemory(value);
        } else if (word == "--shard") {
            std::tie(args.shard, args.shards) = parseShard(value);
        } else if (word == "--jpeg-lossless-outside") {
            if (value != "auto" && value != "off") {
                throw UsageError("--jpeg-lossless-outside takes auto or off, not \"" + value +
                                 "\"");
            }
            args.jpegBlocks = value == "auto";
        } else {
            args.jobs = parseJobs(value);
        }
    }
    // Words from after "--" follow the other positional ones. The design is the first of the
    // joined list, so it may itself come from after "--" when nothing positional stands before it.
    positional.insert(positional.end(), afterDashes.begin(), afterDashes.end());
    if (positional.size() < 2) {
        throw UsageError("batch takes a design and at least one picture or folder");
    }
    args.design = positional.front();
    args.inputs.assign(positional.begin() + 1, positional.end());
    // Applied after the loop, when --format has been read wherever it stood among the words. An
    // Error from here is about the options given, so it is turned into a UsageError.
    try {
        applyWriteOptions(args.settings, writer, given);
    } catch (const Error& e) {
        throw UsageError(e.what());
    }
    return args;
}

// The picture list as Add Files and Add Folder make it.
std::vector<std::string> pictureList(const std::vector<std::string>& inputs) {
    std::vector<std::string> list;
    // One file named twice is marked once, whatever --jobs says.
    std::vector<std::pair<std::string, std::string>> repeated;
    // Inputs are taken in the order they were typed. A named file with an unaccepted extension is
    // left out with a note and the rest goes on, but a path that is missing or no regular file
    // ends the command.
    for (const std::string& input : inputs) {
        std::error_code error;
        // The error_code forms make a failed query count as false instead of throwing, so such a
        // path falls through to the messages below.
        if (fs::is_directory(input, error)) {
            addPictures(list, folderPictures(input), &repeated);
        } else if (fs::is_regular_file(input, error)) {
            if (acceptedPictureName(fileNameOf(input))) {
                addPictures(list, {input}, &repeated);
            } else {
                std::cerr << "lumigraf-cli batch: left out " << input
                          << ": its extension is not one of a picture\n";
            }
        } else if (fs::exists(input, error)) {
            // A FIFO or a device: reading it could wait for good.
            throw UsageError(input + ": not a regular file");
        } else {
            throw UsageError("\"" + input + "\" is neither a file nor a folder");
        }
    }
    // Repeats are told after all inputs have been gone through, each with the entry that was kept.
    for (const auto& [path, listed] : repeated) {
        std::cerr << "lumigraf-cli batch: left out " << path << ": the same file as " << listed
                  << ", taken once\n";
    }
    return list;
}

// The destination folder as the run will take it, or a message saying what is wrong
// with it: the run itself only says that the path cannot be used.
void checkDestination(const std::string& folder) {
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            throw UsageError("--to " + folder + ": not a folder");
        }
        return;
    }
    // Only the last level may be missing. For "a/b" the folder "a" must exist; a plain "out" has
    // an empty parent and passes, being relative to the current folder.
    const fs::path parent = fs::path(folder).lexically_normal().parent_path();
    if (!parent.empty() && !fs::is_directory(parent, error)) {
        throw UsageError("--to " + folder + ": the folder " + parent.string() +
                         " does not exist (only the last level of --to is made)");
    }
}

// Returns the first rename layer of the stack, or null when there is none. The pointer belongs to
// the stack and is good only as long as the stack is.
const TNameLayer* renameLayer(const LayerStack& stack) {
    for (const auto& layer : stack) {
        if (const auto* rename = dynamic_cast<const TNameLayer*>(layer.get())) {
            return rename;
        }
    }
    return nullptr;
}

// Prints one line of counts, leaving out the optional ones that are zero, and then the details
// picture by picture. The progress bar must be gone from standard output by then.
void printSummary(const BatchResult& result, bool interrupted) {
    // With 10 pictures and 7 reached, 3 are told as not reached. An interrupt that comes too late
    // to leave any out gets the separate wording below.
    const int notReached = result.total - result.reached;
    std::cout << result.total << (result.total == 1 ? " picture: " : " pictures: ")
              << result.written << " written, " << result.declined << " skipped (answered No), "
              << result.failed << " failed";
    if (result.clashes > 0) {
        std::cout << ", " << result.clashes << (result.clashes == 1 ? " output" : " outputs")
                  << " replacing another of this run (same name)";
    }
    if (result.warnings > 0) {
        std::cout << ", " << result.warnings << " with warnings";
    }
    if (result.damaged > 0) {
        std::cout << ", " << result.damaged << " from damaged pictures";
    }
    if (notReached > 0) {
        std::cout << ", " << notReached << " not reached ("
                  << (interrupted ? "stopped by an interrupt" : "cancelled") << ")";
    } else if (interrupted) {
        std::cout << ", stopped by an interrupt after the last picture";
    }
    std::cout << '\n';
    for (const PictureReport& report : result.reports) {
        if (report.status == PictureStatus::Failed) {
            std::cout << "  failed: " << report.reason << '\n';
        }
        // duplicateOf holds a picture's index, not a position in the reports, so the earlier
        // report is looked up by its index field. If it isn't there, the line says "an earlier
        // picture" instead of its path.
        if (report.duplicateOf >= 0 && report.status == PictureStatus::Written) {
            const auto earlier =
                std::find_if(result.reports.begin(), result.reports.end(),
                             [&](const PictureReport& r) { return r.index == report.duplicateOf; });
            std::cout << "  same name: " << report.outputPath << " from " << report.sourcePath
                      << " replaces the output of "
                      << (earlier == result.reports.end() ? std::string("an earlier picture")
                                                          : earlier->sourcePath)
                      << '\n';
        }
        // Warnings are listed for written pictures only; a failed one has its reason above.
        if (report.status == PictureStatus::Written) {
            for (const std::string& warning : report.warnings) {
                std::cout << "  warning: " << report.sourcePath << ": " << warning << '\n';
            }
        }
    }
}

} // namespace

int runBatch(const std::vector<std::string>& words) {
    BatchArgs args = parseArgs(words);
    LayerStack stack;
    // Other load errors become a UsageError, so a design that can't be read ends with the bad
    // usage status rather than as failed work.
    try {
        stack = loadDesignArg(args.design, LayerFiles::Require);
    } catch (const LayerFileError&) {
        throw; // a sound design whose logo, texture or pattern is unusable: work failed
    } catch (const Error& e) {
        throw UsageError(e.what());
    }
    BatchInputs inputs;
    inputs.pictures = pictureList(args.inputs);
    if (inputs.pictures.empty()) {
        throw UsageError("no pictures among the inputs");
    }
    if (args.shards > 1) {
        // Slices follow one another in the list as the run orders it, so every
        // machine cuts the same list the same way, and a slice's pictures are
        // numbered where they stand in it.
        const std::size_t total = inputs.pictures.size();
        // Multiplying before dividing makes each slice end where the next begins, with no picture
        // lost or taken twice. Ten pictures in 3 slices give 0 to 3, 3 to 6 and 6 to 10, ends
        // excluded. With fewer pictures than slices some come out empty: 2 in 3 slices leave slice
        // 0 with none.
        const std::size_t first = total * std::size_t(args.shard) / std::size_t(args.shards);
        const std::size_t last = total * std::size_t(args.shard + 1) / std::size_t(args.shards);
        // The other slices are copied out first, since the assignment below replaces the list they
        // are taken from.
        inputs.otherSlices.assign(inputs.pictures.begin(), inputs.pictures.begin() + first);
        inputs.otherSlices.insert(inputs.otherSlices.end(), inputs.pictures.begin() + last,
                                  inputs.pictures.end());
        // Built as a new vector and then moved in, because assign() may not be given iterators
        // into the vector it changes.
        inputs.pictures = std::vector<std::string>(inputs.pictures.begin() + first,
                                                   inputs.pictures.begin() + last);
        inputs.firstRow = first;
        if (inputs.pictures.empty()) {
            std::cout << "slice " << args.shard << "/" << args.shards << " of " << total
                      << " pictures is empty: nothing to do\n";
            return kSuccess;
        }
    }
    inputs.stack = &stack;
    if (args.to) {
        inputs.destination = Destination::ToFolder;
        inputs.folder = *args.to;
    }
    if (args.to) {
        checkDestination(*args.to);
    }
    // Without a rename layer inputs.rename is left as it was made.
    if (const TNameLayer* rename = renameLayer(stack)) {
        // Numbered as the image list would hold them: a file that cannot be read
        // takes no number.
        RenameRules rules;
        rules.loadLayer(*rename);
        inputs.rename = rules;
    }
    inputs.memoryBudget = args.memory;
    inputs.jpegBlocks = args.jpegBlocks;
    // hardware_concurrency() may return 0 when the number is not known; the maximum turns that
    // into one job.
    inputs.jobs = args.jobs > 0
                      ? args.jobs
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    FontEngineSession fonts;
    BatchTerminal terminal(args.settings, args.overwrite);
    // The terminal gets its copy of the list before inputs is moved into the run. It is the
    // slice's list, in which pictureStarted looks up the index it is given.
    terminal.setPictures(inputs.pictures);
    const BatchResult result = BatchRun(std::move(inputs), terminal).run();
    // A refused run has no counts worth printing, so the summary is skipped.
    if (result.refused) {
        return kBadUsage;
    }
    terminal.finish();
    printSummary(result, terminal.interrupted());
    // Pictures skipped by a No don't count against the run. A damaged source does, even if its
    // output was written, and so does an interrupt after the last picture.
    return result.failed > 0 || result.damaged > 0 || terminal.interrupted() ? kWorkFailed
                                                                             : kSuccess;
}

} // namespace lumigraf::cli
