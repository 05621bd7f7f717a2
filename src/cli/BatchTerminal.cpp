/*
 * Connects a batch run to the standard streams and to Ctrl-C. The run reports each picture through
 * pictureStarted and pictureDone, which redraw a progress bar on standard output, while notes,
 * failures and questions go to standard error. Other text is printed only after clearBar, so it
 * never lands on the bar's line. The signal handler just sets a process-wide flag on the first
 * signal, and the run learns of it by polling cancelRequested.
 */
#include "BatchTerminal.h"

#include "output/OutputNaming.h"
#include "platform/AtomicFile.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace lumigraf::cli {

namespace {

// A handler gets no object to work on, so the flag is global; volatile sig_atomic_t is the type a
// handler may write.
volatile std::sig_atomic_t g_interrupted = 0;

// The first Ctrl-C (or SIGTERM) stops the run after the pictures being written; a
// second ends the program at once, taking the temporary files of its writes along.
void onInterrupt(int signal) {
    // Both signals share the flag, so a SIGTERM after a Ctrl-C counts as the second.
    if (g_interrupted) {
        removeTemporariesNow();
        // With the default action back, the raised signal ends the process as killed by that
        // signal, which a calling shell can see. It is blocked while its handler runs and so
        // strikes on return.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_interrupted = 1;
}

// Keeps a failure reason to one line of output.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

// Rounds to whole seconds first, so 59.6 gives "1:00" and not "0:60"; 3725 gives "1:02:05".
std::string duration(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    char text[32];
    if (s >= 3600) {
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    }
    return text;
}

} // namespace

BatchTerminal::BatchTerminal(OutputSettings settings, OverwriteMode overwrite)
    : m_settings(settings), m_overwrite(overwrite), m_terminal(::isatty(STDOUT_FILENO) == 1) {
    // Cleared before the handlers are set, so a signal arriving right after that isn't wiped out.
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Puts back the default actions, not any handlers set before the constructor ran.
BatchTerminal::~BatchTerminal() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    clearBar();
}

bool BatchTerminal::interrupted() const {
    return g_interrupted != 0;
}

void BatchTerminal::showMessage(const std::string& message) {
    clearBar();
    std::cerr << message << '\n';
}

// The total is stored before drawing, as the bar divides by it. An index outside the list leaves
// the previous name standing.
void BatchTerminal::pictureStarted(int index, int, int total) {
    m_total = total;
    if (index >= 0 && static_cast<std::size_t>(index) < m_pictures.size()) {
        m_current = m_pictures[static_cast<std::size_t>(index)];
    }
    drawBar();
}

void BatchTerminal::clearBar() {
    if (m_barShown) {
        // Goes back to the first column and erases to the end of the line.
        std::cout << "\r\033[K" << std::flush;
        m_barShown = false;
    }
}

void BatchTerminal::drawBar() {
    // The total is 0 until the first picture starts. When output is no terminal the bar is never
    // drawn, so clearBar writes no control codes into a file or pipe.
    if (!m_terminal || m_total == 0) {
        return;
    }
    constexpr int kWidth = 30;
    // 7 of 20 done fill 7 * 30 / 20 = 10 places. m_done must not pass m_total, or the count of
    // dots turns negative.
    const int filled = m_done * kWidth / m_total;
    std::string line = "\r\033[K[" + std::string(filled, '#') + std::string(kWidth - filled, '.') +
                       "] " + std::to_string(m_done) + "/" + std::to_string(m_total);
    if (m_done > 0 && m_done < m_total) {
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        // The mean time per finished picture times those left: 4 of 10 done in 20 seconds gives 5
        // * 6, shown as "0:30".
        line += "  " + duration(elapsed / m_done * (m_total - m_done)) + " left";
    }
    if (!m_current.empty()) {
        line += "  " + fileNameOf(m_current);
    }
    std::cout << line << std::flush;
    m_barShown = true;
}

OverwriteAnswer BatchTerminal::askOverwrite(const OverwriteQuestion& question) {
    if (m_overwrite == OverwriteMode::All) {
        return OverwriteAnswer::YesToAll;
    }
    if (m_overwrite == OverwriteMode::None) {
        return OverwriteAnswer::No;
    }
    clearBar();
    if (question.duplicateOf >= 0) {
        std::cerr << "note: " << question.outputPath
                  << " was written a moment ago by another picture of this run\n";
    }
    // An empty or unknown answer brings the question up again.
    for (;;) {
        std::cerr << question.outputPath << '\n'
                  << question.message
                  << "\n[o] OK  [y] Yes to all  [n] No  [c] Cancel: " << std::flush;
        std::string answer;
        if (!std::getline(std::cin, answer)) {
            std::cerr << "(no answer: No)\n";
            return OverwriteAnswer::No; // as closing the question without an answer
        }
        if (answer == "o" || answer == "O" || answer == "ok") {
            return OverwriteAnswer::Ok;
        }
        if (answer == "y" || answer == "Y" || answer == "yes to all" || answer == "all") {
            return OverwriteAnswer::YesToAll;
        }
        if (answer == "n" || answer == "N" || answer == "no") {
            return OverwriteAnswer::No;
        }
        if (answer == "c" || answer == "C" || answer == "cancel") {
            return OverwriteAnswer::Cancel;
        }
    }
}

void BatchTerminal::pictureDone(const PictureReport& report) {
    // Counts every outcome, failed and declined ones too, so the bar shows pictures dealt with.
    ++m_done;
    clearBar();
    if (report.duplicateOf >= 0 && report.status == PictureStatus::Written) {
        std::cerr << "note: " << report.outputPath
                  << " was written by two pictures of this run; it holds the later one, "
                  << report.sourcePath << '\n';
    }
    if (report.status == PictureStatus::Failed) {
        std::cerr << "failed: " << oneLine(report.reason) << '\n';
    }
    if (!m_terminal) {
        switch (report.status) {
        case PictureStatus::Written:
            std::cout << "written " << report.outputPath << '\n';
            break;
        case PictureStatus::Declined:
            std::cout << "skipped " << report.outputPath << " (answered No)\n";
            break;
        case PictureStatus::Cancelled:
            std::cout << "cancelled at " << report.outputPath << '\n';
            break;
        case PictureStatus::Failed:
            std::cout << "failed " << report.sourcePath << '\n';
            break;
        }
        // Flushed per picture so that a program reading the pipe can follow along.
        std::cout << std::flush;
    }
    drawBar();
}

bool BatchTerminal::cancelRequested() {
    // The run may poll many times; the notice is given once.
    if (g_interrupted && !m_toldStopping) {
        m_toldStopping = true;
        clearBar();
        std::cerr << "Interrupted: finishing the pictures being written, then stopping.\n";
    }
    return g_interrupted != 0;
}

void BatchTerminal::idle() {
    drawBar();
}

} // namespace lumigraf::cli
