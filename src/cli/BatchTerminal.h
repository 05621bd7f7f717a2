#pragma once

#include "output/BatchHost.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace lumigraf::cli {

enum class OverwriteMode { Ask, All, None };

// The batch run's host on a terminal: a progress bar with the count, the current
// file and the time left when standard output is a terminal, one line per picture
// otherwise; the overwrite question asked on standard input; Ctrl-C as cancel.
class BatchTerminal : public BatchHost {
public:
    BatchTerminal(OutputSettings settings, OverwriteMode overwrite);
    ~BatchTerminal() override;
    BatchTerminal(const BatchTerminal&) = delete;
    BatchTerminal& operator=(const BatchTerminal&) = delete;

    OutputSettings outputSettings() override { return m_settings; }
    void showMessage(const std::string& message) override;
    void pictureStarted(int index, int reached, int total) override;
    OverwriteAnswer askOverwrite(const OverwriteQuestion& question) override;
    void pictureDone(const PictureReport& report) override;
    bool askOpenFolder(const std::string&) override { return false; }
    bool cancelRequested() override;
    // An interrupt (Ctrl-C, SIGTERM) stops the run at once.
    bool stopRequested() override { return cancelRequested(); }
    void idle() override;

    bool interrupted() const;
    // Takes the progress bar away before the summary.
    void finish() { clearBar(); }
    // The list, for the name of the picture being worked on.
    void setPictures(std::vector<std::string> pictures) { m_pictures = std::move(pictures); }

private:
    void drawBar();
    void clearBar();

    OutputSettings m_settings;
    OverwriteMode m_overwrite;
    bool m_terminal;
    bool m_barShown = false;
    bool m_toldStopping = false;
    int m_total = 0;
    int m_done = 0;
    std::string m_current;
    std::vector<std::string> m_pictures;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

} // namespace lumigraf::cli
