#pragma once

#include "OutputSettings.h"

#include <string>
#include <vector>

namespace lumigraf {

// The four answers of the overwrite question.
enum class OverwriteAnswer { Ok, YesToAll, No, Cancel };

struct OverwriteQuestion {
    int index = 0;          // the picture's place in the list
    std::string outputPath; // the file that would be replaced
    std::string message;    // name (cut to 40 characters), line break, question
    std::string hint;       // the full name when the message shows it cut
    // Another picture of this run was written to the same path just before.
    int duplicateOf = -1;
    // The file is the source of this later picture of the run, not yet marked.
    int sourceOf = -1;
};

enum class PictureStatus {
    Written,
    Declined,  // No to the overwrite question
    Cancelled, // Cancel to the overwrite question
    Failed,
};

struct PictureReport {
    int index = 0;
    std::string sourcePath;
    std::string outputPath; // empty when the picture failed before it was named
    PictureStatus status = PictureStatus::Failed;
    std::string reason;   // why it failed
    int duplicateOf = -1; // a picture before it in this run wrote the same output path
    // What the output could not keep of the source (written in its own format).
    std::vector<std::string> warnings;
    // The source is damaged: its output shows only what could be decoded (also said
    // among the warnings). A damaged source is never written over.
    bool damaged = false;
};

// The side of a batch run that talks to the person: the output dialog implements
// it, and the command line. Every call comes from the thread that runs the batch,
// in list order.
class BatchHost {
public:
    virtual ~BatchHost() = default;

    // The dialog's options, read when the run starts (which fixes the target
    // extension) and again for every picture at the moment it is written.
    virtual OutputSettings outputSettings() = 0;
    // A refusal, shown with a single OK button.
    virtual void showMessage(const std::string& message) = 0;
    // Picture `index` becomes the current one: the gauge shows `reached` of `total`.
    virtual void pictureStarted(int index, int reached, int total) = 0;
    virtual OverwriteAnswer askOverwrite(const OverwriteQuestion& question) = 0;
    // A picture is finished; reports arrive in list order.
    virtual void pictureDone(const PictureReport& report) = 0;
    // The closing question; true for OK.
    virtual bool askOpenFolder(const std::string& message) = 0;
    // Polled between pictures: true stops the run before the next picture.
    virtual bool cancelRequested() = 0;
    // Polled while the run waits, with the run's lock held: true stops it at once (an
    // interrupt). What is being written is finished; a picture not yet decided is
    // dropped, however far it was made, and nothing new is started.
    virtual bool stopRequested() { return false; }
    // Called while the run waits for pictures being composed or written, about
    // twenty times a second: a window keeps its events flowing here.
    virtual void idle() {}
    // The run overwrote files after "Yes to all": the image list reloads its entries.
    virtual void refreshList() {}
    // The image list's selection is the single entry `index`.
    virtual void selectionChanged(int /*index*/) {}
};

} // namespace lumigraf
