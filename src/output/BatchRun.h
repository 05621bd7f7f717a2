#pragma once

#include "BatchHost.h"
#include "OutputNaming.h"
#include "layers/Layer.h"

#include <string>
#include <vector>

namespace lumigraf {

struct BatchInputs {
    std::vector<std::string> pictures; // source paths, in list order
    const LayerStack* stack = nullptr;
    Destination destination = Destination::OriginalFolders;
    std::string folder; // the destination folder for Destination::ToFolder
    // The "New Name" column of the rename preview, row i for picture i; used when
    // the stack holds a rename layer.
    std::vector<std::string> newNames;
    // Pictures composed and written at once; 1 makes one picture at a time.
    int jobs = 1;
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
    bool cancelled = false;             // stopped early by a cancel or a Cancel answer
    std::vector<PictureReport> reports; // one per reached picture, list order
};

// Applies a layer stack to every picture of a list and writes the results in the
// chosen format and folder, asking before it replaces a file. Pictures are composed
// and encoded on `jobs` worker threads, while everything the person sees (progress,
// questions, reports) happens on the calling thread in list order; the files,
// their bytes and the questions do not depend on the number of jobs.
class BatchRun {
public:
    BatchRun(BatchInputs inputs, BatchHost& host);
    BatchResult run();

private:
    BatchInputs m_inputs;
    BatchHost& m_host;
};

} // namespace lumigraf
