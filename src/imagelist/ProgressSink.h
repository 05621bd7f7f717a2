#pragma once

#include <string>

namespace lumigraf::imagelist {

// The labels long commands of the image list show.
inline constexpr const char* kLoadingLabel = "Images loading,please wait...";
inline constexpr const char* kUpdatingLabel = "Images updating, please wait...";
inline constexpr const char* kIdleLabel = "Current Progress :";

// How far a long command has come, as its progress label shows it: "12 of 41".
inline std::string progressCount(int value, int maximum) {
    return std::to_string(value) + " of " + std::to_string(maximum);
}

// Where a long command reports its progress and learns that the user cancelled it:
// the progress dialog in the program, a plain recorder in tests. The command calls
// start once, step before each item, cancelled before each further item, finish once.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Shows the label and a gauge from 0 to maximum at 0; clears an earlier cancel.
    virtual void start(const std::string& label, int maximum) = 0;
    // Sets the gauge and lets the user interface run (Cancel, repaint).
    virtual void step(int value) = 0;
    virtual bool cancelled() const = 0;
    // Puts the label back to kIdleLabel and closes.
    virtual void finish() = 0;
};

// For commands run where nobody watches.
class NoProgress : public ProgressSink {
public:
    void start(const std::string&, int) override {}
    void step(int) override {}
    bool cancelled() const override { return false; }
    void finish() override {}
};

} // namespace lumigraf::imagelist
