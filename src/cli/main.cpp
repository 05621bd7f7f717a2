/*
 * Starts the program: the first word picks a command from one table, and the remaining words are
 * handed to that command's function. The same table feeds the list of commands in the general
 * usage and the text each command prints for --help. The commands report by return value or by
 * exception, and main turns exceptions into a message on standard error and an exit status. Help
 * that was asked for goes to standard output and counts as success, while usage shown because of a
 * mistake goes to standard error with kBadUsage.
 */
#include "Command.h"
#include "WriteOptionArgs.h"

#include <cstring>
#include <iostream>
#include <string>

namespace lumigraf::cli {

// The table is built on the first call and the same one is returned after that, so the reference
// stays good while the program runs. The help strings are static and come before the table because
// it is given their c_str() pointers: as plain locals they would be gone when the function
// returned, and the pointers would dangle.
const std::vector<Command>& allCommands() {
    // The option lines come from kWriteOptionsHelp, so they are edited in one place, next to the
    // code that parses them. The pointer is set from a string literal, which needs no code at
    // startup, so it is ready whenever this first runs.
    static const std::string convertHelp =
        std::string("Usage: lumigraf-cli convert IN OUT [options]\n"
                    "\n"
                    "Writes the picture IN as OUT, in the format OUT's extension names\n"
                    "(jpg, png, bmp, gif, tif, webp, avif). Without options the output is\n"
                    "lossless true colour where the format allows it. A JPEG output keeps the\n"
                    "source's EXIF data. An animated GIF written as GIF keeps its frames.\n"
                    "\n"
                    "Options:\n") +
        kWriteOptionsHelp;
    // Batch spells out its options instead of adding kWriteOptionsHelp, because the two texts
    // differ. Here WebP quality defaults to 90 and AVIF to 80, bit depths are listed per format,
    // and --dither takes only stucki. An edit to the shared text does not reach this one, so an
    // option that both commands take must be described twice.
    static const std::string batchHelp = std::string(
        "Usage: lumigraf-cli batch DESIGN [options] INPUT...\n"
        "\n"
        "Applies the layers of DESIGN (a JSON design or a .WTL template) to every\n"
        "picture and writes the results. An INPUT folder adds its pictures as Add\n"
        "Folder does (no sub-folders, picture extensions only, in name order as a file\n"
        "manager lists them); a picture named twice is taken once. A rename layer in\n"
        "the design names the outputs; else they keep their names.\n"
        "\n"
        "Options:\n"
        "  --to DIR           write into DIR (made when only its last level is missing);\n"
        "                     by default each output goes next to its source\n"
        "  --format F         keep, jpg (default), bmp, tga, gif, tif, pcx, png, ico,\n"
        "                     webp or avif; keep writes each picture in its own format\n"
        "                     with its own settings\n"
        "  --quality N        jpg: 1 to 100 (default 100); webp: 1 to 100 (default 90);\n"
        "                     avif: 1 to 100 (default 80)\n"
        "  --lossless         webp: lossless compression (--quality is then unused)\n"
        "  --bits B           bmp: 1, 4, 8, 24 (default); tga, tif: 1, 8, 24 (default);\n"
        "                     gif: 1, 4, 8 (default); ico: 4, 8 (default), 24\n"
        "  --dither stucki    bmp with --bits 1: Stucki error diffusion\n"
        "  --compression C    tif: none (default), lzw, jpeg or zip\n"
        "  --rle              tga: run-length compression\n"
        "  --icon-size N      ico: 16, 32 (default) or 64\n"
        "  --transparent RRGGBB  gif (from one-frame GIF sources), ico: the colour\n"
        "                     made see-through\n"
        "  --gif-palette P    animated GIFs written as GIF: adapt (default), optimize\n"
        "                     or jitter\n"
        "  --overwrite M      ask (default): ask on standard input before replacing a\n"
        "                     file, with the answers o (OK), y (Yes to all), n (No) and\n"
        "                     c (Cancel), no answer counting as No; all: replace\n"
        "                     without asking; none: never replace\n"
        "  --jobs N           pictures worked on at once (default: the number of\n"
        "                     cores); the files written are the same for every N\n"
        "  --memory MB        memory the pictures being worked on may take together\n"
        "                     (default: half of what the system has free); a picture\n"
        "                     waits for room, and one that fits alone is always made\n"
        "  --shard K/N        make only slice K (0 to N-1) of N equal slices of the\n"
        "                     pictures, in the order the run takes them, numbering\n"
        "                     them where they stand in the whole list: N machines\n"
        "                     with K = 0 ... N-1 write the files one run writes (a\n"
        "                     picture that cannot be read still counts in the\n"
        "                     slices after it); a slice whose output would replace\n"
        "                     a picture of another slice is refused\n"
        "  --jpeg-lossless-outside M\n"
        "                     auto (default): a JPEG written as JPEG at the quality it\n"
        "                     was saved with (keep, or jpg at that --quality for a\n"
        "                     4:2:0 or grey source) whose design only draws text and\n"
        "                     pictures is marked block by block: every MCU (8 x 8 to\n"
        "                     16 x 16 pixels) the marks do not touch is written back\n"
        "                     exactly as it was, so nothing outside the marks loses\n"
        "                     quality, and the picture is never decoded whole; off:\n"
        "                     every picture is decoded and encoded\n"
        "  --                 every word after it is a design, picture or folder\n"
        "\n"
        "Pictures may have up to 65535 pixels per side and 268 megapixels in all.\n"
        "Every picture is marked from its source as it was when the run started: an\n"
        "output that would replace a picture of the run not yet marked waits until that\n"
        "one is, and is not written if the run stops before it. Files are replaced only\n"
        "once the new one is complete. Ctrl-C (or SIGTERM) stops at once: the pictures\n"
        "being written are finished, a picture being made is dropped, and the summary\n"
        "says the run was stopped. A logo, texture or pattern file the design draws\n"
        "with must load, or nothing is written. A damaged picture (a JPEG whose data\n"
        "the decoder had to work around) is written from what could be decoded, named\n"
        "in the summary, and never written over its own file. Exit status: 0 every\n"
        "picture written or declined, 1 some failed or were damaged, a file of the\n"
        "design cannot be used or the run was interrupted, 2 bad usage or a refused\n"
        "run.\n");
    // Each entry gives the name typed on the command line, the one-line summary, the full help and
    // the function to run. Adding an entry is enough for the command to be found, listed and given
    // --help. The order here is the order printUsage shows. Names must differ, as main stops at
    // the first match, and must stay within ten characters for printUsage.
    static const std::vector<Command> commands = {
        {"info", "print the size, format and EXIF data of pictures as JSON",
         "Usage: lumigraf-cli info FILE...\n"
         "\n"
         "Prints one JSON object per file, one per line: path, format, width, height,\n"
         "bits (per pixel, as stored), frames, and \"exif\" with the EXIF values under\n"
         "their tag names (values the picture does not carry are left out; DateTime is\n"
         "the picture's date as yyyy-mm-dd hh:mm:ss, the file's creation time when the\n"
         "picture has none).\n",
         runInfo},
        {"convert", "write a picture in another format", convertHelp.c_str(), runConvert},
        {"render", "apply a watermark design to one picture",
         "Usage: lumigraf-cli render DESIGN IN OUT [--preview] [--draft]\n"
         "\n"
         "Applies the layers of DESIGN (a JSON design or a .WTL template) to the\n"
         "picture IN as a batch run does (turned upright as its EXIF orientation says,\n"
         "full size, crop layers cutting) and writes the result as OUT, in the format\n"
         "its extension names, losslessly where the format allows (JPEG at quality\n"
         "100).\n"
         "\n"
         "Options:\n"
         "  --preview  render as the editor's preview does instead: a picture above\n"
         "             800 x 600 is reduced so that its longer side is 800 pixels,\n"
         "             lengths are scaled alike, and crop layers do not cut\n"
         "  --draft    the faster, rougher drawing used while the mouse is held\n",
         runRender},
        {"template", "show a watermark template as JSON, or make one from JSON",
         "Usage: lumigraf-cli template dump FILE.WTL\n"
         "       lumigraf-cli template build DESIGN.json FILE.WTL\n"
         "\n"
         "dump prints the layers of a template (or of a JSON design) as a JSON design,\n"
         "with \"paths\": \"as stored\": its file names stay exactly as the template\n"
         "holds them. A template holding values outside what the editor's controls\n"
         "allow is shown whole, each such value named on standard error; render,\n"
         "batch and build refuse it.\n"
         "build writes the layers of a JSON design (or of a template) as a template;\n"
         "the file is replaced only once the whole template is written. A dump built\n"
         "again gives the same bytes.\n"
         "\n"
         "A JSON design is {\"layers\": [{\"kind\": \"text\", ...}, ...]} with the kinds\n"
         "text, image, frame, crop, resize and rename, layer 0 drawn first. The other\n"
         "keys are the layer's fields by name (a dump shows every one); a key left out\n"
         "keeps a new layer's value. Flags are true or false, colours an integer with\n"
         "red in the low byte or \"#RRGGBB\". Relative file names are taken from the\n"
         "design's folder (Windows paths such as C:\\... never are). Text and image\n"
         "layers take \"Anchor\" (Center, Up, RightUp, Right, RightDown, Down,\n"
         "LeftDown, Left or LeftUp: the mark is put flush with that edge or corner of\n"
         "each picture, by its size there) and \"Margin\" (0..0.5 of the picture's\n"
         "shorter side kept from those edges). A template cannot hold a layer that is\n"
         "switched off (\"Enabled\": false), an anchor or margin, or a resize by\n"
         "WidthPercent/HeightPercent; build refuses them. Template paths into an\n"
         "Example, Texture or pattern folder are read as paths into this program's\n"
         "folder.\n",
         runTemplate},
        {"batch", "apply a watermark design to many pictures", batchHelp.c_str(), runBatch},
    };
    return commands;
}

} // namespace lumigraf::cli

namespace {

using namespace lumigraf::cli;

// The stream is the caller's choice, since the same text serves as an answer and as a complaint.
void printUsage(std::ostream& out) {
    out << "Usage: lumigraf-cli COMMAND [ARGS...]\n\nCommands:\n";
    for (const Command& command : allCommands()) {
        // Pads the name to ten columns so that the summaries line up: "info" gets 6 spaces,
        // "template" gets 2. The subtraction is unsigned, so a name longer than ten characters
        // would wrap round to a huge count and make the string constructor throw. A name of
        // exactly ten would touch its summary.
        out << "  " << command.name << std::string(10 - std::strlen(command.name), ' ')
            << command.summary << '\n';
    }
    // The statuses named here are the ones main returns as kSuccess, kWorkFailed and kBadUsage, so
    // the text has to follow those constants.
    out << "\nRun 'lumigraf-cli COMMAND --help' for the command's options.\n"
        << "Exit status: 0 success, 1 some work failed, 2 bad usage.\n";
}

// Looks at every word after the command's name, so help is found after other arguments too:
// "render a.json --help" prints the help and does not complain about missing files.
bool wantsHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Skips argv[0], the program's own name. With no arguments the two ends meet and the list is
    // empty.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printUsage(std::cerr);
        return kBadUsage;
    }
    // Copied, not referenced: the erase on the next line moves the other words down, and a
    // reference would then show the wrong word or none. The name is still needed for the messages
    // further down.
    const std::string name = args.front();
    args.erase(args.begin());
    // These are tested before the table is searched, so a command named "help" could never be
    // reached. The bare word "help" works only in this first place; after a command's name it is
    // an ordinary argument.
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(std::cout);
        return kSuccess;
    }
    for (const Command& command : allCommands()) {
        if (name != command.name) {
            continue;
        }
        // Has to come before run: the commands do not handle --help themselves, and runRender, for
        // one, would throw it back as an unknown option.
        if (wantsHelp(args)) {
            std::cout << command.help;
            return kSuccess;
        }
        try {
            // The command's own return value becomes the exit status, so a command may also print
            // its errors itself and return kWorkFailed, as runRender does for an Error.
            return command.run(args);
        } catch (const UsageError& e) {
            std::cerr << "lumigraf-cli " << name << ": " << e.what() << "\n"
                      << "Run 'lumigraf-cli " << name << " --help' for usage.\n";
            return kBadUsage;
        } catch (const std::exception& e) {
            std::cerr << "lumigraf-cli " << name << ": " << e.what() << '\n';
            return kWorkFailed;
        }
    }
    // Reached only when no name matched, as every path inside a matching entry returns. Names are
    // compared exactly, so "Render" ends here too.
    std::cerr << "lumigraf-cli: unknown command \"" << name << "\"\n";
    printUsage(std::cerr);
    return kBadUsage;
}
