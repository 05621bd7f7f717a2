#pragma once

#include "BatchHost.h"
#include "OutputNaming.h"
#include "RenameRules.h"
#include "layers/Layer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumigraf {

struct BatchInputs {
    std::vector<std::string> pictures; // source paths, in list order
    const LayerStack* stack = nullptr;
    Destination destination = Destination::OriginalFolders;
    std::string folder; // the destination folder for Destination::ToFolder
    // With a rename layer in the stack, the new names come from one of these:
    // the rules, which number only the pictures that can be read (a file that
    // cannot be read is no picture of the list and takes no number), or the "New
    // Name" column of the rename preview, row i for picture i.
    std::optional<RenameRules> rename;
    std::vector<std::string> newNames;
    // The rules' row of the first picture: a slice of a longer list (one machine's
    // share of a batch) numbers its pictures where they stand in the whole list.
    std::size_t firstRow = 0;
    // The pictures of the other slices of such a batch, which other machines mark at
    // any moment: no output of this slice may replace one of them.
    std::vector<std::string> otherSlices;
    // Pictures composed and written at once; 1 makes one picture at a time.
    int jobs = 1;
    // Bytes the pictures being worked on may take together; 0 takes a share of the
    // memory the system has free. A picture that fits alone is always worked on.
    std::size_t memoryBudget = 0;
    // JPEGs written as JPEG at their own quality are marked block by block where
    // they can be: nothing outside the marks is encoded again.
    bool jpegBlocks = true;
};

struct BatchResult {
    bool refused = false;      // a check refused the run; nothing was written
    std::string refusal;       // its message
    bool RunCompleted = false; // the loop ran (also after a cancel)
    bool OpenFolderRequested = false;
    std::string DestinationFolder; // folder of the last output path computed
    int total = 0;
    int reached = 0; // pictures the loop reached
    int written = 0;
    int declined = 0; // No answers
    int failed = 0;
    int clashes = 0;        // outputs that replaced the output of an earlier picture of the run
    int warnings = 0;       // pictures whose output could not keep all of its source
    int damaged = 0;        // pictures written from a damaged source
    bool cancelled = false; // stopped early by a cancel or a Cancel answer
    std::vector<PictureReport> reports; // one per reached picture, list order
};

// Applies a layer stack to every picture of a list and writes the results in the
// chosen format and folder, asking before it replaces a file. Pictures are composed
// and encoded on `jobs` worker threads, while everything the person sees (progress,
// questions, reports) happens on the calling thread in list order; the files,
// their bytes and the questions do not depend on the number of jobs.
//
// Every picture is composed from its source as it was when the run started: an
// output that would replace the source of another picture of the run is held
// beside its target until that picture is done, and is given up when the run
// stops before it.
class BatchRun {
public:
    BatchRun(BatchInputs inputs, BatchHost& host);
    BatchResult run();

private:
    BatchInputs m_inputs;
    BatchHost& m_host;
};

// A slice's output that would replace a picture of another slice: what the refusal
// (and a picture failed for it) says.
std::string sliceClashMessage(const std::string& output, const std::string& source,
                              const std::string& other);

// Why a new name cannot be a file name in the output folder ("/" or NUL in it, empty,
// "." or ".."); empty when it can.
std::string unusableNameReason(const std::string& name);

} // namespace lumigraf
